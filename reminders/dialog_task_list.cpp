// SPDX-License-Identifier: MIT
#include "reminders/dialog_task_list.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QTableView>

#include "access/control_text.h"
#include "desktop/front_window.h"
#include "reminders/dialog_template.h"
#include "reminders/dlg_notice.h"
#include "reminders/notice_table_model.h"
#include "reminders/reminder_messages.h"
#include "reminders/run_at_login_button.h"
#include "reminders/task_columns.h"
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

// Creates the controls and connects them. The title, the dialog size and the control positions set
// here are provisional: OnInitDialog replaces them from the screen size on the first show.
void CDialogTaskList::BuildTemplate() {
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(DialogFont());
    // Must follow setFont: the units are measured from font(), so an earlier measurement would
    // scale the layout by the wrong font.
    const DialogUnits du(font());
    setFixedSize(du.Size(308, 138));

    m_model = new NoticeTableModel(this);
    m_listTasks = new QTableView(this);
    m_listTasks->setObjectName(QStringLiteral("m_listTasks"));
    m_listTasks->setGeometry(du.Rect(7, 7, 194, 60));
    m_listTasks->setModel(m_model);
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

    m_radioStartup = new RunAtLoginButton(tr("开机启动"), this);
    m_radioStartup->setObjectName(QStringLiteral("m_radioStartup"));
    m_radioStartup->setGeometry(du.Rect(225, 91, 51, 17));

    m_menu = new QMenu(tr("菜单"), this);
    m_menu->setObjectName(QStringLiteral("m_menuTask"));
    QAction* edit = m_menu->addAction(tr("编辑"));
    edit->setObjectName(QStringLiteral("actionEdit"));
    QAction* remove = m_menu->addAction(tr("删除"));
    remove->setObjectName(QStringLiteral("actionDelete"));

    m_listTasks->setAccessibleName(tr("任务列表"));
    DescribeControl(*m_radioStartup, tr("开机启动"), tr("登录桌面时自动启动 TavroHelper"));

    connect(m_listTasks, &QWidget::customContextMenuRequested, this, &CDialogTaskList::OnListRClick);
    // Queued, so "编辑" waits for its answer from the event loop, not inside the menu.
    connect(edit, &QAction::triggered, this, &CDialogTaskList::OnEdit, Qt::QueuedConnection);
    connect(remove, &QAction::triggered, this, &CDialogTaskList::OnDelete, Qt::QueuedConnection);
    connect(m_radioStartup, &QAbstractButton::clicked, this, &CDialogTaskList::OnStartup);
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
        // The rows are read from the store here and not again; afterwards RemoveRow and ReplaceRow
        // repeat in the table what the store has accepted.
        CLockScope scope(&g_lockNotice);
        m_model->SetNotices(g_noticeStore.Query(-1, 0));
    }

    setWindowTitle(tr("任务列表"));
    // The margins are fixed and the dialog takes the rest: on a 1920 x 1080 screen w = 1720 and h
    // = 680, placed at (100, 200).
    const int w = sw - 200;
    const int h = sh - 400;
    move((sw - w) / 2, (sh - h) / 2);
    setFixedSize(w, h);
    // With w = 1720 and h = 680 the button covers y 600 to 650 while the table reaches down to
    // 630. The button shows where they overlap because BuildTemplate creates it after the table,
    // which stacks it above.
    m_radioStartup->setGeometry(w - 100, h - 80, 100, 50);
    m_listTasks->setGeometry(0, 0, w, h - 50);

    for (int column = 0; column < kTaskColumnCount; ++column) {
        m_listTasks->setColumnWidth(column, TaskColumnWidth(column));
    }
}

const std::vector<sNotice>& CDialogTaskList::Notices() const { return m_model->Notices(); }

// popup() wants global coordinates, which the signal's point is not, hence the cursor position.
// The menu opens without a selected row too; OnEdit and OnDelete then do nothing.
void CDialogTaskList::OnListRClick(const QPoint&) { m_menu->popup(QCursor::pos()); }

// Topmost selected row, or -1 without a selection. selectedRows() promises no order, so the
// minimum is searched: with rows 5, 2 and 7 selected the result is 2, and an edit or a delete
// touches that row alone.
int CDialogTaskList::FirstSelectedRow() const {
    const QModelIndexList selected = m_listTasks->selectionModel()->selectedRows();
    if (selected.isEmpty()) return -1;
    const auto first = std::min_element(selected.begin(), selected.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return first->row();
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
    // The row is found again by its reminder's ID: "删除" may have changed the table meanwhile.
    const int row = m_model->RowOfId(id);
    if (row < 0) return;
    // A copy, so the table row keeps its old values if the store refuses the change. Fields the
    // dialog does not edit, the ID among them, go back to the store unchanged.
    sNotice notice = m_model->NoticeAt(row);
    if (dialog.m_nState == 0) {
        if (DeleteFromStore(notice)) m_model->RemoveRow(row);
    } else if (dialog.m_nState == 2) {
        notice.noticeContent = dialog.m_sContent;
        notice.noticeInterval = dialog.m_nInterval;
        notice.noticeTime = dialog.m_nNoticeTime;
        if (WriteToStore([&notice] { return g_noticeStore.Update(notice); })) m_model->ReplaceRow(row, notice);
    }
}

// May delete the very reminder being edited. Its dialog stays open, and its answer is dropped
// later because ApplyEditAnswer no longer finds the ID.
void CDialogTaskList::OnDelete() {
    const int sel = FirstSelectedRow();
    if (sel < 0) return;
    if (DeleteFromStore(m_model->NoticeAt(sel))) m_model->RemoveRow(sel);
}

bool CDialogTaskList::DeleteFromStore(const sNotice& notice) {
    return WriteToStore([&notice] { return g_noticeStore.Delete(notice); });
}

bool CDialogTaskList::WriteToStore(const std::function<bool()>& write) {
    bool stored = false;
    {
        // This nested hold ends before the message is shown; the list's own hold from the
        // constructor goes on.
        CLockScope scope(&g_lockNotice);
        stored = write();
    }
    // The table shows what the store holds: a refused change is said, not shown.
    if (!stored) ShowStoreRefused(this);
    return stored;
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
