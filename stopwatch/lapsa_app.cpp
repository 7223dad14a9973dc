// SPDX-License-Identifier: MIT
#include "stopwatch/lapsa_app.h"

#include "stopwatch/lapsa_dlg.h"

// Names the application, then InitInstance blocks in the dialog's own event loop; its false result
// makes main return 0 without calling exec().
ClapsaApp::ClapsaApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("lapsa"));
    setDesktopFileName(QStringLiteral("io.github.tavro.lapsa"));
}

ClapsaApp::~ClapsaApp() = default;

bool ClapsaApp::InitInstance() {
    ClapsaDlg dlg;
    dlg.exec();
    return false;
}
