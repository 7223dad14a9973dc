// SPDX-License-Identifier: MIT
// Working the helper from the keyboard on the offscreen platform: Tab runs through the search
// panel and on through the tool strip, a window of its own, and a picture button shows the
// focus that the keyboard gave it.
#include <memory>

#include <QtTest>

#include "render/picture_button.h"
#include "search/dlg_main.h"

namespace {

constexpr int kWait = 5000;

QImage Plain(QColor colour) {
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

}  // namespace

class KeyboardAccessTest : public QObject {
    Q_OBJECT

private slots:
    void tabRunsThroughPanelAndToolStripBothWays() {
        CDlgMain panel;
        panel.Create();
        panel.setGeometry(1655, 225, 205, 80);
        panel.show();
        panel.m_dlgClose.move(1875, 210);
        QVERIFY(QTest::qWaitForWindowExposed(&panel.m_dlgClose));
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel.m_editQuery, kWait);

        CDlgClose& strip = panel.m_dlgClose;
        const QList<QWidget*> forward = {&panel.m_btnGo,     &panel.m_btnBaidu, &panel.m_btnPortal,
                                         &panel.m_btnTaobao, &strip.m_btnClose, &strip.m_btnTime,
                                         &strip.m_btnBizhi,  &strip.m_btnMore,  panel.m_editQuery};
        for (QWidget* expected : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), expected, kWait);
        }
        for (qsizetype i = forward.size() - 2; i >= -1; --i) {
            QWidget* expected = i >= 0 ? forward[i] : panel.m_editQuery;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), expected, kWait);
        }
        // A click on a tool button leaves the focus where it was ("close" without a cloud
        // to close does nothing else).
        QTest::mouseClick(&strip.m_btnClose, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), panel.m_editQuery);
        strip.StopScheduler();
    }

    void pictureButtonFramesOnlyKeyboardFocus() {
        QWidget window;
        window.resize(100, 40);
        CPictureButton other(QStringLiteral("other"), &window);
        other.setGeometry(50, 0, 40, 20);
        CPictureButton button(QStringLiteral("button"), &window);
        button.setGeometry(0, 0, 40, 20);
        button.SetImage(Plain(Qt::darkGreen));
        QWidget::setTabOrder(&other, &button);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other.setFocus(Qt::OtherFocusReason);
        const QImage unfocused = button.grab().toImage();

        // Focus from a click or from the program keeps the picture as it is.
        button.setFocus(Qt::MouseFocusReason);
        QVERIFY(button.hasFocus());
        QCOMPARE(button.grab().toImage(), unfocused);

        other.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&other, Qt::Key_Tab);
        QVERIFY(button.hasFocus());
        const QImage focused = button.grab().toImage();
        QVERIFY(focused.pixel(0, 0) != unfocused.pixel(0, 0));
        QVERIFY(focused.pixel(1, 10) != unfocused.pixel(1, 10));
        QCOMPARE(focused.pixel(20, 10), unfocused.pixel(20, 10));  // the picture itself stays

        QTest::keyClick(&button, Qt::Key_Tab);
        QVERIFY(other.hasFocus());
        QCOMPARE(button.grab().toImage(), unfocused);
    }
};

QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
