// lapsa takes no arguments and logs to "time.txt" in its working directory.
#include "stopwatch/lapsa_app.h"

int main(int argc, char** argv) {
    ClapsaApp app(argc, argv);
    return app.InitInstance() ? ClapsaApp::exec() : 0;
}
