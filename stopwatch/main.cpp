// SPDX-License-Identifier: MIT
// lapsa logs to "time.txt" in its working directory. It answers --help and --version
// before any window exists, so both work without a display, and says so in one line when
// there is no display at all; other arguments are ignored.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <csignal>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "env/session_platform.h"
#include "i18n/translations.h"
#include "stopwatch/lapsa_app.h"

namespace {

void AnswerInformationOptions(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("lapsa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRO_VERSION));
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("lapsa", "秒表：每次重置结束当前这一圈，并把它记入工作目录中的 time.txt。"));
    const QCommandLineOption help = parser.addHelpOption();
    // -V as tavro spells it, and Qt's own -v.
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.parse(args);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The usage line names the program as the application object was started.
        QCoreApplication app(argc, argv);
        parser.showHelp(0);
    }
    if (parser.isSet(version)) parser.showVersion();
}

// Qt itself would abort, asking to reinstall the program.
void EndWithoutDisplay(int argc, char** argv) {
    const std::string_view reason =
        MissingDisplayReason(SessionEnvironment::FromProcess(), std::vector<std::string>(argv, argv + argc));
    if (reason.empty()) return;
    std::fprintf(stderr, "lapsa: %.*s\n", static_cast<int>(reason.size()), reason.data());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // Its laps go to a file; a standard error nobody reads any more must not end the run.
    std::signal(SIGPIPE, SIG_IGN);
    AnswerInformationOptions(argc, argv);
    EndWithoutDisplay(argc, argv);
    ClapsaApp app(argc, argv);
    InstallTranslations(app);
    return app.InitInstance() ? ClapsaApp::exec() : 0;
}
