#include "shell/veldt_app.h"

#include "desktop/helper_request.h"
#include "shell/termination_signal.h"
#include "shell/veldt_dlg.h"

namespace {
constexpr const char* kInstanceMutexName = "tavro_helper_mutex";
}

CVeldtApp::CVeldtApp(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the main window's end ends the program; a reminder closed while the
    // cloud is hidden must not.
    setQuitOnLastWindowClosed(false);
}

CVeldtApp::~CVeldtApp() = default;

bool CVeldtApp::InitInstance() {
    // Another instance holds the lock: it shows itself, and this one leaves.
    if (!m_hInstanceMutex.TryLock(kInstanceMutexName)) {
        AskRunningHelper(HelperRequest::Show);
        return false;
    }

    // The window, and all it owns, is gone before InitInstance returns, so
    // nothing of it outlives the process-wide objects.
    CVeldtDlg dlg;
    m_pMainWnd = &dlg;
    WatchTerminationSignals(&dlg, [&dlg] { dlg.EndDialog(CVeldtDlg::IdCancel); });
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

int CVeldtApp::ExitInstance() {
    m_hInstanceMutex.Unlock();
    return 0;
}
