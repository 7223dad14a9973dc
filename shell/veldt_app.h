// The application object: one instance per user, running the main window once.
#pragma once

#include <QApplication>

#include "platform/platform.h"

class CVeldtApp : public QApplication {
    Q_OBJECT

public:
    CVeldtApp(int& argc, char** argv);
    ~CVeldtApp() override;

    // Refuses a second instance; otherwise runs the main window until it ends.
    // Returns false either way, as there is nothing left to run afterwards.
    virtual bool InitInstance();
    // Drops the single-instance lock; returns the exit status.
    virtual int ExitInstance();

    // The window that runs while InitInstance does; null outside that time.
    QWidget* MainWindow() const { return m_pMainWnd; }

private:
    // "tavro_helper_mutex": a lock file held while this instance runs.
    platform::FileLock m_hInstanceMutex;
    QWidget* m_pMainWnd = nullptr;
};
