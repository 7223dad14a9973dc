// lapsa takes no arguments and logs to "time.txt" in its working directory.
#include "i18n/translations.h"
#include "stopwatch/lapsa_app.h"

int main(int argc, char** argv) {
    ClapsaApp app(argc, argv);
    InstallTranslations(app);
    return app.InitInstance() ? ClapsaApp::exec() : 0;
}
