// SPDX-License-Identifier: MIT
// The main window on a 1920x1080 offscreen screen with the shipped pictures: where it
// and its panels stand, what a press on it does, and every way its modal run ends.
#include <functional>
#include <thread>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>
#include <QTest>
#include <QTimer>

#include "reminders/process_objects.h"
#include "shell/veldt_dlg.h"

namespace {

constexpr int kWait = 5000;

struct RunResult {
    int code = 0;
    bool timedOut = false;
};

// Runs the window modally; `step` runs once it shows and must end the run. A watchdog
// ends a run that would not end.
RunResult RunShown(CVeldtDlg& dlg, std::function<void()> step) {
    QTimer::singleShot(0, &dlg, std::move(step));
    RunResult run;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dlg, [&] {
        run.timedOut = true;
        dlg.EndDialog(-1);
    });
    watchdog.start(10000);
    run.code = dlg.DoModal();
    return run;
}

// Not the origin: QTest presses at the centre when given a null point.
QPoint FirstPixelWithAlpha(const QImage& picture, int alpha) {
    for (int y = 1; y < picture.height(); ++y) {
        for (int x = 1; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == alpha) return {x, y};
        }
    }
    return {-1, -1};
}

CDlgClose& ToolPanel(CVeldtDlg& dlg) { return dlg.m_dlgMain.m_dlgClose; }

}  // namespace

class VeldtDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QCursor::setPos(0, 0);  // away from the cloud, which a visit would keep shown
        g_bStayVisible = 0;
    }

    void endsTheRun_data();
    void endsTheRun();
    void standsAtTheRightEdgeWithItsPanels();
    void pressStartsADragOnlyOnTheCloud_data();
    void pressStartsADragOnlyOnTheCloud();
    void enterInTheQueryFieldSearchesWithoutEndingTheRun();
    void autoTimerRestsWhileTheFlagIsSetAndWakesForWhatEndsThat();
    void withoutTheHeldButtonItHidesOnlyWhileATrayIconShows();
    void followsTheScreensThatChange();
};

void VeldtDlgTest::endsTheRun_data() {
    QTest::addColumn<int>("key");  // 0: the window is closed
    QTest::addColumn<int>("code");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(CVeldtDlg::IdOk);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(CVeldtDlg::IdOk);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(CVeldtDlg::IdCancel);
    QTest::newRow("closed") << 0 << int(CVeldtDlg::IdCancel);
}

void VeldtDlgTest::endsTheRun() {
    QFETCH(int, key);
    QFETCH(int, code);
    CVeldtDlg dlg;
    bool wasShown = false;
    bool schedulerRan = false;
    const RunResult run = RunShown(dlg, [&] {
        wasShown = dlg.isVisible();
        schedulerRan = ToolPanel(dlg).m_hThread.joinable();
        if (key == 0) {
            dlg.close();
        } else {
            QTest::keyClick(&dlg, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
    });
    QVERIFY2(!run.timedOut, "the window did not end");
    QVERIFY(wasShown);
    QCOMPARE(run.code, code);
    QVERIFY(!dlg.isVisible());
    QVERIFY(schedulerRan);
    QVERIFY(!ToolPanel(dlg).m_hThread.joinable());
    QVERIFY(!ToolPanel(dlg).m_bRunning);
}

void VeldtDlgTest::standsAtTheRightEdgeWithItsPanels() {
    // The places on a 1920 x 1080 primary screen at the origin; elsewhere they move with
    // its top-right corner (the test also runs with the primary right of another screen).
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const QPoint shift(primary.x() + primary.width() - 1920, primary.y());
    CVeldtDlg dlg;
    QRect cloud, panel, tool;
    bool allShown = false;
    const RunResult run = RunShown(dlg, [&] {
        // The tool panel takes its place when the search panel's move reaches it.
        // The checks after the run tell what did not happen in time.
        static_cast<void>(QTest::qWaitFor([&] { return ToolPanel(dlg).pos() == QPoint(1875, 210) + shift; }, kWait));
        cloud = dlg.frameGeometry();
        panel = dlg.m_dlgMain.frameGeometry();
        tool = ToolPanel(dlg).frameGeometry();
        allShown = dlg.isVisible() && dlg.m_dlgMain.isVisible() && ToolPanel(dlg).isVisible();
        dlg.EndDialog(CVeldtDlg::IdCancel);
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(dlg.m_imgCloud.size(), QSize(300, 200));               // the shipped cloud
    QCOMPARE(cloud, QRect(1610, 150, 300, 200).translated(shift));  // (1610,150)-(1910,350)
    QCOMPARE(panel, QRect(1655, 225, 205, 80).translated(shift));   // (1655,225)-(1860,305)
    QCOMPARE(tool, QRect(1875, 210, 15, 60).translated(shift));
    QVERIFY(allShown);
}

void VeldtDlgTest::pressStartsADragOnlyOnTheCloud_data() {
    QTest::addColumn<int>("alpha");
    QTest::newRow("fully transparent pixel") << 0;
    QTest::newRow("opaque pixel") << 255;
}

void VeldtDlgTest::pressStartsADragOnlyOnTheCloud() {
    QFETCH(int, alpha);
    CVeldtDlg dlg;
    QPoint pressAt;
    int timerAfterPress = -1, timerAfterRelease = -1;
    QPoint cursor, cloudAt, panelAt;
    const RunResult run = RunShown(dlg, [&] {
        pressAt = FirstPixelWithAlpha(dlg.m_imgCloud, alpha);
        if (pressAt.x() >= 0) {
            QTest::mousePress(&dlg, Qt::LeftButton, {}, pressAt);
            timerAfterPress = dlg.m_nDragTimer;
            cursor = dlg.pos() + pressAt + QPoint(-200, 50);
            QCursor::setPos(cursor);
            static_cast<void>(QTest::qWaitFor([&] { return dlg.pos() == cursor - pressAt; }, alpha == 0 ? 200 : kWait));
            cloudAt = dlg.pos();
            panelAt = dlg.m_dlgMain.pos();
            QTest::mouseRelease(&dlg, Qt::LeftButton, {}, pressAt);
            timerAfterRelease = dlg.m_nDragTimer;
        }
        dlg.EndDialog(CVeldtDlg::IdCancel);
    });
    QVERIFY(!run.timedOut);
    QVERIFY2(pressAt.x() >= 0, "the cloud has no such pixel");
    if (alpha == 0) {
        QCOMPARE(timerAfterPress, 0);
        QCOMPARE(cloudAt, QPoint(1610, 150));
    } else {
        QVERIFY(timerAfterPress != 0);
        QCOMPARE(cloudAt, cursor - pressAt);
        QCOMPARE(panelAt, cloudAt + QPoint(45, 75));  // the panel keeps its place on the cloud
    }
    QCOMPARE(timerAfterRelease, 0);
}

void VeldtDlgTest::enterInTheQueryFieldSearchesWithoutEndingTheRun() {
    const auto savedOpener = CDlgMain::s_openUrl;
    QStringList opened;
    CDlgMain::s_openUrl = [&](const QUrl& url) {
        opened.append(url.toString());
        return true;
    };
    CVeldtDlg dlg;
    long idleAfterTyping = -1;
    bool endedByEnter = true;
    const RunResult run = RunShown(dlg, [&] {
        for (int i = 0; i < 3; ++i) dlg.UpdateIdleTicks(true);
        QTest::keyClicks(&dlg.m_dlgMain.QueryEdit(), QStringLiteral("abc"));
        idleAfterTyping = dlg.m_visibility.IdleTicks();
        QTest::keyClick(&dlg.m_dlgMain.QueryEdit(), Qt::Key_Return);
        QTest::qWait(50);
        endedByEnter = dlg.IsEnded();
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    CDlgMain::s_openUrl = savedOpener;
    QVERIFY(!run.timedOut);
    QCOMPARE(idleAfterTyping, 0L);
    QCOMPARE(g_bStayVisible.load(), 0);  // typing is no pointer visit
    QCOMPARE(opened, QStringList{QStringLiteral("https://www.baidu.com/s?wd=abc")});
    QVERIFY(!endedByEnter);
    QCOMPARE(run.code, int(CVeldtDlg::IdCancel));
}

void VeldtDlgTest::autoTimerRestsWhileTheFlagIsSetAndWakesForWhatEndsThat() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        QSKIP("without X11 the button cannot be read, and the cloud keeps no auto timer at all");
    }
    CVeldtDlg dlg;
    bool restedWhileSet = false, wokeWhenCleared = false, counted = false, restedAgain = false;
    bool wokeOnTyping = false, shown = false;
    const RunResult run = RunShown(dlg, [&] {
        g_bStayVisible = 1;  // a task list or reminder dialog opened
        restedWhileSet = QTest::qWaitFor([&] { return dlg.m_nAutoTimer == 0; }, kWait);
        // ... and closed, here on another thread as a scheduler pop-up's could be.
        std::thread([] { g_bStayVisible = 0; }).join();
        wokeWhenCleared = QTest::qWaitFor([&] { return dlg.m_nAutoTimer != 0; }, kWait);
        counted = QTest::qWaitFor([&] { return dlg.m_visibility.IdleTicks() >= 3; }, kWait);
        g_bStayVisible = 1;
        restedAgain = QTest::qWaitFor([&] { return dlg.m_nAutoTimer == 0; }, kWait);
        QTest::keyClicks(&dlg.m_dlgMain.QueryEdit(), QStringLiteral("x"));
        wokeOnTyping = dlg.m_nAutoTimer != 0;
        shown = dlg.isVisible();
        g_bStayVisible = 0;
        dlg.EndDialog(CVeldtDlg::IdCancel);
    });
    QVERIFY(!run.timedOut);
    QVERIFY(restedWhileSet);
    QVERIFY(wokeWhenCleared);
    QVERIFY(counted);
    QVERIFY(restedAgain);
    QVERIFY(wokeOnTyping);
    QVERIFY(shown);
}

// Offscreen, as under Wayland, nothing reports the held button: the cloud hides only
// while a tray icon can bring it back, and comes back when the icon goes.
void VeldtDlgTest::withoutTheHeldButtonItHidesOnlyWhileATrayIconShows() {
    CVeldtDlg dlg;
    bool trayShown = false;
    bool stayedWithoutTray = false, hidWithTray = false, backWithoutTray = false, stayedWhenTrayWent = false;
    const auto nearlyTenIdleSeconds = [&] {
        for (int i = 0; i + 1 < AutoVisibility::kHideAfterTicks; ++i) dlg.UpdateIdleTicks(true);
    };
    const RunResult run = RunShown(dlg, [&] {
        const auto tray = [&] { return trayShown; };
        dlg.BringBackByTray(tray);
        nearlyTenIdleSeconds();
        stayedWithoutTray = !QTest::qWaitFor([&] { return !dlg.isVisible(); }, 500) && dlg.m_nAutoTimer == 0;
        trayShown = true;
        dlg.BringBackByTray(tray);
        nearlyTenIdleSeconds();
        hidWithTray = QTest::qWaitFor([&] { return !dlg.isVisible(); }, kWait);
        trayShown = false;
        dlg.BringBackByTray(tray);
        backWithoutTray = dlg.isVisible() && dlg.m_dlgMain.isVisible() && dlg.m_nAutoTimer == 0;
        // The icon goes without a word between two ticks: the cloud does not hide then.
        trayShown = true;
        dlg.BringBackByTray(tray);
        trayShown = false;
        nearlyTenIdleSeconds();
        stayedWhenTrayWent = !QTest::qWaitFor([&] { return !dlg.isVisible(); }, 500) && dlg.m_nAutoTimer == 0;
        dlg.EndDialog(CVeldtDlg::IdCancel);
    });
    QVERIFY(!run.timedOut);
    QVERIFY(stayedWithoutTray);
    QVERIFY(hidWithTray);
    QVERIFY(backWithoutTray);
    QVERIFY(stayedWhenTrayWent);
}

// The offscreen platform changes its screens when told (as xrandr does on X11): the
// cloud, and its panel with it, keeps most of itself on a screen's available area.
void VeldtDlgTest::followsTheScreensThatChange() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using Configure = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    using Configuration = QJsonObject (*)(QPlatformNativeInterface*);
    // The platform hands out its functions as plain pointers.
    const auto configure =
        reinterpret_cast<Configure>(native->nativeResourceForIntegration(QByteArrayLiteral("setConfiguration")));
    const auto configuration =
        reinterpret_cast<Configuration>(native->nativeResourceForIntegration(QByteArrayLiteral("configuration")));
    if (configure == nullptr || configuration == nullptr) QSKIP("this platform cannot change its screens");
    const QJsonObject original = configuration(native);
    const auto screens = [&](const QList<QRect>& rects) {
        QJsonArray list;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const QRect& r = rects[i];
            list.append(QJsonObject{{"name", i == 0 ? QStringLiteral("screen0") : QStringLiteral("screen%1").arg(i)},
                                    {"x", r.x()},
                                    {"y", r.y()},
                                    {"width", r.width()},
                                    {"height", r.height()}});
        }
        QJsonObject changed = original;
        changed[QStringLiteral("screens")] = list;
        configure(changed, native);
    };
    CVeldtDlg dlg;
    QPoint shrunk, added, onTheNewOne;
    QPoint panelShift;
    const RunResult run = RunShown(dlg, [&] {
        const auto settledAt = [&](QPoint at) {
            static_cast<void>(QTest::qWaitFor([&] { return dlg.pos() == at; }, 3000));
            return dlg.pos();
        };
        // 1920 x 1080 to 1280 x 720: the cloud at x 1610 is wholly off the screen.
        screens({QRect(0, 0, 1280, 720)});
        shrunk = settledAt(QPoint(970, 150));
        panelShift = dlg.m_dlgMain.pos() - dlg.pos();
        // A screen comes beside it: nothing to do for the cloud.
        screens({QRect(0, 0, 1280, 720), QRect(1280, 0, 1920, 1080)});
        QTest::qWait(100);
        added = dlg.pos();
        // The cloud on the new screen, which then shrinks under it.
        dlg.move(2000, 300);
        screens({QRect(0, 0, 1280, 720), QRect(1280, 0, 800, 600)});
        onTheNewOne = settledAt(QPoint(1780, 300));
        screens({QRect(0, 0, 1920, 1080)});
        dlg.EndDialog(CVeldtDlg::IdCancel);
    });
    configure(original, native);
    QVERIFY(!run.timedOut);
    QCOMPARE(shrunk, QPoint(970, 150));  // its start place on the smaller screen
    QCOMPARE(panelShift, QPoint(45, 75));
    QCOMPARE(added, QPoint(970, 150));
    QCOMPARE(onTheNewOne, QPoint(1780, 300));  // moved the least into the new screen
}

QTEST_MAIN(VeldtDlgTest)
#include "veldt_dlg_test.moc"
