// SPDX-License-Identifier: MIT
// The application object: runs the main window once. The single-instance lock is
// taken before it exists (start_up.h), so a second start needs no display.
#pragma once

#include <QApplication>

#include "env/helper_request.h"

class CVeldtApp : public QApplication {
    Q_OBJECT

public:
    // `instanceLock` is held by this instance; ExitInstance drops it.
    CVeldtApp(int& argc, char** argv, HelperInstanceLock& instanceLock);
    ~CVeldtApp() override;

    // Runs the main window until it ends. Returns false, as there is nothing left to
    // run afterwards.
    virtual bool InitInstance();
    // Drops the single-instance lock; returns the exit status.
    virtual int ExitInstance();

    // The window that runs while InitInstance does; null outside that time.
    QWidget* MainWindow() const { return m_pMainWnd; }
    // The quick add opens as soon as the cloud is shown (a start with --quick-add).
    void OpenQuickAddAtStart() { m_bQuickAddAtStart = true; }

private:
    // "tavro_helper_mutex": a lock file held while this instance runs.
    HelperInstanceLock& m_hInstanceMutex;
    QWidget* m_pMainWnd = nullptr;
    bool m_bQuickAddAtStart = false;
};
