// SPDX-License-Identifier: MIT
// The tray's "同步设置…" (Sync settings…): the calendar server's address, the user, the password (kept in
// the desktop's secret service, never in the store), the calendar (empty: the usual
// choice), a certificate nobody vouches for that the user trusts explicitly, a test, and
// saving. Both wait for the server, so they run beside the interface and answer here; the
// dialog can be closed meanwhile.
#pragma once

#include <functional>
#include <optional>

#include <QList>

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// An event calendar of the account, whose events' alarms pop up here when followed.
struct SyncEventCalendar {
    QString name;
    QString url;
    bool followed = false;
    bool operator==(const SyncEventCalendar&) const = default;
};

struct SyncAccountForm {
    QString url;
    QString user;
    QString password;
    QString calendar;
    QString certificate;              // the SHA-256 (hex) of a certificate the user trusts; empty: none
    QList<SyncEventCalendar> events;  // as the boxes are ticked
};

// How a test or a save went.
struct SyncAccountAnswer {
    bool ok = false;
    QString line;
    QString untrustedSha256;  // the server's certificate, which nobody vouches for: offered to trust
    std::optional<QList<SyncEventCalendar>> events;  // a test found the account's event calendars
};

class SyncAccountDialog : public QDialog {
    Q_OBJECT

public:
    // Called on the interface thread once an action is done.
    using Answer = std::function<void(const SyncAccountAnswer& answer)>;
    using Action = std::function<void(const SyncAccountForm& form, Answer answer)>;

    // `current` fills the fields (its password is left empty; a certificate it trusts is
    // shown trusted).
    SyncAccountDialog(const SyncAccountForm& current, Action test, Action save, QWidget* parent = nullptr);

    SyncAccountForm Form() const;
    QString Status() const;

    // What the buttons do.
    void Test();
    void Save();

private:
    void Run(const Action& action, bool closeWhenDone);
    void SetBusy(bool busy);
    // Offers the certificate `sha256` (hex) to be trusted, ticked or not.
    void OfferCertificate(const QString& sha256, bool trusted);
    // One box per event calendar, ticked where followed (or ticked before by the user).
    void ShowEventCalendars(const QList<SyncEventCalendar>& calendars);
    void ChainTabOrder();

    Action m_test;
    Action m_save;
    QLineEdit* m_url;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_calendar;
    QCheckBox* m_trust;
    QLabel* m_fingerprint;
    QString m_certificate;
    QGroupBox* m_events;
    QList<QCheckBox*> m_eventBoxes;
    QList<SyncEventCalendar> m_eventCalendars;
    QLabel* m_status;
    QPushButton* m_testButton;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
};
