// SPDX-License-Identifier: MIT
// The activation socket and the tray menu, on the offscreen platform.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "desktop/activation_server.h"
#include "desktop/cloud_panels.h"
#include "env/helper_request.h"
#include "desktop/helper_tray.h"
#include "platform/platform.h"

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartReachesTheServerOverAStaleSocket();
    void requestsBecomeSignalsAndJunkIsDropped();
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

    // Several lines in one write, an unknown one among them, then an overlong line.
    QVERIFY(platform::SendToLocalSocket(HelperSocketPath(), "changed\nquit\nshow\nchanged\n"));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(shown.count(), 1);
    QVERIFY(platform::SendToLocalSocket(HelperSocketPath(), std::string(4096, 'x') + "\nshow\n"));
    // The overlong sender is cut off; the server still serves the next one.
    QVERIFY(AskRunningHelper(HelperRequest::StoreChanged));
    QTRY_COMPARE(changed.count(), 3);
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
    commands.runsAtLogin = [&] { return entry; };
    // The entry cannot be written: the check mark must follow the file, not the click.
    commands.setRunAtLogin = [&](bool on) { ran << (on ? "login on" : "login off"); };
    HelperTray tray(QIcon(), commands);
    QMenu& menu = tray.Menu();

    for (const char* name : {"trayShow", "trayNewReminder", "trayNewRepeating", "trayTaskList", "trayStopwatch",
                             "traySettings", "trayQuit"}) {
        QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action != nullptr, name);
        action->trigger();
    }
    QCOMPARE(ran, (QStringList{"show", "new", "repeating", "list", "stopwatch", "settings", "quit"}));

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
