// SPDX-License-Identifier: MIT
// The tool panel on the offscreen platform: its strip of pictures, the windows its
// buttons open, and "close", which stops the scheduler it started and ends its owner.
#include <memory>

#include <QPlainTextEdit>
#include <QtTest>

#include "reminders/dialog_task_list.h"
#include "reminders/dlg_close.h"
#include "reminders/dlg_notice.h"
#include "reminders/reminder_windows.h"
#include "render/skin_files.h"
#include "render/skin_image.h"
#include "env/module_paths.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/window_steps.h"

namespace {

// Drives a real panel with simulated mouse clicks and checks the windows, geometry and scheduler
// state that follow. Each test starts from an empty store and a freshly shown panel made by
// init(), and cleanup() stops the scheduler, closes the windows and fails if a top-level widget is
// left over. Dialogs do not open within the click itself, so their appearance is polled for up to
// kWait milliseconds. What must hold right after a click is checked without waiting.
constexpr int kWait = 5000;

void Click(CPictureButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// Installed as an event filter on the owner window. Returning false passes the event on, so the
// window still closes as well as being counted.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        return false;
    }
};

}  // namespace

class ToolPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ClearStore();
        m_panel = std::make_unique<CDlgClose>();
        m_panel->Create();
        m_panel->setGeometry(100, 100, CDlgClose::kWidth, CDlgClose::kHeight);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    // The scheduler is stopped first and the panel destroyed last, so no pass can open another
    // window while the open ones are being closed.
    void cleanup() {
        m_panel->StopScheduler();
        CloseReminderWindows();
        m_panel.reset();
        QTest::qWait(50);  // the closed dialogs delete themselves
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void buttonsStackCloseTimeBizhiMore() {
        // 63 / 4 gives 15 per button, so the four end at y = 60 and rows 60 to 62 belong to no
        // child; the probe at y = 61 lands there.
        m_panel->resize(15, 63);  // 3 pixels more than four buttons take
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->height(), 63, kWait);
        QCOMPARE(m_panel->m_btnClose.geometry(), QRect(0, 0, 15, 15));
        QCOMPARE(m_panel->m_btnTime.geometry(), QRect(0, 15, 15, 15));
        QCOMPARE(m_panel->m_btnBizhi.geometry(), QRect(0, 30, 15, 15));
        QCOMPARE(m_panel->m_btnMore.geometry(), QRect(0, 45, 15, 15));
        QCOMPARE(m_panel->childAt(7, 61), nullptr);

        // Each button shows its own picture while the pointer is away.
        const struct {
            CPictureButton* button;
            std::u16string_view file;
        } pictures[] = {{&m_panel->m_btnClose, skin::kClose.away},
                        {&m_panel->m_btnTime, skin::kTime.away},
                        {&m_panel->m_btnBizhi, skin::kBizhi.away},
                        {&m_panel->m_btnMore, skin::kMore.away}};
        for (const auto& p : pictures) {
            // Decoding the same file gives the expected pixels. The null check comes first so that
            // a missing skin folder is not reported as a wrong picture.
            const QImage expected = DecodeSkinPicture(SkinPath(GetModuleDirW(), p.file));
            QVERIFY2(!expected.isNull(), "the skin folder is not beside the test");
            QVERIFY(p.button->GetCurrentImage() != nullptr);
            QCOMPARE(*p.button->GetCurrentImage(), expected);
        }
    }

    void bizhiOpensOneReminderDialogAtATime() {
        Click(m_panel->m_btnBizhi);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().size(), 1, kWait);
        CDlgNotice* first = VisibleWindows<CDlgNotice>()[0];
        QCOMPARE(first->m_nState, 0);
        QVERIFY(first->m_btnSubmit->isVisible());

        Click(m_panel->m_btnBizhi);
        QTest::qWait(300);  // long enough for an open queued behind a scheduler pass
        QCOMPARE(VisibleWindows<CDlgNotice>().size(), 1);
        // Comparing the pointer as well as the count rules out a second click that closes the
        // first dialog and opens another.
        QCOMPARE(VisibleWindows<CDlgNotice>()[0], first);

        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().isEmpty(), kWait);
        // The flag has to drop when the dialog is dismissed, or the next click would find a
        // reminder still being written and open nothing.
        QVERIFY(!g_bAddingNotice);

        Click(m_panel->m_btnBizhi);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().size(), 1, kWait);
        QVERIFY(AllNotices().empty());
    }

    void moreOpensAnotherTaskListEachTime() {
        Click(m_panel->m_btnMore);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDialogTaskList>().size(), 1, kWait);
        Click(m_panel->m_btnMore);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDialogTaskList>().size(), 2, kWait);
    }

    void close_data() {
        QTest::addColumn<int>("owner");  // 0: no pointer, 1: pointer to no window, 2: a window
        QTest::newRow("no owner pointer") << 0;
        QTest::newRow("owner not set yet") << 1;
        QTest::newRow("owner set") << 2;
    }

    void close() {
        QFETCH(int, owner);
        QWidget window;
        window.resize(50, 50);
        window.show();
        CloseCounter counter;
        window.installEventFilter(&counter);
        // The panel holds a pointer to the owner's pointer. Case 1 therefore passes the address of
        // a null field, which is different from case 0, where the panel has no address at all.
        QWidget* ownerField = owner == 2 ? &window : nullptr;
        if (owner > 0) m_panel->m_ppOwnerWnd = &ownerField;

        // A reminder being written when the helper ends is dropped, not stored.
        Click(m_panel->m_btnBizhi);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().size(), 1, kWait);
        VisibleWindows<CDlgNotice>()[0]->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("left open"));
        // Checked before the click, so that the later check shows the thread was ended by "close"
        // and was not simply never started.
        QVERIFY(m_panel->m_hThread.joinable());

        Click(m_panel->m_btnClose);

        // Only a real owner window makes "close" act; in the other two cases the scheduler keeps
        // running and the open dialog stays.
        if (owner == 2) {
            QVERIFY(!m_panel->m_hThread.joinable());
            QVERIFY(!m_panel->m_bRunning);
            QCOMPARE(counter.closes, 1);
            QVERIFY(!window.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().isEmpty(), kWait);
            QVERIFY(!g_bAddingNotice);
            QVERIFY(AllNotices().empty());
        } else {
            QVERIFY(m_panel->m_hThread.joinable());
            QVERIFY(m_panel->m_bRunning);
            QCOMPARE(counter.closes, 0);
            QVERIFY(window.isVisible());
            QCOMPARE(VisibleWindows<CDlgNotice>().size(), 1);
        }
        // ownerField lives on this function's stack while the panel lives on until cleanup(), so
        // the panel must not keep its address.
        m_panel->m_ppOwnerWnd = nullptr;
    }

private:
    std::unique_ptr<CDlgClose> m_panel;
};

QTEST_MAIN(ToolPanelTest)
#include "tool_panel_test.moc"
