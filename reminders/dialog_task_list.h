// SPDX-License-Identifier: MIT
// The task list: every pending reminder in a table, edited or deleted through a context
// menu ("编辑" (Edit), "删除" (Delete)) or the keyboard (task_list_keys.h), and a radio button for the
// run-at-login entry. A reminder finished or deleted here comes back with "撤销" (Ctrl+Z)
// while the list is open. A header click sorts the rows, Ctrl+F narrows them
// (task_sort_filter.h, task_list_filter.h); every row number here is the table model's,
// and only the table's selection speaks of rows as shown.
//
// It holds g_lockNotice from construction to destruction; on the user-interface thread
// construct one only while that thread holds the lock already (OpenTaskList), so
// construction never waits for the scheduler. Not application-modal: show() it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "data/notice.h"
#include "data/notice_store.h"
#include "reminders/dlg_notice.h"
#include "reminders/task_list_undo.h"

class NoticeTableModel;
class TaskListFilter;
class TaskSortFilter;
class QMenu;
class QPoint;
class RunAtLoginButton;
class QRadioButton;
class QTableView;

class CDialogTaskList : public QDialog {
    Q_OBJECT

public:
    explicit CDialogTaskList(QWidget* parent = nullptr);
    ~CDialogTaskList() override;

    // Ends the list without storing anything, the reminder dialog it opened included.
    void Discard();
    // The pending reminders as listed, in the table's order.
    const std::vector<sNotice>& Notices() const;
    // The reminder dialog of a running "编辑", or null.
    CDlgNotice* EditingDialog() const { return m_pEditing; }

    QTableView* m_listTasks = nullptr;

public slots:
    void OnListRClick(const QPoint& position);
    void OnEdit();
    void OnDelete();
    void OnStartup();
    // Delete: "删除" once the user has said yes.
    void OnDeletePressed();
    // Space: the selected reminder is finished as a due reminder's "完成任务" (Done) finishes it (a
    // repeating one moves on to its next occurrence).
    void OnFinishSelected();
    // "撤销": the latest reminder finished or deleted here is back.
    void OnUndo();
    // "重复提醒…" (Repeat…): the selected reminder's repeat in the repeat window, or a new repeating
    // reminder when no row is selected.
    void OnRepeat();

protected:
    void setVisible(bool visible) override;
    void done(int result) override;

private:
    void BuildTemplate();
    void OnInitDialog();
    // The table model's row of the first selected row as shown, or -1.
    int FirstSelectedRow() const;
    // Where the table model's `row` is shown now (sorted and filtered), or -1.
    int ShownRow(int row) const;
    void ApplyEditAnswer(int64_t id, const CDlgNotice& dialog);
    // Deletes the reminder in `row` where it is still as listed; true when it went, with the
    // row and an undo step.
    bool DeleteFromStore(int row);
    // After a row went by a key: the next one shown is selected, so the keys go on working.
    // `shown` is where the row was shown (ShownRow before the change).
    void SelectRowNear(int shown);
    // Runs a write of the reminder in `row` under g_lockNotice. A refused one is reported; so
    // is one that found the reminder changed elsewhere, and the row then shows it as it is now.
    NoticeStore::Written WriteToStore(int row, const std::function<NoticeStore::Written()>& write);

    NoticeTableModel* m_model = nullptr;
    TaskSortFilter* m_shown = nullptr;  // m_model as the table shows it
    TaskListFilter* m_filter = nullptr;
    RunAtLoginButton* m_radioStartup = nullptr;  // "开机启动" (Start at login)
    QMenu* m_menu = nullptr;
    QPointer<CDlgNotice> m_pEditing;  // the reminder dialog of a running "编辑"
    TaskListUndo m_undo;
    bool m_bInitialized = false;
    bool m_bDiscarding = false;
};
