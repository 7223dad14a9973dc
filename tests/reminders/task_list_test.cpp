// SPDX-License-Identifier: MIT
// The task list on the offscreen platform, over the real store in the test's folder.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "data/data_paths.h"
#include "data/notice_db.h"
#include "reminders/dialog_task_list.h"
#include "reminders/process_objects.h"
#include "reminders/dlg_notice.h"
#include "data/notice_time.h"
#include "reminders/reminder_windows.h"
#include "env/module_paths.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/window_steps.h"

namespace {

// Drives real task list windows through selection, keys, clicks and the reminder dialog, then
// compares three views of the result: the table's cells, the rows in the store and the message
// shown. Tests fill the store before they build a list, because the list shows what it read then.
// Editing does not block: the list opens its dialog, the test fetches it and answers it, and the
// list stores the answer as the dialog closes. All tests share one process-wide store and one
// run-at-login entry, so both are reset before each test.
QString Cell(CDialogTaskList& list, int row, int column) {
    QAbstractItemModel* model = list.m_listTasks->model();
    return model->data(model->index(row, column)).toString();
}

// The old selection goes first, so a row number outside the table leaves nothing selected rather
// than the previous row.
void SelectRow(CDialogTaskList& list, int row) {
    list.m_listTasks->clearSelection();
    list.m_listTasks->selectRow(row);
}

// Runs "编辑" (Edit) on the selected row and answers the reminder dialog it opens with `answer`.
void EditAndAnswer(CDialogTaskList& list, const std::function<void(CDlgNotice&)>& answer) {
    // OnEdit returns with the dialog still open, which is why it can be fetched and answered here.
    // A failing QVERIFY leaves only this helper, so `answer` never runs on a missing dialog.
    list.OnEdit();
    CDlgNotice* dialog = list.EditingDialog();
    QVERIFY(dialog && dialog->isVisible());
    answer(*dialog);
}

QPlainTextEdit* Edit(CDlgNotice& dialog) { return dialog.findChild<QPlainTextEdit*>(QStringLiteral("m_strContent")); }

// Answers the question shown over `window` with its Yes or No button; false when none shows.
bool AnswerQuestion(QWidget& window, QMessageBox::StandardButton answer) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>(QStringLiteral("questionBox"))) {
        // A box answered earlier can still be a child of the window, so hidden ones are passed
        // over.
        if (!box->isVisible()) continue;
        box->button(answer)->click();
        return true;
    }
    return false;
}

// Shown and active, the keyboard on the list, its first row selected.
[[nodiscard]] bool ShowWithKeysOnFirstRow(CDialogTaskList& list) {
    list.show();
    list.activateWindow();
    if (!QTest::qWaitForWindowActive(&list)) return false;
    list.m_listTasks->setFocus();
    SelectRow(list, 0);
    return true;
}

// Column 3 holds the reminder's text, so the result shows both which rows are listed and their
// order.
QStringList Texts(CDialogTaskList& list) {
    QStringList texts;
    for (int row = 0; row < list.m_listTasks->model()->rowCount(); ++row) texts << Cell(list, row, 3);
    return texts;
}

// Another program (the command line) changes the reminder through a connection of its own;
// an empty `change` deletes it.
void ChangeElsewhere(int64_t id, const std::function<void(sNotice&)>& change) {
    std::string error;
    std::unique_ptr<NoticeDb> other = NoticeDb::Open(GetNoticeDbPath(), error);
    QVERIFY2(other, error.c_str());
    bool changed = false;
    if (!change) {
        QVERIFY(other->Delete(id, changed, WritePath::CliDelete));
        return;
    }
    sNotice row = *PeekNotice(id);
    change(row);
    QVERIFY(other->Update(row, changed, WritePath::CliEdit));
}

}  // namespace

class TaskListTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Writes are allowed first: with the refusing triggers still in place, ClearStore could
        // not delete anything.
        AllowStoreWrites();
        ClearStore();
        RemoveStartupShortcut();
    }
    void cleanup() {
        // Also done here because a failed check ends a test early, possibly before it has lifted
        // its own refusal.
        AllowStoreWrites();
        CloseReminderWindows();
        // Lets the events posted by closing the windows be handled before the next test starts.
        QTest::qWait(0);
    }

    void listsPendingRemindersWithTheirTexts() {
        // Each part of the two times has a different value, so swapped fields, such as month and
        // day, would show in the cell texts below.
        const int32_t added = ComposeLocalTime({2024, 1, 2, 3, 4, 5});
        const int32_t due = ComposeLocalTime({2024, 6, 7, 8, 9, 10});
        AddNotice("每五分钟", due, 300, added);
        AddNotice("一次", due, -1, added + 1);
        // The finished reminder is stored only to be left out: three are added and the table must
        // have two rows.
        MarkDone(AddNotice("done", due, 300, added + 2));

        CDialogTaskList list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("任务列表"));
        QVERIFY(!list.isModal());
        // The expected size works out as 1720 by 680. The table spans that full width, and the
        // button's right edge meets it at 1620 + 100 = 1720.
        QCOMPARE(list.size(), QSize(1920 - 200, 1080 - 400));
        QCOMPARE(list.m_listTasks->geometry(), QRect(0, 0, 1720, 630));
        QCOMPARE(list.findChild<QRadioButton*>()->geometry(), QRect(1620, 600, 100, 50));
        QCOMPARE(list.findChild<QRadioButton*>()->text(), QStringLiteral("开机启动"));

        const QStringList titles{QStringLiteral("添加提醒时间"), QStringLiteral("下次提醒时间"),
                                 QStringLiteral("提醒时间间隔"), QStringLiteral("提醒内容")};
        const int widths[] = {130, 130, 100, 550};
        QHeaderView* header = list.m_listTasks->horizontalHeader();
        QCOMPARE(list.m_listTasks->model()->columnCount(), 4);
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(list.m_listTasks->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
            QCOMPARE(header->sectionSize(column), widths[column]);
        }

        QCOMPARE(list.m_listTasks->model()->rowCount(), 2);
        QCOMPARE(Cell(list, 0, 0), QStringLiteral("2024-01-02 03:04:05"));
        QCOMPARE(Cell(list, 0, 1), QStringLiteral("2024-06-07 08:09:10"));
        QCOMPARE(Cell(list, 0, 2), QStringLiteral("300"));
        QCOMPARE(Cell(list, 0, 3), QStringLiteral("每五分钟"));
        // An interval of -1 is shown as words, while 300 above is shown as the plain number of
        // seconds.
        QCOMPARE(Cell(list, 1, 2), QStringLiteral("不提醒"));
        QCOMPARE(Cell(list, 1, 3), QStringLiteral("一次"));
    }

    void rightClickShowsTheMenuWhoseDeleteRemovesTheRow() {
        AddNotice("a", 100, 300);
        CDialogTaskList list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        SelectRow(list, 0);
        const QPoint inside = list.m_listTasks->viewport()->rect().center();
        // The event is sent straight to the viewport, where the table's rows are drawn, and
        // carries the same point in viewport and in screen coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, list.m_listTasks->viewport()->mapToGlobal(inside));
        QCoreApplication::sendEvent(list.m_listTasks->viewport(), &click);

        // sendEvent has returned with the menu still open, so it can be inspected as the active
        // popup. A menu that ran its own event loop would hold the test at the line above.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("菜单"));
        // Its two entries first; the repeat window's comes after them.
        QCOMPARE(menu->actions().size(), 4);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("编辑"));
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("删除"));
        // trigger() runs the action without a click, so the menu does not close by itself and is
        // closed below. Unlike the Delete key, this entry removes the reminder without asking.
        menu->actions()[1]->trigger();
        menu->close();
        // Polls while events are processed, for up to two seconds, so the removal need not be
        // finished when trigger() returns.
        QTRY_COMPARE_WITH_TIMEOUT(list.m_listTasks->model()->rowCount(), 0, 2000);
        QVERIFY(AllNotices().empty());
    }

    void editAndDeleteWithoutASelectedRowDoNothing() {
        AddNotice("a", 100, 300);
        CDialogTaskList list;
        list.show();
        // Makes sure that no row is selected, whatever the list does when it is shown.
        list.m_listTasks->clearSelection();
        list.OnDelete();
        list.OnEdit();
        QVERIFY(VisibleWindows<CDlgNotice>().isEmpty());
        QCOMPARE(list.m_listTasks->model()->rowCount(), 1);
        QCOMPARE(AllNotices().size(), size_t(1));
    }

    // Two reminders created in the same second look alike in column 0; each row still
    // acts on its own reminder.
    void editAndDeleteTouchOnlyTheSelectedOfTwoSameSecondReminders() {
        // Read once and given to both reminders. Two calls to the clock could fall on either side
        // of a second and the rows would no longer look alike.
        const int32_t second = NowSeconds32();
        const int64_t first = AddNotice("first", 100, 300, second);
        const int64_t twin = AddNotice("twin", 100, 300, second);

        {
            CDialogTaskList list;
            list.show();
            // Checks the premise of the test: by the text of column 0 alone the two rows cannot be
            // told apart.
            QCOMPARE(Cell(list, 0, 0), Cell(list, 1, 0));
            SelectRow(list, 1);
            EditAndAnswer(list, [](CDlgNotice& dialog) {
                Edit(dialog)->setPlainText(QStringLiteral("twin edited"));
                QTest::mouseClick(dialog.m_btnContinue, Qt::LeftButton);
            });
            QCOMPARE(Cell(list, 1, 3), QStringLiteral("twin edited"));
            QCOMPARE(Cell(list, 0, 3), QStringLiteral("first"));
            QCOMPARE(FindNotice(twin)->noticeContent, std::string("twin edited"));
            QCOMPARE(FindNotice(first)->noticeContent, std::string("first"));
            // The first reminder's due time is checked too, because continuing moves the due time
            // of the reminder it acts on.
            QCOMPARE(FindNotice(first)->noticeTime, 100);

            SelectRow(list, 1);
            list.OnDelete();
            QCOMPARE(list.m_listTasks->model()->rowCount(), 1);
            QCOMPARE(Cell(list, 0, 3), QStringLiteral("first"));
            QVERIFY(!FindNotice(twin));
            QVERIFY(FindNotice(first));
        }

        // "完成任务" (Done) from the list deletes the reminder, it does not mark it done.
        const int64_t other = AddNotice("other", 100, 300, second);
        // A new list is built after "other" is stored. It has "first" in row 0 and "other" in row
        // 1, again with the same added time.
        CDialogTaskList list;
        list.show();
        SelectRow(list, 1);
        EditAndAnswer(list, [](CDlgNotice& dialog) { QTest::mouseClick(dialog.m_btnFinish, Qt::LeftButton); });
        QVERIFY(!FindNotice(other));
        QVERIFY(FindNotice(first));
        QCOMPARE(list.m_listTasks->model()->rowCount(), 1);
    }

    void continueUntouchedShowsTheNextDueTime() {
        const int64_t id = AddNotice("once", 100, -1);
        CDialogTaskList list;
        list.show();
        SelectRow(list, 0);
        // The clock is read on both sides of the click, because the exact second in which the
        // answer is stored is not known.
        const int32_t before = NowSeconds32();
        EditAndAnswer(list, [](CDlgNotice& dialog) { QTest::mouseClick(dialog.m_btnContinue, Qt::LeftButton); });
        const int32_t after = NowSeconds32();
        const sNotice stored = *FindNotice(id);
        // The new due time is the moment of the click plus the interval, here -1: a click at
        // second 1000 stores 999. Both bounds are therefore shifted by one.
        QVERIFY(stored.noticeTime >= before - 1 && stored.noticeTime <= after - 1);
        QCOMPARE(stored.noticeInterval, -1);
        QCOMPARE(Cell(list, 0, 1), QString::fromStdString(FormatLocalTime(stored.noticeTime)));
        QCOMPARE(Cell(list, 0, 2), QStringLiteral("不提醒"));
    }

    // Closed by the user while its reminder dialog waits, the list stays for that answer;
    // closed when the helper ends, both go and nothing is stored.
    void closingWhileEditing() {
        const int64_t id = AddNotice("keep", 100, 300);
        CDialogTaskList list;
        // Counts how often the list really finishes, so that a close that was turned down can be
        // told from one that went through.
        QSignalSpy finished(&list, &QDialog::finished);
        list.show();
        SelectRow(list, 0);
        // Set inside the answer and checked after it. A QVERIFY in the lambda would leave only the
        // lambda, and the test would run on.
        bool stayed = false;
        EditAndAnswer(list, [&](CDlgNotice& dialog) {
            Edit(dialog)->setPlainText(QStringLiteral("changed"));
            list.close();
            stayed = list.isVisible() && dialog.isVisible();
            // Called while the dialog is still open and holds changed text, so the checks below
            // show that this way of closing drops the text.
            CloseReminderWindows();
        });
        QVERIFY(stayed);
        QVERIFY(!list.isVisible());
        // Exactly one: the user's close, which was turned down, must not have sent the signal.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(FindNotice(id)->noticeContent, std::string("keep"));
        QCOMPARE(FindNotice(id)->noticeTime, 100);
    }

    // Each list's answer is stored when its dialog closes, whatever else is open, and a list
    // can close while another list's dialog waits.
    void twoListsEditAtOnce() {
        const int64_t a = AddNotice("a", 100, 300);
        const int64_t b = AddNotice("b", 100, 300);
        CDialogTaskList first;
        CDialogTaskList second;
        QSignalSpy firstFinished(&first, &QDialog::finished);
        first.show();
        second.show();
        SelectRow(first, 0);
        first.OnEdit();
        // Row 1 is "b", so the two dialogs edit different reminders and neither answer can clash
        // with the other.
        SelectRow(second, 1);
        second.OnEdit();
        CDlgNotice* firstEdit = first.EditingDialog();
        CDlgNotice* secondEdit = second.EditingDialog();
        QVERIFY(firstEdit && secondEdit && firstEdit != secondEdit);
        QVERIFY(firstEdit->isVisible() && secondEdit->isVisible());

        Edit(*firstEdit)->setPlainText(QStringLiteral("a2"));
        QTest::mouseClick(firstEdit->m_btnContinue, Qt::LeftButton);
        QCOMPARE(FindNotice(a)->noticeContent, std::string("a2"));
        // The first list refreshes its own table once its dialog is answered, although the second
        // dialog is still waiting.
        QCOMPARE(Cell(first, 0, 3), QStringLiteral("a2"));
        QVERIFY(secondEdit->isVisible());

        // Its own dialog has been answered, so nothing holds this list open any more. The other
        // list's dialog must not count.
        first.close();
        QVERIFY(!first.isVisible());
        QCOMPARE(firstFinished.count(), 1);
        QVERIFY(secondEdit->isVisible());

        QTest::mouseClick(secondEdit->m_btnFinish, Qt::LeftButton);
        QVERIFY(!FindNotice(b));
        // Of the two reminders only "a" is left. Its text was changed through the other list,
        // which must not stop "b" from being deleted here.
        QCOMPARE(second.m_listTasks->model()->rowCount(), 1);
        QVERIFY(!second.EditingDialog());
    }

    // A change the store refuses is reported and the table keeps what the store holds.
    void refusedChangesAreReportedAndNotShown() {
        const int64_t id = AddNotice("keep", 100, 300);
        const sNotice before = *FindNotice(id);
        CDialogTaskList list;
        list.show();
        // The due text is kept from before the attempts. Continuing would move the due time on by
        // the interval from now, so an unsaved change could show in this column as well as in the
        // text.
        const QString due = Cell(list, 0, 1);
        RefuseStoreWrites();

        // The three ways in which this window writes to the store. As each is refused, the same
        // reminder serves for all of them, and the name tells which one failed.
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"删除", [&] { list.OnDelete(); }},
            {"编辑, 完成任务",
             [&] { EditAndAnswer(list, [](CDlgNotice& d) { QTest::mouseClick(d.m_btnFinish, Qt::LeftButton); }); }},
            {"编辑, 继续执行",
             [&] {
                 EditAndAnswer(list, [](CDlgNotice& d) {
                     Edit(d)->setPlainText(QStringLiteral("changed"));
                     QTest::mouseClick(d.m_btnContinue, Qt::LeftButton);
                 });
             }},
        };
        for (const auto& [name, act] : actions) {
            SelectRow(list, 0);
            act();
            // The message is taken in every round, so one left from an earlier action cannot stand
            // in for a missing one.
            QVERIFY2(TakeMessage(list) == QStringLiteral("提醒保存失败"), name);
            QVERIFY2(list.m_listTasks->model()->rowCount() == 1, name);
            QVERIFY2(Cell(list, 0, 3) == QStringLiteral("keep") && Cell(list, 0, 1) == due, name);
            const std::optional<sNotice> stored = FindNotice(id);
            QVERIFY2(stored && stored->noticeContent == before.noticeContent && stored->noticeTime == before.noticeTime,
                     name);
        }

        // Once the store takes writes again, the same list works.
        AllowStoreWrites();
        SelectRow(list, 0);
        list.OnDelete();
        QCOMPARE(TakeMessage(list), QString());
        QCOMPARE(list.m_listTasks->model()->rowCount(), 0);
        QVERIFY(!FindNotice(id));
    }

    // "编辑" and "删除" (Delete) act only on a reminder still as the list shows it: a change another
    // program made since the list was filled is kept.
    void changesElsewhereSinceTheListWasFilledAreKept() {
        // Three changes are crossed with three actions, nine cases in all. The empty function in
        // the last entry makes ChangeElsewhere delete the reminder.
        const std::pair<const char*, std::function<void(sNotice&)>> changes[] = {
            {"text edited", [](sNotice& n) { n.noticeContent = "edited elsewhere"; }},
            {"finished", [](sNotice& n) { n.isOver = 1; }},
            {"deleted", {}},
        };
        const std::pair<const char*, std::function<void(CDialogTaskList&)>> actions[] = {
            {"删除", [](CDialogTaskList& list) { list.OnDelete(); }},
            {"编辑, 完成任务",
             [](CDialogTaskList& list) {
                 EditAndAnswer(list, [](CDlgNotice& d) { QTest::mouseClick(d.m_btnFinish, Qt::LeftButton); });
             }},
            {"编辑, 继续执行",
             [](CDialogTaskList& list) {
                 EditAndAnswer(list, [](CDlgNotice& d) {
                     Edit(d)->setPlainText(QStringLiteral("mine"));
                     QTest::mouseClick(d.m_btnContinue, Qt::LeftButton);
                 });
             }},
        };
        for (const auto& [changeName, change] : changes) {
            for (const auto& [actionName, act] : actions) {
                const QByteArray name = QByteArray(changeName) + ", " + actionName;
                ClearStore();
                const int64_t id = AddNotice("listed", 100, 300);
                CDialogTaskList list;
                list.show();
                // The change must come after the list is filled: the list then still holds the old
                // row, which is the clash under test.
                ChangeElsewhere(id, change);
                // Read after the change and before the action, as the state that must survive. It
                // is empty when the reminder was deleted.
                const std::optional<sNotice> theirs = PeekNotice(id);
                SelectRow(list, 0);
                // The row is still in the table even if the reminder is finished or gone, and "编辑"
                // still opens its dialog. The clash comes out only when the answer is to be
                // stored.
                act(list);
                const std::optional<sNotice> stored = FindNotice(id);
                QVERIFY2(stored.has_value() == theirs.has_value(), name);
                if (stored) {
                    QVERIFY2(stored->isOver == theirs->isOver && stored->noticeContent == theirs->noticeContent &&
                                 stored->noticeTime == theirs->noticeTime,
                             name);
                }
                // Said, and the table shows the reminder as the store has it now.
                QVERIFY2(TakeMessage(list) == QStringLiteral("这条提醒已在别处更改，这次的更改未保存"), name);
                // After the text edit the reminder is still pending and keeps its row. Finished or
                // deleted, it must leave the table, so no rows remain.
                const bool listed = theirs && theirs->isOver == 0;
                QVERIFY2(list.m_listTasks->model()->rowCount() == (listed ? 1 : 0), name);
                if (listed) QVERIFY2(Cell(list, 0, 3) == QString::fromStdString(theirs->noticeContent), name);
                list.Discard();
            }
        }
    }

    // Space finishes, Delete asks and deletes, Ctrl+Z brings them back in turn, each under
    // its own ID; the keys then act on the row that took the removed one's place.
    void keysFinishDeleteAndUndo() {
        const int64_t a = AddNotice("a", 100, 300);
        const int64_t b = AddNotice("b", 200, 600);
        AddNotice("c", 300, -1);
        CDialogTaskList list;
        QVERIFY(ShowWithKeysOnFirstRow(list));

        QTest::keyClick(list.m_listTasks, Qt::Key_Space);
        QCOMPARE(FindNotice(a)->isOver, 1);
        QCOMPARE(Texts(list), (QStringList{"b", "c"}));

        QTest::keyClick(list.m_listTasks, Qt::Key_Delete);
        QVERIFY(AnswerQuestion(list, QMessageBox::No));
        QCOMPARE(Texts(list), (QStringList{"b", "c"}));
        QTest::keyClick(list.m_listTasks, Qt::Key_Delete);
        QVERIFY(AnswerQuestion(list, QMessageBox::Yes));
        QVERIFY(!FindNotice(b));
        QCOMPARE(Texts(list), QStringList{"c"});

        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(list), (QStringList{"b", "c"}));
        const std::optional<sNotice> back = FindNotice(b);
        QVERIFY(back && back->isOver == 0 && back->noticeTime == 200 && back->noticeInterval == 600);
        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(list), (QStringList{"a", "b", "c"}));
        QCOMPARE(FindNotice(a)->isOver, 0);
        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo
        QCOMPARE(AllNotices().size(), size_t(3));

        // "编辑" by its "完成任务" deletes, and comes back too.
        SelectRow(list, 2);
        QTest::keyClick(list.m_listTasks, Qt::Key_Return);
        QVERIFY(list.EditingDialog() && list.EditingDialog()->isVisible());
        QTest::mouseClick(list.EditingDialog()->m_btnFinish, Qt::LeftButton);
        QCOMPARE(Texts(list), (QStringList{"a", "b"}));
        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(list), (QStringList{"a", "b", "c"}));
        QCOMPARE(AllNotices().size(), size_t(3));
    }

    // Space on a repeating reminder moves it on; Ctrl+Z brings it back to the occurrence it had,
    // listed once, as the store holds it: the next key on it is stored, not refused as changed.
    void undoAfterSpaceOnARepeatingReminderListsItOnceAsStored() {
        const int64_t rent = AddNotice("Pay rent", 1800000000, 300);
        {
            std::string error;
            std::unique_ptr<NoticeDb> db = NoticeDb::Open(GetNoticeDbPath(), error);
            QVERIFY(db && db->Begin() && db->EnsureCalendarTables() &&
                    db->SetSeries(rent, {"FREQ=MONTHLY", "the series"}, WritePath::RepeatWindow) && db->Commit());
        }
        g_noticeStore.SetNextOccurrence([](const std::string&, int32_t after, int32_t& next) {
            next = after + 30 * 86400;
            return OccurrenceAnswer::Found;
        });
        CDialogTaskList list;
        QVERIFY(ShowWithKeysOnFirstRow(list));
        QTest::keyClick(list.m_listTasks, Qt::Key_Space);
        const int32_t moved = FindNotice(rent)->noticeTime;
        QVERIFY(moved > 1800000000);
        QCOMPARE(Texts(list), QStringList{"Pay rent"});
        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(list), QStringList{"Pay rent"});
        QCOMPARE(FindNotice(rent)->noticeTime, 1800000000);
        SelectRow(list, 0);
        QTest::keyClick(list.m_listTasks, Qt::Key_Space);
        QCOMPARE(FindNotice(rent)->noticeTime, moved);
        QVERIFY(list.findChildren<QMessageBox*>().isEmpty() ||
                !list.findChildren<QMessageBox*>().first()->isVisible());
        g_noticeStore.SetNextOccurrence({});
    }

    void f2EditsAndTabReachesTheRunAtLoginBox() {
        AddNotice("a", 100, 300);
        CDialogTaskList list;
        QVERIFY(ShowWithKeysOnFirstRow(list));
        QTest::keyClick(list.m_listTasks, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list.findChild<QRadioButton*>());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list.m_listTasks);
        QTest::keyClick(list.m_listTasks, Qt::Key_F2);
        QVERIFY(list.EditingDialog() && list.EditingDialog()->isVisible());
    }

    // A header click sorts by its column, a second one reverses; the due column by time,
    // the interval with 不提醒 (No reminder) after the longest; what the keys do acts on the row shown.
    void headerClicksSortTheRows() {
        AddNotice("b", ComposeLocalTime({2030, 1, 2, 9, 0, 0}), 300);
        AddNotice("c", ComposeLocalTime({2029, 12, 31, 23, 0, 0}), -1);
        AddNotice("a", ComposeLocalTime({2030, 1, 10, 8, 0, 0}), 3600);
        CDialogTaskList list;
        QVERIFY(ShowWithKeysOnFirstRow(list));
        QCOMPARE(Texts(list), (QStringList{"b", "c", "a"}));  // the store's order until clicked
        QHeaderView* header = list.m_listTasks->horizontalHeader();
        const auto click = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        };
        click(1);
        QCOMPARE(Texts(list), (QStringList{"c", "b", "a"}));
        click(1);
        QCOMPARE(Texts(list), (QStringList{"a", "b", "c"}));
        click(2);
        QCOMPARE(Texts(list), (QStringList{"b", "a", "c"}));
        click(3);
        QCOMPARE(Texts(list), (QStringList{"a", "b", "c"}));
        click(3);
        QCOMPARE(Texts(list), (QStringList{"c", "b", "a"}));
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        // Space finishes the first row shown, and the next one shown is selected.
        list.m_listTasks->setFocus();
        SelectRow(list, 0);
        QTest::keyClick(list.m_listTasks, Qt::Key_Space);
        QCOMPARE(Texts(list), (QStringList{"b", "a"}));
        QCOMPARE(list.m_listTasks->selectionModel()->selectedRows().value(0).row(), 0);
        QCOMPARE(AllNotices().front().noticeContent, std::string("b"));
        QTest::keyClick(list.m_listTasks, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(list), (QStringList{"c", "b", "a"}));
    }

    // Ctrl+F narrows the rows to what is typed, in the text or the due time; Escape empties
    // the line first, and closes the list only after.
    void ctrlFNarrowsAndEscapeClears() {
        AddNotice("交周报", ComposeLocalTime({2030, 1, 2, 9, 0, 0}), 300);
        AddNotice("喝水", ComposeLocalTime({2030, 3, 4, 10, 0, 0}), 300);
        AddNotice("Call Mum", ComposeLocalTime({2030, 3, 5, 11, 0, 0}), 300);
        CDialogTaskList list;
        QVERIFY(ShowWithKeysOnFirstRow(list));
        auto* line = list.findChild<QLineEdit*>(QStringLiteral("m_editFilter"));
        QVERIFY(line && !line->isVisible());
        QTest::keyClick(list.m_listTasks, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(line->isVisible());
        QCOMPARE(QApplication::focusWidget(), line);
        QVERIFY(line->geometry().bottom() < list.height() && line->geometry().top() >= list.m_listTasks->height());
        line->insert(QStringLiteral("周"));
        QCOMPARE(Texts(list), (QStringList{"交周报"}));
        line->clear();
        line->insert(QStringLiteral("2030-03"));
        QCOMPARE(Texts(list), (QStringList{"喝水", "Call Mum"}));
        line->clear();
        QTest::keyClicks(line, QStringLiteral("mum"));
        QCOMPARE(Texts(list), (QStringList{"Call Mum"}));
        // Enter goes on to the rows left, where the keys work on them.
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), list.m_listTasks);
        QVERIFY(!list.EditingDialog());

        QTest::keyClick(list.m_listTasks, Qt::Key_Escape);
        QVERIFY(list.isVisible());
        QVERIFY(!line->isVisible() && line->text().isEmpty());
        QCOMPARE(Texts(list).size(), 3);
        QTest::keyClick(list.m_listTasks, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }

    // 不提醒 and its time gone: greyed, and said; a repeating reminder's time bears a mark.
    void aPastNeverRaisedRowIsGreyAndARepeatIsMarked() {
        const int64_t past = AddNotice("旧的", NowSeconds32() - 60, -1);
        AddNotice("将来", NowSeconds32() + 3600, -1);
        const int64_t repeating = AddNotice("每天", NowSeconds32() + 3600, 300);
        QVERIFY(SetStoredSeries(repeating, {"FREQ=DAILY", "series"}));
        CDialogTaskList list;
        list.show();
        QAbstractItemModel* model = list.m_listTasks->model();
        const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(model->data(model->index(0, column), Qt::ForegroundRole).value<QColor>(), grey);
            QVERIFY(!model->data(model->index(1, column), Qt::ForegroundRole).isValid());
        }
        QVERIFY(model->data(model->index(0, 1), Qt::ToolTipRole).toString().contains(QStringLiteral("不会再弹出")));
        QVERIFY(!model->data(model->index(0, 1), Qt::DecorationRole).isValid());
        QVERIFY(!model->data(model->index(2, 1), Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(model->data(model->index(2, 1), Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("重复：每天"));
        // The texts stay what they were.
        QCOMPARE(Cell(list, 0, 2), QStringLiteral("不提醒"));
        QCOMPARE(Cell(list, 0, 3), QStringLiteral("旧的"));
        QCOMPARE(AllNotices().front().ID, past);
    }

    void radioSwitchesTheRunAtLoginEntry() {
        // Holds because init removed the entry. The new list reads that state and must show the
        // button off.
        QVERIFY(!HasStartupShortcut());
        CDialogTaskList list;
        list.show();
        auto* radio = list.findChild<QRadioButton*>();
        QVERIFY(!radio->isChecked());
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(radio->isChecked());
        QVERIFY(HasStartupShortcut());
        // In a group, a checked radio button stays on when it is clicked again. This one has to go
        // off and take the entry with it.
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(!radio->isChecked());
        QVERIFY(!HasStartupShortcut());
    }
};

// Supplies a main() that creates the application object the windows need and runs the class. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TaskListTest)
#include "task_list_test.moc"
