// SPDX-License-Identifier: MIT
// The stopwatch program: runs its one window and ends when it closes.
#pragma once

#include <QApplication>

class ClapsaApp : public QApplication {
    Q_OBJECT
public:
    ClapsaApp(int& argc, char** argv);
    ~ClapsaApp() override;

    // Runs the window modally; false once it has closed, as there is nothing more to run.
    bool InitInstance();
};
