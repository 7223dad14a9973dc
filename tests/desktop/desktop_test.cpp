// SPDX-License-Identifier: MIT
// The activation socket and the tray menu, on the offscreen platform.
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QtTest>

#include "desktop/activation_server.h"
#include "desktop/cloud_panels.h"
#include "desktop/front_window.h"
#include "env/helper_request.h"
#include "desktop/helper_tray.h"
#include "platform/platform.h"

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartReachesTheServerOverAStaleSocket();
    void requestsBecomeSignalsAndJunkIsDropped();
    void lingeringClientsGoOldestFirstAndAfterAMoment();
    void outOfDescriptorsAcceptingRestsInsteadOfSpinning();
    void anActivationTokenServesOnceAndIsNotPassedOn();
    void trayMenuRunsTheCommandsAndReadsTheAutostartEntry();
    void embeddedPanelsAreClickablePartsOfTheCloud();
};

namespace {
// What a helper that crashed leaves: a socket file nobody listens on.
void LeaveStaleSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    ::close(fd);
}
}  // namespace

void DesktopTest::secondStartReachesTheServerOverAStaleSocket() {
    const std::string path = HelperSocketPath();
    QVERIFY(!path.empty());
    QFile::remove(QString::fromStdString(path));
    LeaveStaleSocket(path);
    QVERIFY(!AskRunningHelper(HelperRequest::Show));

    ActivationServer server;
    QVERIFY(server.Listen(QString::fromStdString(path)));
    // Only this user may connect.
    const QFileInfo info(QString::fromStdString(path));
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    QSignalSpy shown(&server, &ActivationServer::showRequested);
    QVERIFY(AskRunningHelper(HelperRequest::Show));
    QVERIFY(shown.wait());
    QCOMPARE(shown.count(), 1);
}

void DesktopTest::requestsBecomeSignalsAndJunkIsDropped() {
    ActivationServer server;
    QVERIFY(server.Listen(QString::fromStdString(HelperSocketPath())));
    QSignalSpy shown(&server, &ActivationServer::showRequested);
    QSignalSpy changed(&server, &ActivationServer::storeChanged);
    QSignalSpy quickAdd(&server, &ActivationServer::quickAddRequested);

    // Several lines in one write, an unknown one among them, then an overlong line.
    QVERIFY(platform::SendToLocalSocket(HelperSocketPath(), "changed\nquit\nshow\nquick-add\nchanged\n"));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(quickAdd.count(), 1);
    QVERIFY(platform::SendToLocalSocket(HelperSocketPath(), std::string(4096, 'x') + "\nshow\n"));
    // The overlong sender is cut off; the server still serves the next one.
    QVERIFY(AskRunningHelper(HelperRequest::StoreChanged));
    QTRY_COMPARE(changed.count(), 3);
}

namespace {
// A client connected to `path`, saying nothing; -1 when it cannot connect.
int ConnectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed its end of `client`.
bool ClosedByServer(int client) {
    char byte;
    const ssize_t n = ::recv(client, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}
}  // namespace

// Connections held open by a process of the same user cannot take the helper's
// descriptors: only the newest few stay, and none for long.
void DesktopTest::lingeringClientsGoOldestFirstAndAfterAMoment() {
    const std::string path = HelperSocketPath();
    ActivationServer server;
    QVERIFY(server.Listen(QString::fromStdString(path)));
    const size_t most = ActivationServer::kMostClients;
    std::vector<int> clients;
    for (size_t i = 0; i < most + 24; ++i) clients.push_back(ConnectTo(path));
    QVERIFY(std::find(clients.begin(), clients.end(), -1) == clients.end());
    QVERIFY(::send(clients.back(), "sho", 3, MSG_NOSIGNAL) == 3);  // half a line
    QTRY_VERIFY(ClosedByServer(clients[clients.size() - most - 1]));
    for (size_t i = 0; i < clients.size(); ++i) {
        QVERIFY2(ClosedByServer(clients[i]) == (i < clients.size() - most), qPrintable(QString::number(i)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(ClosedByServer(clients.back()), ActivationServer::kClientLifetimeMs + 3000);
    QVERIFY(std::all_of(clients.begin(), clients.end(), ClosedByServer));
    for (int fd : clients) ::close(fd);

    QSignalSpy shown(&server, &ActivationServer::showRequested);
    QVERIFY(AskRunningHelper(HelperRequest::Show));
    QVERIFY(shown.wait());
}

// accept() fails with EMFILE while the listening socket stays readable: the server rests
// instead of being woken again at once, and takes the waiting request once it can.
void DesktopTest::outOfDescriptorsAcceptingRestsInsteadOfSpinning() {
    const std::string path = HelperSocketPath();
    ActivationServer server;
    QVERIFY(server.Listen(QString::fromStdString(path)));
    auto* accepting = server.findChild<QSocketNotifier*>(QStringLiteral("accepting"));
    QVERIFY(accepting != nullptr);
    QSignalSpy shown(&server, &ActivationServer::showRequested);
    QSignalSpy woken(accepting, &QSocketNotifier::activated);
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(client >= 0);

    // Every descriptor the process may have is taken, under a lowered limit.
    struct Exhausted {
        rlimit before{};
        std::vector<int> taken;
        explicit Exhausted(int any) {
            ::getrlimit(RLIMIT_NOFILE, &before);
            const int next = ::dup(any);
            ::close(next);
            rlimit low = before;
            low.rlim_cur = std::min<rlim_t>(before.rlim_max, static_cast<rlim_t>(next) + 8);
            ::setrlimit(RLIMIT_NOFILE, &low);
            for (int fd; (fd = ::dup(any)) >= 0;) taken.push_back(fd);
        }
        ~Exhausted() {
            for (int fd : taken) ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &before);
        }
    };
    {
        Exhausted exhausted(client);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        QVERIFY(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        QVERIFY(::send(client, "show\n", 5, MSG_NOSIGNAL) == 5);
        QTest::qWait(300);
        QVERIFY2(woken.count() <= 2, qPrintable(QStringLiteral("woken %1 times").arg(woken.count())));
        QCOMPARE(shown.count(), 0);
    }
    QVERIFY(shown.wait());
    ::close(client);
}

// A notification's token brings its pop-up to the front, and goes: the stopwatch or the
// browser started afterwards must not present it.
void DesktopTest::anActivationTokenServesOnceAndIsNotPassedOn() {
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QWidget popup;
    BringToFront(&popup, QStringLiteral("token-1"));
    QVERIFY(popup.isVisible());
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
}

void DesktopTest::trayMenuRunsTheCommandsAndReadsTheAutostartEntry() {
    QStringList ran;
    bool entry = true;
    TrayCommands commands;
    commands.show = [&] { ran << "show"; };
    commands.newReminder = [&] { ran << "new"; };
    commands.newRepeating = [&] { ran << "repeating"; };
    commands.taskList = [&] { ran << "list"; };
    commands.stopwatch = [&] { ran << "stopwatch"; };
    commands.quit = [&] { ran << "quit"; };
    commands.settings = [&] { ran << "settings"; };
    commands.quickAdd = [&] { ran << "quick add"; };
    commands.about = [&] { ran << "about"; };
    commands.runsAtLogin = [&] { return entry; };
    // The entry cannot be written: the check mark must follow the file, not the click.
    commands.setRunAtLogin = [&](bool on) { ran << (on ? "login on" : "login off"); };
    HelperTray tray(QIcon(), commands);
    QMenu& menu = tray.Menu();

    for (const char* name : {"trayShow", "trayNewReminder", "trayNewRepeating", "trayQuickAdd", "trayTaskList",
                             "trayStopwatch", "traySettings", "trayAbout", "trayQuit"}) {
        QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action != nullptr, name);
        action->trigger();
    }
    QCOMPARE(ran,
             (QStringList{"show", "new", "repeating", "quick add", "list", "stopwatch", "settings", "about", "quit"}));
    // The entries of old keep their places; 关于 (About) comes just before 退出 (Quit).
    const QList<QAction*> entries = menu.actions();
    QCOMPARE(entries.indexOf(menu.findChild<QAction*>(QStringLiteral("trayNewRepeating"))), 2);
    QCOMPARE(entries.indexOf(menu.findChild<QAction*>(QStringLiteral("trayAbout"))), entries.size() - 2);
    // The quick add's key combination shows beside its entry while it is held.
    QAction* quickAdd = menu.findChild<QAction*>(QStringLiteral("trayQuickAdd"));
    tray.SetQuickAddKeys(QKeySequence(QStringLiteral("Ctrl+Alt+R")));
    QVERIFY(quickAdd->text().endsWith(QStringLiteral("\tCtrl+Alt+R")));
    tray.SetQuickAddKeys(QKeySequence());
    QCOMPARE(quickAdd->text(), QStringLiteral("快速添加…"));

    emit menu.aboutToShow();
    QVERIFY(tray.RunAtLoginAction()->isChecked());
    entry = true;
    tray.RunAtLoginAction()->trigger();  // unchecks, asks to remove; the entry stays
    QCOMPARE(ran.last(), QStringLiteral("login off"));
    QVERIFY(tray.RunAtLoginAction()->isChecked());
    entry = false;
    emit menu.aboutToShow();
    QVERIFY(!tray.RunAtLoginAction()->isChecked());

    // The reminder import and export entries go before the run-at-login switch.
    const QList<QAction*> actions = menu.actions();
    QVERIFY(actions.indexOf(tray.CalendarPlace()) < actions.indexOf(tray.RunAtLoginAction()));
    QVERIFY(actions.indexOf(tray.CalendarPlace()) > 0);
}

namespace {
// Records where presses reach it, as the cloud's drag does.
class PressRecorder : public QWidget {
public:
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses << event->position().toPoint(); }
};
}  // namespace

void DesktopTest::embeddedPanelsAreClickablePartsOfTheCloud() {
    PressRecorder cloud;
    cloud.setGeometry(100, 100, 300, 200);
    cloud.setMask(QRegion(20, 20, 200, 100));  // the opaque middle of the picture
    QWidget panel(&cloud, Qt::Tool);
    QWidget strip(&panel, Qt::Tool);
    cloud.show();
    panel.show();
    strip.show();
    const QRect panelPlace(45, 75, 205, 80);
    const QRect stripPlace(265, 60, 15, 60);

    EmbedPanelsInCloud(&cloud, &panel, panelPlace, &strip, stripPlace, false);
    for (QWidget* part : {&panel, &strip}) {
        QVERIFY(!part->isWindow());
        QCOMPARE(part->parentWidget(), &cloud);
        QVERIFY(part->isVisible());
    }
    QCOMPARE(panel.geometry(), panelPlace);
    QCOMPARE(strip.geometry(), stripPlace);
    // The strip lies outside the picture's opaque middle, yet takes clicks.
    QVERIFY(cloud.mask().contains(stripPlace));
    QVERIFY(cloud.mask().contains(panelPlace));

    // A press on the panel's empty part drags the one window from the cloud.
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QCOMPARE(cloud.presses, (QList<QPoint>{QPoint(55, 80)}));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
