// SPDX-License-Identifier: MIT
// The reminder dialog: a new reminder (state 0) or an existing one (any other state).
//
// Callers set m_nState, m_sContent, m_nInterval and m_nNoticeTime after construction and
// before showing it, and read them back after finished(): m_nState 0 after "完成任务" (Done),
// 2 after "继续执行" (also Escape and the close box), unchanged otherwise. In state 0,
// "提交" (Submit) stores the new reminder itself.
//
// The dialog holds g_lockNotice from construction to destruction, unless it is shown for a
// scheduler pass, which holds the lock on its behalf. On the user-interface thread construct
// one only while that thread holds the lock already (OpenNewNoticeDialog, the task list), so
// construction never waits for the scheduler.
//
// It is not application-modal: show() it and read the answer when finished() comes.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>
#include <QString>

#include "data/notice_time.h"

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

enum class NoticeLockMode {
    Hold,             // the dialog takes g_lockNotice itself
    HeldByScheduler,  // a scheduler pass holds it on the dialog's behalf
};

class CDlgNotice : public QDialog {
    Q_OBJECT

public:
    explicit CDlgNotice(NoticeLockMode lockMode = NoticeLockMode::Hold, QWidget* parent = nullptr);
    ~CDlgNotice() override;

    // Ends the dialog without any action: nothing is stored and m_nState stays.
    void Discard();
    // "继续执行" with the pickers moved to `dueTime`: the answer the notification's
    // "later" actions give.
    void ContinueUntil(int32_t dueTime);
    bool IsSchedulerPopup() const { return m_lockMode == NoticeLockMode::HeldByScheduler; }

    QString m_strContent;  // exchanged with the text edit
    QComboBox* m_cbInterval = nullptr;
    int32_t m_nNoticeTime = 0;             // in: the time to show (0 = now); out: the composed or next due time
    int32_t m_nInterval = 0;               // in: the interval to preselect; out: the interval chosen
    int32_t m_nState = 0;                  // in: 0 new reminder, else existing; out: see above
    std::string m_sContent;                // in: the text to show; out: the edited text
    QPushButton* m_btnFinish = nullptr;    // "完成任务"
    QPushButton* m_btnContinue = nullptr;  // "继续执行"
    QPushButton* m_btnSubmit = nullptr;    // "提交"
    QDateEdit* m_dtDate = nullptr;
    QTimeEdit* m_dtTime = nullptr;
    int32_t m_nInitialTime = 0;  // m_nNoticeTime as given, before the dialog was shown

public slots:
    void OnSubmit();
    void OnContinue();
    void OnFinish();

protected:
    void setVisible(bool visible) override;
    // Escape and the close box.
    void reject() override;
    // Enter outside the text edit and the buttons: "提交" for a new reminder, else "完成任务".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildTemplate();
    void OnInitDialog();
    void UpdateData(bool bSaveAndValidate);
    LocalDateTime PickedTime() const;
    // Whether the pickers still show the date and time put into them.
    bool PickersUntouched() const;
    void ComposeNoticeTime();
    int32_t IntervalFromCombo() const;
    void SelectIntervalFor(int32_t interval);

    QPlainTextEdit* m_editContent = nullptr;
    int32_t m_shownTime = 0;       // the moment the pickers were set from
    LocalDateTime m_shownPickers;  // and what they were set to
    NoticeLockMode m_lockMode;
    bool m_bInitialized = false;
    bool m_bNew = false;  // shown as a new reminder (state 0 when it opened)
};
