// SPDX-License-Identifier: MIT
// The task list from the keyboard: Enter or F2 edits the selected reminder (as "编辑" (Edit)),
// Delete deletes it after asking, Space finishes it. The keys go to the table; the other
// keys keep their usual meaning there.
#pragma once

#include <QObject>

class QAbstractItemView;

class TaskListKeys : public QObject {
    Q_OBJECT

public:
    // Watches the keys of `view`, which owns the watcher.
    explicit TaskListKeys(QAbstractItemView* view);

signals:
    void editPressed();
    void deletePressed();
    void finishPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
