// SPDX-License-Identifier: MIT
#include "reminders/dialog_task_list.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>

#include "access/control_text.h"
#include "desktop/front_window.h"
#include "reminders/dialog_template.h"
#include "reminders/dlg_notice.h"
#include "reminders/notice_table_model.h"
#include "reminders/notice_reply.h"
#include "reminders/reminder_messages.h"
#include "reminders/repeat_store.h"
#include "reminders/repeat_text.h"
#include "reminders/repeat_window.h"
#include "reminders/run_at_login_button.h"
#include "reminders/stored_text.h"
#include "reminders/task_list_filter.h"
#include "reminders/task_list_keys.h"
#include "reminders/task_columns.h"
#include "reminders/task_sort_filter.h"
#include "reminders/process_objects.h"

// The hold taken here lasts until the destructor. OnInitDialog, WriteToStore and the reminder
// dialog opened by OnEdit lock g_lockNotice again on the same thread meanwhile, so the lock has to
// stay re-entrant.
CDialogTaskList::CDialogTaskList(QWidget* parent) : QDialog(parent) {
    g_bStayVisible = 1;
    g_lockNotice.Lock();
    BuildTemplate();
}

CDialogTaskList::~CDialogTaskList() {
    // Destroyed without Discard: its reminder dialog goes too, unanswered.
    delete m_pEditing.data();
    // Pairs with Lock() in the constructor. A reminder dialog deleted just above has already given
    // back the hold it took for itself.
    g_lockNotice.Unlock();
    g_bStayVisible = 0;
}

void CDialogTaskList::BuildTemplate() {
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(308, 138));

    m_model = new NoticeTableModel(this);
    m_listTasks = new QTableView(this);
    m_listTasks->setObjectName(QStringLiteral("m_listTasks"));
    m_listTasks->setGeometry(du.Rect(7, 7, 194, 60));
    m_shown = new TaskSortFilter(m_model, this);
    m_listTasks->setModel(m_shown);
    m_listTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listTasks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listTasks->setShowGrid(false);
    m_listTasks->setWordWrap(false);
    m_listTasks->setContextMenuPolicy(Qt::CustomContextMenu);
    // Fixed row heights: no row is measured, however many there are.
    QHeaderView* rows = m_listTasks->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_listTasks->fontMetrics().height() + 4);
    QHeaderView* columns = m_listTasks->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    // In the store's order until a header is clicked.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    m_listTasks->setSortingEnabled(true);

    m_radioStartup = new RunAtLoginButton(tr("开机启动"), this);
    m_radioStartup->setObjectName(QStringLiteral("m_radioStartup"));
    m_radioStartup->setGeometry(du.Rect(225, 91, 51, 17));

    m_menu = new QMenu(tr("菜单"), this);
    m_menu->setObjectName(QStringLiteral("m_menuTask"));
    QAction* edit = m_menu->addAction(tr("编辑"));
    edit->setObjectName(QStringLiteral("actionEdit"));
    QAction* remove = m_menu->addAction(tr("删除"));
    remove->setObjectName(QStringLiteral("actionDelete"));
    // After the two entries the menu always had.
    m_menu->addSeparator();
    QAction* repeat = m_menu->addAction(tr("重复提醒…"));
    repeat->setObjectName(QStringLiteral("actionRepeat"));

    m_filter = new TaskListFilter(this, m_listTasks, m_shown);

    m_listTasks->setAccessibleName(tr("任务列表"));
    DescribeControl(*m_radioStartup, tr("开机启动"), tr("登录桌面时自动启动 TavroHelper"));

    connect(m_listTasks, &QWidget::customContextMenuRequested, this, &CDialogTaskList::OnListRClick);
    // Queued, so "编辑" (Edit) waits for its answer from the event loop, not inside the menu.
    connect(edit, &QAction::triggered, this, &CDialogTaskList::OnEdit, Qt::QueuedConnection);
    connect(remove, &QAction::triggered, this, &CDialogTaskList::OnDelete, Qt::QueuedConnection);
    connect(repeat, &QAction::triggered, this, &CDialogTaskList::OnRepeat, Qt::QueuedConnection);
    connect(m_radioStartup, &QAbstractButton::clicked, this, &CDialogTaskList::OnStartup);

    auto* keys = new TaskListKeys(m_listTasks);
    connect(keys, &TaskListKeys::editPressed, this, &CDialogTaskList::OnEdit);
    connect(keys, &TaskListKeys::deletePressed, this, &CDialogTaskList::OnDeletePressed);
    connect(keys, &TaskListKeys::finishPressed, this, &CDialogTaskList::OnFinishSelected);
    // Not in the menu, which stays as it was: a shortcut of the whole list.
    auto* undo = new QAction(tr("撤销"), this);
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undo);
    connect(undo, &QAction::triggered, this, &CDialogTaskList::OnUndo);
}

// The first show fills and sizes the dialog before the base class makes it visible, so it appears
// with its rows in place. Hiding it and showing it again keeps the table as it is.
void CDialogTaskList::setVisible(bool visible) {
    if (visible && !m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDialogTaskList::OnInitDialog() {
    m_radioStartup->ShowEntryState();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const int sw = screenSize.width();
    const int sh = screenSize.height();

    {
        CLockScope scope(&g_lockNotice);
        g_noticeStore.FollowMovedFile();
        m_model->SetNotices(g_noticeStore.Query(-1, 0));
        std::map<int64_t, QString> repeats;
        for (const auto& [id, series] : ReadRepeatSeries()) repeats[id] = RepeatDescription(series.rule);
        m_model->SetRepeatTexts(std::move(repeats));
    }

    setWindowTitle(tr("任务列表"));
    const int w = sw - 200;
    const int h = sh - 400;
    move((sw - w) / 2, (sh - h) / 2);
    setFixedSize(w, h);
    m_radioStartup->setGeometry(w - 100, h - 80, 100, 50);
    m_listTasks->setGeometry(0, 0, w, h - 50);
    // Under the table, clear of 开机启动 (Start at login).
    const int line = m_filter->Line()->sizeHint().height();
    m_filter->Line()->setGeometry(8, h - 50 + (50 - line) / 2, std::max(0, w - 100 - 24), line);

    for (int column = 0; column < kTaskColumnCount; ++column) {
        m_listTasks->setColumnWidth(column, TaskColumnWidth(column));
    }
}

const std::vector<sNotice>& CDialogTaskList::Notices() const { return m_model->Notices(); }

// popup() wants global coordinates, which the signal's point is not, hence the cursor position.
// The menu opens without a selected row too; OnEdit and OnDelete then do nothing.
void CDialogTaskList::OnListRClick(const QPoint&) { m_menu->popup(QCursor::pos()); }

int CDialogTaskList::FirstSelectedRow() const {
    const QModelIndexList selected = m_listTasks->selectionModel()->selectedRows();
    if (selected.isEmpty()) return -1;
    const auto first = std::min_element(selected.begin(), selected.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return m_shown->mapToSource(*first).row();
}

int CDialogTaskList::ShownRow(int row) const {
    if (row < 0) return -1;
    return m_shown->mapFromSource(m_model->index(row, 0)).row();
}

void CDialogTaskList::OnEdit() {
    const int sel = FirstSelectedRow();
    if (sel < 0) return;
    // One reminder dialog per list.
    if (m_pEditing) {
        m_pEditing->raise();
        m_pEditing->activateWindow();
        return;
    }
    const sNotice& notice = m_model->NoticeAt(sel);
    // The ID is kept for the answer, not the row number or the reference: both may stop fitting
    // this reminder once the table changes while the dialog is open.
    const int64_t id = notice.ID;

    auto* dialog = new CDlgNotice;
    // Any state but 0 opens the dialog for an existing reminder. Its answers are 0 and 2, so a 1
    // found afterwards means it was discarded, and ApplyEditAnswer then changes nothing.
    dialog->m_nState = 1;
    dialog->m_sContent = notice.noticeContent;
    dialog->m_nInterval = notice.noticeInterval;
    dialog->m_nNoticeTime = notice.noticeTime;
    m_pEditing = dialog;
    // The answer is stored when it is given, whatever else is open meanwhile.
    connect(
        dialog, &QDialog::finished, this,
        [this, dialog, id] {
            // Cleared first, so that done() and OnEdit no longer see a dialog that has been
            // answered. deleteLater() merely schedules the deletion, which leaves the dialog
            // readable for ApplyEditAnswer.
            m_pEditing = nullptr;
            dialog->deleteLater();
            ApplyEditAnswer(id, *dialog);
        },
        Qt::SingleShotConnection);
    // Opened from a window that stays above the cloud: it must stack above that window.
    BringToFront(dialog);
}

void CDialogTaskList::ApplyEditAnswer(int64_t id, const CDlgNotice& dialog) {
    // The row is found again by its reminder's ID: "删除" (Delete) may have changed the table meanwhile.
    const int row = m_model->RowOfId(id);
    if (row < 0) return;
    if (ReplyOf(dialog.m_nState) == NoticeReply::Finish) {
        DeleteFromStore(row);
    } else if (ReplyOf(dialog.m_nState) == NoticeReply::Continue) {
        sNotice notice = m_model->NoticeAt(row);
        notice.noticeContent = dialog.m_sContent;
        notice.noticeInterval = dialog.m_nInterval;
        notice.noticeTime = dialog.m_nNoticeTime;
        const NoticeStore::Written written =
            WriteToStore(row, [&] {
                return g_noticeStore.UpdateIfUnchanged(m_model->NoticeAt(row), notice, WritePath::Dialog);
            });
        if (written == NoticeStore::Written::Stored) m_model->ReplaceRow(row, notice);
    }
}

void CDialogTaskList::OnDelete() {
    const int sel = FirstSelectedRow();
    if (sel < 0) return;
    DeleteFromStore(sel);
}

bool CDialogTaskList::DeleteFromStore(int row) {
    const sNotice listed = m_model->NoticeAt(row);
    const NoticeStore::Written written = WriteToStore(row, [&] { return g_noticeStore.DeleteIfUnchanged(listed, WritePath::TaskList); });
    if (written != NoticeStore::Written::Stored) return false;
    m_undo.Record(TaskListUndo::Kind::Deleted, listed);
    m_model->RemoveRow(row);
    return true;
}

NoticeStore::Written CDialogTaskList::WriteToStore(int row, const std::function<NoticeStore::Written()>& write) {
    NoticeStore::Written written;
    std::optional<sNotice> now;
    {
        CLockScope scope(&g_lockNotice);
        written = write();
        if (written == NoticeStore::Written::ChangedElsewhere && !g_noticeStore.Find(m_model->NoticeAt(row).ID, now)) {
            now = m_model->NoticeAt(row);
        }
    }
    // The table shows what the store holds: a refused change is said, not shown, and a
    // reminder another program changed since the list was filled is shown as it is now.
    if (written == NoticeStore::Written::Failed) ShowStoreRefused(this);
    if (written == NoticeStore::Written::ChangedElsewhere) {
        if (now && now->isOver == 0) {
            m_model->ReplaceRow(row, *now);
        } else {
            m_model->RemoveRow(row);
        }
        ShowChangedElsewhere(this);
    }
    return written;
}

void CDialogTaskList::OnStartup() { m_radioStartup->SwitchEntry(); }

// The flag is set before done(), which would otherwise keep the list open for an unanswered
// reminder. A list that is not visible has nothing to end.
void CDialogTaskList::Discard() {
    if (!isVisible()) return;
    m_bDiscarding = true;
    done(QDialog::Rejected);
}

// Escape and the close box arrive here as well, through QDialog::reject(). Returning without the
// base call leaves the list open.
void CDialogTaskList::done(int result) {
    if (m_pEditing) {
        if (!m_bDiscarding) {
            // Closed by the user while a reminder awaits its answer here: that answer first.
            m_pEditing->raise();
            m_pEditing->activateWindow();
            return;
        }
        // Emits the reminder dialog's finished(), so the handler from OnEdit runs within this
        // call: it clears m_pEditing and, with the state still 1, stores nothing.
        m_pEditing->Discard();
    }
    QDialog::done(result);
}

void CDialogTaskList::OnDeletePressed() {
    const int sel = FirstSelectedRow();
    if (sel < 0) return;
    const sNotice& notice = m_model->NoticeAt(sel);
    // Asked by the reminder's ID: the row is found again once the answer comes.
    AskReminderQuestion(this, tr("删除这条提醒？\n%1").arg(FromStoredText(notice.noticeContent)),
                        [this, id = notice.ID] {
                            const int row = m_model->RowOfId(id);
                            const int shown = ShownRow(row);
                            if (row < 0 || !DeleteFromStore(row)) return;
                            SelectRowNear(shown);
                        });
}

void CDialogTaskList::OnFinishSelected() {
    const int sel = FirstSelectedRow();
    if (sel < 0) return;
    const sNotice listed = m_model->NoticeAt(sel);
    sNotice finished = listed;
    const NoticeStore::Written written = WriteToStore(sel, [&] {
        g_noticeStore.Finish(finished, NowSeconds32());
        return g_noticeStore.UpdateIfUnchanged(listed, finished, WritePath::TaskList);
    });
    if (written != NoticeStore::Written::Stored) return;
    m_undo.Record(TaskListUndo::Kind::Finished, listed, finished);
    // A repeating reminder moves on to its next occurrence and stays listed.
    if (finished.isOver == 0) {
        m_model->ReplaceRow(sel, finished);
        return;
    }
    const int shown = ShownRow(sel);
    m_model->RemoveRow(sel);
    SelectRowNear(shown);
}

void CDialogTaskList::OnUndo() {
    const std::optional<TaskListUndo::Step> step = m_undo.Take();
    if (!step) return;
    sNotice stored;
    NoticeStore::Written written;
    {
        CLockScope scope(&g_lockNotice);
        written = UndoInStore(g_noticeStore, *step, stored);
    }
    if (written == NoticeStore::Written::Failed) {
        ShowStoreRefused(this);
        m_undo.Record(*step);  // kept for another try
        return;
    }
    if (written == NoticeStore::Written::ChangedElsewhere) {
        ShowChangedElsewhere(this);
        return;
    }
    // One row per reminder, as the store holds it: a repeating one finished here is still
    // listed at its next occurrence.
    const int row = m_model->RowOfId(stored.ID);
    if (row >= 0) {
        m_model->ReplaceRow(row, stored);
        SelectRowNear(ShownRow(row));
        return;
    }
    SelectRowNear(ShownRow(m_model->RestoreRow(stored)));
}

void CDialogTaskList::SelectRowNear(int shown) {
    const int rows = m_shown->rowCount();
    // Gone from sight (the filter hides it): nothing to go on from.
    if (rows == 0 || shown < 0) return;
    const int near = std::min(shown, rows - 1);
    m_listTasks->selectRow(near);
    m_listTasks->setCurrentIndex(m_shown->index(near, 0));
}

void CDialogTaskList::OnRepeat() {
    const int sel = FirstSelectedRow();
    std::optional<sNotice> notice;
    std::optional<RepeatChoice> repeat;
    if (sel >= 0) {
        notice = m_model->NoticeAt(sel);
        const std::map<int64_t, RepeatSeries> all = ReadRepeatSeries();
        if (const auto found = all.find(notice->ID); found != all.end()) {
            repeat = ChoiceOfRule(found->second.rule);
            // Kept as it is rather than changed into something else.
            if (!repeat) {
                ShowReminderMessage(
                    this,
                    tr("这条提醒的重复规则只能用 tavro 修改：%1").arg(QString::fromStdString(found->second.rule)));
                return;
            }
        }
    }
    // This thread holds the store lock (the list does), so the window opens at once.
    auto* window = new RepeatWindow(notice, repeat);
    connect(
        window, &QDialog::finished, this,
        [this, window](int result) {
            if (result != QDialog::Accepted) return;
            const sNotice& stored = window->Stored();
            m_model->SetRepeatText(stored.ID, RepeatDescription(window->StoredSeries().rule));
            const int row = m_model->RowOfId(stored.ID);
            if (row >= 0) {
                m_model->ReplaceRow(row, stored);
            } else {
                SelectRowNear(ShownRow(m_model->RestoreRow(stored)));
            }
        },
        Qt::SingleShotConnection);
    connect(window, &QDialog::finished, window, &QObject::deleteLater);
    BringToFront(window);
}
