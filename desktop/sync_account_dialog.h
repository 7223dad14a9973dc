// SPDX-License-Identifier: MIT
// The tray's "同步设置…": the calendar server's address, the user, the password (kept in
// the desktop's secret service, never in the store), the calendar (empty: the usual
// choice), a test, and saving. Both wait for the server, so they run beside the
// interface and answer here; the dialog can be closed meanwhile.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

struct SyncAccountForm {
    QString url;
    QString user;
    QString password;
    QString calendar;
};

class SyncAccountDialog : public QDialog {
    Q_OBJECT

public:
    // Called on the interface thread once an action is done: whether it worked, and one line.
    using Answer = std::function<void(bool ok, const QString& line)>;
    using Action = std::function<void(const SyncAccountForm& form, Answer answer)>;

    // `current` fills the fields (its password is left empty).
    SyncAccountDialog(const SyncAccountForm& current, Action test, Action save, QWidget* parent = nullptr);

    SyncAccountForm Form() const;
    QString Status() const;

    // What the buttons do.
    void Test();
    void Save();

private:
    void Run(const Action& action, bool closeWhenDone);
    void SetBusy(bool busy);

    Action m_test;
    Action m_save;
    QLineEdit* m_url;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_calendar;
    QLabel* m_status;
    QPushButton* m_testButton;
    QPushButton* m_saveButton;
};
