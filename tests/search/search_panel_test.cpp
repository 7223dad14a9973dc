// SPDX-License-Identifier: MIT
// The search panel on the offscreen platform, over a stand-in cloud window: its
// controls, what it opens, its logo, the tool panel beside it and its drag.
#include <memory>

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include "render/skin_files.h"
#include "render/skin_image.h"
#include "search/dlg_main.h"
#include "env/module_paths.h"

namespace {

// Drives a real panel with simulated clicks, keys and cursor moves, then compares its geometry,
// grabbed pixels and the addresses it asks to open. Before each test a fresh cloud window and
// panel are built and the static opener is swapped for one that records addresses, so no browser
// starts; afterwards both are torn down and the opener is put back. Most tests use that shared
// panel, while the one about creating the query field on demand builds its own and leaves it
// hidden.
constexpr int kWait = 5000;
const QRect kCloudRect(1610, 150, 300, 200);
// Edges, not a size: 250 - 45 = 205 wide and 155 - 75 = 80 high. Added to the cloud's corner
// (1610, 150), the left and top give the panel's screen position (1655, 225), so these three
// constants must change together.
const PixelRect kPanelOnCloud{45, 75, 250, 155};  // the panel's place on the cloud picture
const QRect kPanelRect(1655, 225, 205, 80);
// The 68-pixel-wide logos start here: centred 15 pixels left of the panel's centre line.
constexpr int kLogoLeft = 53;

// With no position given, the click lands in the middle of the button.
void Click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

QImage Picture(std::u16string_view file) { return DecodeSkinPicture(SkinPath(GetModuleDirW(), file)); }

// A pixel where both logos are opaque and differ, so that it tells which one is drawn.
QPoint TellingLogoPixel(const QImage& a, const QImage& b) {
    // The pictures may differ in size, so only the area they share is searched.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            if (qAlpha(pa) == 255 && qAlpha(pb) == 255 &&
                qRgb(qRed(pa), qGreen(pa), qBlue(pa)) != qRgb(qRed(pb), qGreen(pb), qBlue(pb))) {
                return {x, y};
            }
        }
    }
    // No such pixel; callers must test for a negative x before using the point.
    return {-1, -1};
}

// Grabbing renders the widget with its children. Alpha is forced to 255 so that the result can be
// compared with opaque colours whatever alpha the grab carries.
QRgb Shown(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at) | 0xff000000u; }

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those with a
// _data slot, so no row sees the engine, text or position left by another.
class SearchPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_opened.clear();
        // The opener is static and shared by all panels, so the previous one is kept for cleanup()
        // to restore.
        m_savedOpener = CDlgMain::s_openUrl;
        CDlgMain::s_openUrl = [this](const QUrl& url) {
            // Fully encoded text keeps the percent escapes visible to the comparisons. Returning
            // true reports the address as opened.
            m_opened.append(url.toString(QUrl::FullyEncoded));
            return true;
        };
        // The drag test leaves the cursor elsewhere; each test starts with it outside the panel.
        QCursor::setPos(0, 0);
        LoadSkinImage(m_cloudPicture, SkinPath(GetModuleDirW(), skin::kCloud));
        QVERIFY2(!m_cloudPicture.isNull(), "the skin folder is not beside the test");

        m_cloud = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        m_cloud->setGeometry(kCloudRect);
        m_cloud->show();
        m_panel = std::make_unique<CDlgMain>();
        // The panel gets plain pointers to the picture and the cloud window, both set before
        // Create() and both required to outlive it.
        m_panel->m_pBkImage = &m_cloudPicture;
        m_panel->m_rcBk = kPanelOnCloud;
        m_panel->m_pOwnerWnd = m_cloud.get();
        m_panel->Create();
        m_panel->setGeometry(kPanelRect);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup() {
        // The panel goes before the cloud window it points to.
        m_panel.reset();
        m_cloud.reset();
        CDlgMain::s_openUrl = m_savedOpener;
    }

    void controlsSitOnTheirThirds() {
        QCOMPARE(m_panel->QueryEdit().geometry(), QRect(0, 26, 175, 23));
        QCOMPARE(m_panel->m_btnGo.geometry(), QRect(175, 26, 30, 26));
        QCOMPARE(m_panel->m_btnBaidu.geometry(), QRect(0, 54, 68, 26));
        QCOMPARE(m_panel->m_btnPortal.geometry(), QRect(68, 54, 68, 26));
        QCOMPARE(m_panel->m_btnTaobao.geometry(), QRect(136, 54, 68, 26));
        // Were a control here, it would receive the press with which the drag test grabs the
        // panel.
        QCOMPARE(m_panel->childAt(100, 12), nullptr);  // the logo's third holds no control
    }

    void queryFieldTakesKeysFirstThenGo() {
        m_panel->activateWindow();
        // QApplication::focusWidget() is null until a window of the program is active, so the
        // activation is awaited first.
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        QCOMPARE(QApplication::focusWidget(), &m_panel->QueryEdit());
        QTest::keyClick(&m_panel->QueryEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &m_panel->m_btnGo);
    }

    void opensWhatTheQueryNames_data() {
        QTest::addColumn<bool>("byEnter");  // else by the go button
        QTest::addColumn<bool>("taobao");   // the service selected first
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Letters are lowered in the address only; the test also checks that the field still shows
        // "ABC".
        QTest::newRow("Enter, Baidu") << true << false << "ABC"
                                      << "https://www.baidu.com/s?wd=abc";
        QTest::newRow("go, Baidu, empty") << false << false << ""
                                          << "https://www.baidu.com/s?wd=";
        QTest::newRow("go, Taobao, empty") << false << true << ""
                                           << "https://www.taobao.com";
        // Each Han character becomes three escaped UTF-8 bytes, and the space becomes %20 rather
        // than a plus sign.
        QTest::newRow("Enter, Taobao, Han text") << true << true << QStringLiteral("手机 壳")
                                                 << "https://s.taobao.com/search?q=%E6%89%8B%E6%9C%BA%20%E5%A3%B3";
        QTest::newRow("address ignores the service") << true << true << "Example.COM"
                                                     << "http://example.com";
        QTest::newRow("go, address") << false << false << "news.cn/a?b=1"
                                     << "http://news.cn/a?b=1";
        // Characters a browser escapes itself do not make the address go unopened.
        QTest::newRow("address with characters to escape") << false << false << "Example.com/a|b^{c}%zz"
                                                           << "http://example.com/a%7Cb%5E%7Bc%7D%25zz";
        // Address-like texts that name no web page are searched for, on the selected service.
        QTest::newRow("another scheme before the address")
            << true << false << "javascript:alert(1)//x.com"
            << "https://www.baidu.com/s?wd=javascript%3Aalert%281%29%2F%2Fx.com";
        QTest::newRow("no host name") << true << true << "-x.com"
                                      << "https://s.taobao.com/search?q=-x.com";
    }

    void opensWhatTheQueryNames() {
        QFETCH(bool, byEnter);
        QFETCH(bool, taobao);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The service is clicked even when it is Baidu, the one a new panel starts with, so both
        // kinds of row take the same path.
        Click(taobao ? m_panel->m_btnTaobao : m_panel->m_btnBaidu);
        m_panel->QueryEdit().setText(text);
        if (byEnter) {
            QTest::keyClick(&m_panel->QueryEdit(), Qt::Key_Return);
        } else {
            Click(m_panel->m_btnGo);
        }
        // Comparing the whole list also proves that choosing the service opened nothing and that
        // the query was opened once.
        QCOMPARE(m_opened, QStringList{expected});
        QCOMPARE(m_panel->QueryEdit().text(), text);  // the field keeps what was typed
    }

    // 15000 characters escape to 135000 and must be refused with a tooltip; 1000 escape to 9000
    // and must open. The limit is only pinned between the two, and the second half shows that a
    // refusal leaves the panel usable.
    void aTextTooLongToOpenSaysSo() {
        // Each Han character takes nine bytes in the address.
        m_panel->QueryEdit().setText(QString(15000, QChar(0x4e2d)));
        QTest::keyClick(&m_panel->QueryEdit(), Qt::Key_Return);
        QVERIFY(m_opened.isEmpty());
        QVERIFY2(QToolTip::text().contains(QStringLiteral("太长")), qPrintable(QToolTip::text()));

        m_panel->QueryEdit().setText(QString(1000, QChar(0x4e2d)));
        QTest::keyClick(&m_panel->QueryEdit(), Qt::Key_Return);
        QCOMPARE(m_opened.size(), 1);
    }

    void serviceButtonsSwitchTheLogoAndThePortalDoesNot() {
        const QImage baidu = Picture(skin::kBaidu);
        const QImage taobao = Picture(skin::kTaobao);
        const QPoint p = TellingLogoPixel(baidu, taobao);
        QVERIFY2(p.x() >= 0, "the two logos do not differ where both are opaque");
        // The picture's own pixel moved to where the logo sits on the panel, which is against the
        // top edge.
        const QPoint at = p + QPoint(kLogoLeft, 0);
        const QRgb baiduColour = baidu.pixel(p) | 0xff000000u;
        const QRgb taobaoColour = taobao.pixel(p) | 0xff000000u;

        QCOMPARE(m_panel->m_nEngine, SearchEngine::Baidu);
        QCOMPARE(Shown(*m_panel, at), baiduColour);

        Click(m_panel->m_btnTaobao);
        QCOMPARE(m_panel->m_nEngine, SearchEngine::Taobao);
        QCOMPARE(Shown(*m_panel, at), taobaoColour);

        Click(m_panel->m_btnPortal);
        QCOMPARE(m_opened, QStringList{QStringLiteral("http://www.hao123.com")});
        // The portal button opens its page at once and must leave the chosen service and its logo
        // alone.
        QCOMPARE(m_panel->m_nEngine, SearchEngine::Taobao);
        QCOMPARE(Shown(*m_panel, at), taobaoColour);

        Click(m_panel->m_btnBaidu);
        QCOMPARE(m_panel->m_nEngine, SearchEngine::Baidu);
        QCOMPARE(Shown(*m_panel, at), baiduColour);

        // Beside the logo the panel shows the cloud beneath it.
        const QPoint cloudAt(kPanelOnCloud.left + 5, kPanelOnCloud.top + 5);
        // The expected colour is the picture's own, which holds only where the cloud is opaque.
        QCOMPARE(qAlpha(m_cloudPicture.pixel(cloudAt)), 255);
        QCOMPARE(Shown(*m_panel, QPoint(5, 5)), m_cloudPicture.pixel(cloudAt));
        QVERIFY(m_opened.size() == 1);
    }

    void typingTellsTheOwner() {
        // Two keys must give two signals, one for each change, with nothing opened before Enter or
        // the go button.
        QSignalSpy edited(m_panel.get(), &CDlgMain::queryEdited);
        QTest::keyClicks(&m_panel->QueryEdit(), QStringLiteral("ab"));
        QCOMPARE(edited.count(), 2);
        QVERIFY(m_opened.isEmpty());
    }

    void queryFieldIsMadeWhenFirstNeeded_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("a click") << QStringLiteral("click");
        QTest::newRow("a key") << QStringLiteral("key");  // while the stand-in has the focus
        QTest::newRow("an assistive technology starting") << QStringLiteral("access");
    }

    void queryFieldIsMadeWhenFirstNeeded() {
        QFETCH(QString, by);
        const bool byKey = by == QLatin1String("key");
        // Not shown: the offscreen platform activates every window it shows, and the
        // focus alone brings the field (queryFieldTakesKeysFirstThenGo).
        CDlgMain panel;
        panel.m_pBkImage = &m_cloudPicture;
        panel.m_rcBk = kPanelOnCloud;
        panel.setGeometry(kPanelRect);
        panel.Create();
        QCOMPARE(panel.findChild<QLineEdit*>(), nullptr);
        auto* standIn = panel.findChild<QueryFieldStandIn*>();
        QVERIFY(standIn != nullptr);
        QCOMPARE(standIn->geometry(), QRect(0, 26, 175, 23));
        QCOMPARE(standIn->accessibleName(), panel.tr("网址或搜索内容"));
        // The panel's own focusWidget() names the child that would get the focus, so it works
        // although this window is neither shown nor active.
        QCOMPARE(panel.focusWidget(), standIn);

        // It looks as the field will: an empty line edit without the focus.
        QWidget holder;
        // A parent keeps the reference from being a window of its own, which could be drawn
        // differently.
        QLineEdit reference(&holder);
        reference.resize(standIn->size());
        // Both grabs are brought to one format, so that the comparison turns on pixels alone.
        const auto pixels = [](QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
        QCOMPARE(qAlpha(pixels(reference).pixel(10, 10)), 255);  // a drawn field, not nothing
        QCOMPARE(pixels(*standIn), pixels(reference));

        QSignalSpy edited(&panel, &CDlgMain::queryEdited);
        if (by == QLatin1String("click")) {
            QTest::mouseClick(standIn, Qt::LeftButton, {}, QPoint(20, 10));
            QCOMPARE(panel.m_nDragTimer, 0);  // a press on the field drags nothing
        } else if (byKey) {
            // What reaches the stand-in before the field exists is not lost.
            QTest::keyClick(standIn, Qt::Key_A);
        } else {
            // Signals that accessibility has come into use. The setting is global to the program,
            // so it is turned off again at the end.
            QAccessible::setActive(true);
        }
        QLineEdit* field = panel.findChild<QLineEdit*>();
        QVERIFY(field != nullptr);
        QCOMPARE(field, panel.m_editQuery);
        QCOMPARE(field->geometry(), QRect(0, 26, 175, 23));
        QCOMPARE(field->text(), byKey ? QStringLiteral("a") : QString());
        QCOMPARE(edited.count(), byKey ? 1 : 0);
        QCOMPARE(panel.focusWidget(), field);
        QTRY_VERIFY(panel.findChild<QueryFieldStandIn*>() == nullptr);
        QAccessible::setActive(false);
    }

    void toolPanelKeepsAboveTheRightCorner_data() {
        QTest::addColumn<QPoint>("panel");
        QTest::addColumn<QPoint>("tool");
        // The tool panel stands 15 pixels right of the panel and 15 above its top: 1655 + 205 + 15
        // = 1875 and 225 - 15 = 210.
        QTest::newRow("as placed on the cloud") << kPanelRect.topLeft() << QPoint(1875, 210);
        QTest::newRow("top-left") << QPoint(0, 15) << QPoint(220, 0);
        QTest::newRow("lower down") << QPoint(300, 700) << QPoint(520, 685);
    }

    void toolPanelKeepsAboveTheRightCorner() {
        QFETCH(QPoint, panel);
        QFETCH(QPoint, tool);
        // The first row is already in place, so it checks the position reached on showing; the
        // others check that the tool panel follows a move.
        if (panel != m_panel->pos()) m_panel->move(panel);
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->m_dlgClose.pos(), tool, kWait);
        QCOMPARE(m_panel->m_dlgClose.size(), QSize(15, 60));
        QVERIFY(m_panel->m_dlgClose.isVisible());
    }

    void pressAndMoveDragsTheCloudAlong() {
        const QPoint grab(100, 12);
        QTest::mousePress(m_panel.get(), Qt::LeftButton, {}, grab);
        // No mouse move is ever sent: while this timer runs, the panel follows the cursor's
        // position, so the test only sets the cursor and waits.
        QVERIFY(m_panel->m_nDragTimer != 0);

        const QPoint cursor = kPanelRect.topLeft() + grab + QPoint(-300, 100);
        QCursor::setPos(cursor);
        // The grabbed point stays under the cursor: (1455, 337) less (100, 12) puts the panel at
        // (1355, 325), the cloud at (1310, 250) and the tool panel at (1575, 310).
        const QPoint panelAt = cursor - grab;
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->pos(), panelAt, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->pos(), panelAt - QPoint(kPanelOnCloud.left, kPanelOnCloud.top), kWait);
        QCOMPARE(m_cloud->size(), kCloudRect.size());
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->m_dlgClose.pos(), panelAt + QPoint(205 + 15, -15), kWait);

        QTest::mouseRelease(m_panel.get(), Qt::LeftButton, {}, grab);
        QCOMPARE(m_panel->m_nDragTimer, 0);
        QCursor::setPos(cursor + QPoint(50, 50));
        // Gives a timer that was still running the time to move the panel, so that the unchanged
        // position means the drag has ended.
        QTest::qWait(100);
        QCOMPARE(m_panel->pos(), panelAt);
    }

private:
    std::function<bool(const QUrl&)> m_savedOpener;
    QStringList m_opened;
    // Declared before the panel, which holds a pointer to it: members are destroyed in reverse
    // order, so the panel goes first.
    QImage m_cloudPicture;
    std::unique_ptr<QWidget> m_cloud;
    std::unique_ptr<CDlgMain> m_panel;
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(SearchPanelTest)
#include "search_panel_test.moc"
