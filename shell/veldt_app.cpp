// SPDX-License-Identifier: MIT
#include "shell/veldt_app.h"

#include "shell/exit_stop.h"
#include "shell/termination_signal.h"
#include "shell/veldt_dlg.h"

CVeldtApp::CVeldtApp(int& argc, char** argv, platform::FileLock& instanceLock)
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
    StopAtProcessExit stopAtExit([&dlg] { dlg.StopSchedulerAtExit(); });
    WatchTerminationSignals(&dlg, [&dlg] { dlg.EndDialog(CVeldtDlg::IdCancel); });
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

int CVeldtApp::ExitInstance() {
    m_hInstanceMutex.Unlock();
    return 0;
}
