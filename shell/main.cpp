// TavroHelper. The process-wide objects (process_objects.cpp) are built before
// main and destroyed after it; the application object lives inside main, so it
// comes after them and goes before them.
#include "i18n/translations.h"
#include "shell/session_platform.h"
#include "shell/veldt_app.h"

int main(int argc, char** argv) {
    AskForXcbUnderWayland();
    CVeldtApp app(argc, argv);
    InstallTranslations(app);
    app.InitInstance();
    return app.ExitInstance();
}
