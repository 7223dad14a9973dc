// SPDX-License-Identifier: MIT
// The task list: every pending reminder in a table, edited or deleted through a context
// menu ("编辑", "删除"), and a radio button for the run-at-login entry.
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
#include "reminders/dlg_notice.h"

class NoticeTableModel;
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

protected:
    void setVisible(bool visible) override;
    void done(int result) override;

private:
    void BuildTemplate();
    void OnInitDialog();
    int FirstSelectedRow() const;
    void ApplyEditAnswer(int64_t id, const CDlgNotice& dialog);
    bool DeleteFromStore(const sNotice& notice);
    // Runs a store write under g_lockNotice; a refused one is reported. True when stored.
    bool WriteToStore(const std::function<bool()>& write);

    NoticeTableModel* m_model = nullptr;
    RunAtLoginButton* m_radioStartup = nullptr;  // "开机启动"
    QMenu* m_menu = nullptr;
    QPointer<CDlgNotice> m_pEditing;  // the reminder dialog of a running "编辑"
    bool m_bInitialized = false;
    bool m_bDiscarding = false;
};
