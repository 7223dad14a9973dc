// SPDX-License-Identifier: MIT
#include "app/veldt_app.h"

#include <memory>
#include <thread>

#include "app/desktop_integration.h"
#include "app/desktop_wiring.h"
#include "app/exit_stop.h"
#include "app/termination_signal.h"
#include "reminders/notice_scheduler.h"
#include "shell/veldt_dlg.h"

namespace {
// An exit() from inside Qt during the run (its X connection breaking) stops the
// scheduler before the process-wide objects go.
void StopSchedulerAtExit(CDlgClose& tools) {
    // An exit() from the scheduler thread itself cannot wait for that thread.
    if (!tools.m_hThread.joinable() || tools.m_hThread.get_id() == std::this_thread::get_id()) return;
    StopNoticeScheduler(tools.m_bRunning, tools.m_hThread);
}
}  // namespace

CVeldtApp::CVeldtApp(int& argc, char** argv, HelperInstanceLock& instanceLock)
    : QApplication(argc, argv), m_hInstanceMutex(instanceLock) {
    // Only the main window's end ends the program; a reminder closed while the
    // cloud is hidden must not.
    setQuitOnLastWindowClosed(false);
    // Ties the windows to the menu entry and icon of the same application id.
    setDesktopFileName(QStringLiteral("io.github.tavro.TavroHelper"));
}

CVeldtApp::~CVeldtApp() = default;

bool CVeldtApp::InitInstance() {
    // The window, and all it owns, is gone before InitInstance returns, so
    // nothing of it outlives the process-wide objects.
    CVeldtDlg dlg;
    m_pMainWnd = &dlg;
    // Made once the cloud is shown, and gone before it.
    std::unique_ptr<DesktopIntegration> desktop;
    QObject::connect(&dlg, &CVeldtDlg::shown, &dlg,
                     [&desktop, &dlg, this] { desktop = AttachToDesktop(dlg, m_bQuickAddAtStart); });
    QObject::connect(&dlg, &CVeldtDlg::iconReady, &dlg, [&desktop](const QIcon& icon) {
        if (desktop) desktop->SetIcon(icon);
    });
    StopAtProcessExit stopAtExit([&dlg] { StopSchedulerAtExit(dlg.m_dlgMain.m_dlgClose); });
    WatchTerminationSignals(&dlg, [&dlg] { dlg.EndDialog(CVeldtDlg::IdCancel); });
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

int CVeldtApp::ExitInstance() {
    m_hInstanceMutex.Unlock();
    return 0;
}
