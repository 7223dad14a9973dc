// SPDX-License-Identifier: MIT
#include "desktop/sync_account_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/control_text.h"

namespace {
QLineEdit* Field(const QString& text, const QString& name, const QString& toolTip, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    DescribeControl(*field, name, toolTip);
    return field;
}

QPushButton* Button(const QString& text, const QString& toolTip, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    DescribeControl(*button, text, toolTip);
    return button;
}

// As openssl and browsers print it, so that the user can hold it against theirs.
QString Grouped(const QString& hex) {
    QStringList pairs;
    for (qsizetype i = 0; i < hex.size(); i += 2) pairs << hex.mid(i, 2).toUpper();
    return pairs.join(QLatin1Char(':'));
}
}  // namespace

SyncAccountDialog::SyncAccountDialog(const SyncAccountForm& current, Action test, Action save, QWidget* parent)
    : QDialog(parent), m_test(std::move(test)), m_save(std::move(save)) {
    setObjectName(QStringLiteral("syncAccountDialog"));
    setWindowTitle(tr("同步设置"));
    m_url = Field(current.url, tr("服务器地址"), tr("CalDAV 服务器的地址，例如 https://dav.example.org/"), this);
    m_url->setObjectName(QStringLiteral("syncUrl"));
    m_url->setMinimumWidth(320);
    m_user = Field(current.user, tr("用户名"), tr("在服务器上的用户名"), this);
    m_user->setObjectName(QStringLiteral("syncUser"));
    m_password = Field({}, tr("密码"), tr("密码保存在桌面的密钥环中"), this);
    m_password->setObjectName(QStringLiteral("syncPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_calendar = Field(current.calendar, tr("日历"), tr("存放提醒的日历；留空时自动选择"), this);
    m_calendar->setObjectName(QStringLiteral("syncCalendar"));
    m_calendar->setPlaceholderText(tr("留空时自动选择"));

    auto* form = new QFormLayout;
    form->addRow(tr("服务器地址："), m_url);
    form->addRow(tr("用户名："), m_user);
    form->addRow(tr("密码："), m_password);
    form->addRow(tr("日历："), m_calendar);

    // Shown only for a certificate that no authority vouches for.
    m_trust = new QCheckBox(tr("信任这个证书"), this);
    m_trust->setObjectName(QStringLiteral("syncTrust"));
    DescribeControl(*m_trust, tr("信任这个证书"),
                    tr("只有核对过指纹、确认这是服务器自己的证书时才勾选；它将被记住，换了证书会再次询问"));
    m_fingerprint = new QLabel(this);
    m_fingerprint->setObjectName(QStringLiteral("syncFingerprint"));
    m_fingerprint->setWordWrap(true);
    m_fingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fingerprint->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_trust->hide();
    m_fingerprint->hide();

    m_events = new QGroupBox(tr("也提醒这些日历中的日程"), this);
    m_events->setObjectName(QStringLiteral("syncEvents"));
    new QVBoxLayout(m_events);
    m_events->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setFocusPolicy(Qt::NoFocus);

    // Made in the order they are seen, so that assistive technology reads them so, and Tab
    // runs the same way.
    m_testButton = Button(tr("测试"), tr("连接服务器，找到日历，不保存"), "syncTest", this);
    m_saveButton = Button(tr("保存"), tr("保存账户并开始同步"), "syncSave", this);
    m_saveButton->setDefault(true);
    m_cancelButton = Button(tr("取消"), tr("关闭，不作更改"), "syncCancel", this);
    connect(m_testButton, &QPushButton::clicked, this, &SyncAccountDialog::Test);
    connect(m_saveButton, &QPushButton::clicked, this, &SyncAccountDialog::Save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_testButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_fingerprint);
    layout->addWidget(m_trust);
    layout->addWidget(m_events);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    if (!current.certificate.isEmpty()) OfferCertificate(current.certificate, true);
    ShowEventCalendars(current.events);
}

void SyncAccountDialog::ChainTabOrder() {
    QList<QWidget*> order = {m_url, m_user, m_password, m_calendar, m_trust};
    for (QCheckBox* box : m_eventBoxes) order << box;
    order << m_testButton << m_saveButton << m_cancelButton;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void SyncAccountDialog::ShowEventCalendars(const QList<SyncEventCalendar>& calendars) {
    // What the user ticked stays ticked when a new test lists the calendars again.
    const SyncAccountForm before = Form();
    qDeleteAll(m_eventBoxes);
    m_eventBoxes.clear();
    m_eventCalendars = calendars;
    for (SyncEventCalendar& c : m_eventCalendars) {
        for (const SyncEventCalendar& was : before.events) {
            if (was.url == c.url) c.followed = was.followed;
        }
        auto* box = new QCheckBox(c.name, m_events);
        box->setObjectName(QStringLiteral("syncEvent"));
        DescribeControl(*box, c.name, tr("这个日历中日程的提醒到时在这里弹出；在这里完成或推迟不会写回日历"));
        box->setChecked(c.followed);
        m_events->layout()->addWidget(box);
        m_eventBoxes << box;
    }
    m_events->setVisible(!m_eventBoxes.isEmpty());
    ChainTabOrder();
}

void SyncAccountDialog::OfferCertificate(const QString& sha256, bool trusted) {
    m_certificate = sha256;
    m_trust->setChecked(trusted);
    m_fingerprint->setText(tr("证书指纹（SHA-256）：%1").arg(Grouped(sha256)));
    m_trust->show();
    m_fingerprint->show();
}

SyncAccountForm SyncAccountDialog::Form() const {
    QList<SyncEventCalendar> events = m_eventCalendars;
    for (qsizetype i = 0; i < events.size() && i < m_eventBoxes.size(); ++i)
        events[i].followed = m_eventBoxes[i]->isChecked();
    return {m_url->text().trimmed(),
            m_user->text().trimmed(),
            m_password->text(),
            m_calendar->text().trimmed(),
            m_trust->isChecked() ? m_certificate : QString(),
            events};
}

QString SyncAccountDialog::Status() const { return m_status->text(); }

void SyncAccountDialog::Test() { Run(m_test, false); }

void SyncAccountDialog::Save() { Run(m_save, true); }

void SyncAccountDialog::Run(const Action& action, bool closeWhenDone) {
    const SyncAccountForm form = Form();
    if (form.url.isEmpty() || form.user.isEmpty() || form.password.isEmpty()) {
        m_status->setText(tr("请填写服务器地址、用户名和密码。"));
        return;
    }
    if (!action) return;
    SetBusy(true);
    m_status->setText(tr("正在连接服务器…"));
    QPointer<SyncAccountDialog> self(this);
    action(form, [self, closeWhenDone](const SyncAccountAnswer& answer) {
        if (!self) return;
        self->SetBusy(false);
        self->m_status->setText(answer.line);
        if (!answer.untrustedSha256.isEmpty()) self->OfferCertificate(answer.untrustedSha256, false);
        if (answer.events) self->ShowEventCalendars(*answer.events);
        if (answer.ok && closeWhenDone) self->accept();
    });
}

// Keeps a second click from starting another action during the wait. Cancel is left enabled so
// that the dialog can still be closed.
void SyncAccountDialog::SetBusy(bool busy) {
    m_testButton->setEnabled(!busy);
    m_saveButton->setEnabled(!busy);
}
