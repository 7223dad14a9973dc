// SPDX-License-Identifier: MIT
// The task list's filter line: Ctrl+F shows it under the table with the keyboard in it, and
// the rows narrow to what it holds as one types (task_sort_filter.h); Escape, while it is
// shown, empties and hides it and gives the keyboard back to the table, where a second
// Escape closes the list as before. Hidden, the list looks as it always has.
#pragma once

#include <QObject>

class QDialog;
class QLineEdit;
class QTableView;
class TaskSortFilter;

class TaskListFilter : public QObject {
    Q_OBJECT

public:
    // Made for `list`, which owns it; `table` shows `rows`.
    TaskListFilter(QDialog* list, QTableView* table, TaskSortFilter* rows);

    QLineEdit* Line() const { return m_line; }
    void Show();
    // Empties and hides the line; false when it was not shown.
    bool Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_list;
    QTableView* m_table;
    TaskSortFilter* m_rows;
    QLineEdit* m_line;
};
