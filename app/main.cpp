// SPDX-License-Identifier: MIT
// TavroHelper. The process-wide objects (process_objects.cpp) are built before
// main and destroyed after it; the application object lives inside main, so it
// comes after them and goes before them.
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "access/labelled_combo_box.h"
#include "i18n/translations.h"
#include "platform/platform.h"
#include "env/module_paths.h"
#include "env/session_platform.h"
#include "app/start_request.h"
#include "app/start_up.h"
#include "app/veldt_app.h"
#include "shell/cloud_layer.h"

int main(int argc, char** argv) {
    // A reader that goes away early (a closed log pipe, a client of the socket) must not
    // end the helper: its writes fail with EPIPE instead. Started programs get it back.
    std::signal(SIGPIPE, SIG_IGN);
    ProgramPath();  // as it is now, before an upgrade can replace the file
    platform::ShareOneHeapAcrossThreads();
    HelperInstanceLock instance;
    const std::vector<std::string> args(argv, argv + argc);
    if (std::optional<int> status = StartWithoutInterface(args, instance)) return *status;
    QtArguments qtArguments(argc, argv, SessionEnvironment::FromProcess());
    CloudLayer::PrepareProcess(SessionEnvironment::FromProcess(), qtArguments.Arguments());
    CVeldtApp app(qtArguments.Argc(), qtArguments.Argv(), instance);
    InstallTranslations(app);
    KeepComboBoxNames();
    if (ReadStartRequest(args) == StartRequest::QuickAdd) app.OpenQuickAddAtStart();
    app.InitInstance();
    return app.ExitInstance();
}
