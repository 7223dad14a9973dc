// SPDX-License-Identifier: MIT
// TavroHelper. The process-wide objects (process_objects.cpp) are built before
// main and destroyed after it; the application object lives inside main, so it
// comes after them and goes before them.
#include <optional>
#include <string>
#include <vector>

#include "i18n/translations.h"
#include "platform/platform.h"
#include "env/module_paths.h"
#include "env/session_platform.h"
#include "app/start_up.h"
#include "app/veldt_app.h"

int main(int argc, char** argv) {
    ProgramPath();  // as it is now, before an upgrade can replace the file
    platform::ShareOneHeapAcrossThreads();
    platform::FileLock instance;
    if (std::optional<int> status = StartWithoutInterface(std::vector<std::string>(argv, argv + argc), instance)) {
        return *status;
    }
    QtArguments qtArguments(argc, argv, SessionEnvironment::FromProcess());
    CVeldtApp app(qtArguments.Argc(), qtArguments.Argv(), instance);
    InstallTranslations(app);
    app.InitInstance();
    return app.ExitInstance();
}
