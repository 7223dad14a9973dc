// SPDX-License-Identifier: MIT
#include "app/start_request.h"

#include <QCommandLineParser>
#include <QStringList>

#include "env/uninstall_verb.h"

namespace {

const char* const kSummary = "A floating cloud with a web search panel, a stopwatch and reminders.";

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")};
    // -V as tavro spells it, and the -v of Qt's programs.
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and end.")};
    QCommandLineOption quickAdd{QStringLiteral("quick-add"),
                                QStringLiteral("Open the quick add: one line with a time and a text, such as "
                                               "\"tomorrow 9:00 call mum\". A running helper opens its own; "
                                               "otherwise the helper starts with it open. Bind this command to a "
                                               "key in the desktop's keyboard settings where the helper cannot "
                                               "hold one itself (Wayland).")};

    Parser() {
        parser.setApplicationDescription(QString::fromLatin1(kSummary));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(quickAdd);
        parser.addPositionalArgument(QStringLiteral("uninstall"),
                                     QStringLiteral("Remove this user's menu entry for the helper, and end."),
                                     QStringLiteral("[uninstall]"));
    }
};

}  // namespace

StartRequest ReadStartRequest(const std::vector<std::string>& args) {
    if (IsUninstallVerb(args)) return StartRequest::Uninstall;
    Parser p;
    QStringList list;
    for (const std::string& a : args) list.append(QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size())));
    // Arguments the helper does not know (Qt's own -display, say) start it as before.
    if (list.isEmpty() || !p.parser.parse(list)) return StartRequest::Run;
    if (p.parser.isSet(p.help)) return StartRequest::Help;
    if (p.parser.isSet(p.version)) return StartRequest::Version;
    if (p.parser.isSet(p.quickAdd)) return StartRequest::QuickAdd;
    return StartRequest::Run;
}

std::string HelpText() {
    Parser p;
    // Qt's own usage line would name the program through the application object,
    // which does not exist yet.
    return "Usage: TavroHelper [options] [uninstall]\n" +
           p.parser.helpText().section(QLatin1Char('\n'), 1).toStdString();
}

std::string VersionText() { return "TavroHelper " TAVRO_VERSION "\n"; }
