// SPDX-License-Identifier: MIT
#include "reminders/task_list_filter.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "access/control_text.h"
#include "reminders/task_sort_filter.h"

TaskListFilter::TaskListFilter(QDialog* list, QTableView* table, TaskSortFilter* rows)
    : QObject(list), m_list(list), m_table(table), m_rows(rows), m_line(new QLineEdit(list)) {
    m_line->setObjectName(QStringLiteral("m_editFilter"));
    m_line->setPlaceholderText(tr("筛选：提醒内容或时间"));
    DescribeControl(*m_line, tr("筛选提醒"), tr("只列出内容或下次提醒时间里有这些字的提醒；Esc 清除"));
    m_line->hide();
    connect(m_line, &QLineEdit::textChanged, m_rows, &TaskSortFilter::SetFilterText);

    auto* find = new QAction(tr("筛选"), list);
    find->setObjectName(QStringLiteral("actionFilter"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    list->addAction(find);
    connect(find, &QAction::triggered, this, &TaskListFilter::Show);
    // Escape reaches the dialog when no control takes it: the line first, then the list.
    list->installEventFilter(this);
    m_line->installEventFilter(this);
}

void TaskListFilter::Show() {
    m_line->show();
    m_line->raise();
    m_line->setFocus(Qt::ShortcutFocusReason);
    m_line->selectAll();
}

bool TaskListFilter::Close() {
    if (m_line->isHidden()) return false;
    m_line->clear();
    m_line->hide();
    m_table->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TaskListFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == m_list || watched == m_line)) {
        return Close();
    }
    // Enter in the line goes on to the rows it left, to choose one.
    if (watched == m_line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            m_table->setFocus(Qt::OtherFocusReason);
            if (!m_table->currentIndex().isValid() && m_rows->rowCount() > 0) m_table->selectRow(0);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
