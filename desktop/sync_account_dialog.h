// SPDX-License-Identifier: MIT
// The tray's "同步设置…": the calendar server's address, the user, the password (kept in
// the desktop's secret service, never in the store), the calendar (empty: the usual
// choice), a certificate nobody vouches for that the user trusts explicitly, a test, and
// saving. Both wait for the server, so they run beside the interface and answer here; the
// dialog can be closed meanwhile.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct SyncAccountForm {
    QString url;
    QString user;
    QString password;
    QString calendar;
    QString certificate;  // the SHA-256 (hex) of a certificate the user trusts; empty: none
};

// How a test or a save went.
struct SyncAccountAnswer {
    bool ok = false;
    QString line;
    QString untrustedSha256;  // the server's certificate, which nobody vouches for: offered to trust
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

    Action m_test;
    Action m_save;
    QLineEdit* m_url;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_calendar;
    QCheckBox* m_trust;
    QLabel* m_fingerprint;
    QString m_certificate;
    QLabel* m_status;
    QPushButton* m_testButton;
    QPushButton* m_saveButton;
};
