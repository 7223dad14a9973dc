// The main window's modal run ends by every path a user has: Enter, Escape, closing.
#include <QTest>
#include <QTimer>

#include "shell/veldt_dlg.h"

class VeldtDlgTest : public QObject {
    Q_OBJECT

private slots:
    void endsTheRun_data();
    void endsTheRun();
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
    QTimer::singleShot(0, &dlg, [&] {
        wasShown = dlg.isVisible();
        if (key == 0) {
            dlg.close();
        } else {
            QTest::keyClick(&dlg, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
    });
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dlg, [&] {
        timedOut = true;
        dlg.EndDialog(-1);
    });
    watchdog.start(10000);

    int result = dlg.DoModal();
    QVERIFY2(!timedOut, "the window did not end");
    QVERIFY(wasShown);
    QCOMPARE(result, code);
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(VeldtDlgTest)
#include "veldt_dlg_test.moc"
