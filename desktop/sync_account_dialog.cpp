// SPDX-License-Identifier: MIT
#include "desktop/sync_account_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/control_text.h"

namespace {
// Collects a calendar server account and hands it to one of two callbacks given at construction,
// one for testing and one for saving. Both buttons go through Run, which checks the required
// fields, disables the buttons and starts the callback. The callback's answer enables them again,
// shows its line and, after a successful save, closes the dialog. The connection and the storage
// are left to the callbacks.
QLineEdit* Field(const QString& text, const QString& name, const QString& toolTip, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    DescribeControl(*field, name, toolTip);
    return field;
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
    // Starts blank whatever `current` holds. Since Run refuses an empty password, it has to be
    // typed again even to change only the calendar.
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

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    m_testButton = buttons->addButton(tr("测试"), QDialogButtonBox::ActionRole);
    m_testButton->setObjectName(QStringLiteral("syncTest"));
    DescribeControl(*m_testButton, tr("测试"), tr("连接服务器，找到日历，不保存"));
    // The role does not close the dialog by itself, because the box's accepted signal is not
    // connected; closing is left to Run, once the save has worked.
    m_saveButton = buttons->addButton(tr("保存"), QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("syncSave"));
    DescribeControl(*m_saveButton, tr("保存"), tr("保存账户并开始同步"));
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    DescribeControl(*cancel, tr("取消"), tr("关闭，不作更改"));
    connect(m_testButton, &QPushButton::clicked, this, &SyncAccountDialog::Test);
    connect(m_saveButton, &QPushButton::clicked, this, &SyncAccountDialog::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
}

SyncAccountForm SyncAccountDialog::Form() const {
    // The password is not trimmed, as spaces may belong to it. The other fields are, so an address
    // of blanks counts as empty.
    return {m_url->text().trimmed(), m_user->text().trimmed(), m_password->text(), m_calendar->text().trimmed()};
}

QString SyncAccountDialog::Status() const { return m_status->text(); }

void SyncAccountDialog::Test() { Run(m_test, false); }

void SyncAccountDialog::Save() { Run(m_save, true); }

void SyncAccountDialog::Run(const Action& action, bool closeWhenDone) {
    const SyncAccountForm form = Form();
    // The calendar is not required: empty asks for the automatic choice.
    if (form.url.isEmpty() || form.user.isEmpty() || form.password.isEmpty()) {
        m_status->setText(tr("请填写服务器地址、用户名和密码。"));
        return;
    }
    // Leaves before SetBusy, since without an action no answer would come to enable the buttons
    // again.
    if (!action) return;
    // Must come before the action, which may answer before it returns; set afterwards, the busy
    // state would then never end.
    SetBusy(true);
    m_status->setText(tr("正在连接服务器…"));
    QPointer<SyncAccountDialog> self(this);
    // `form` is a local passed by reference, so an action that goes on working after it returns
    // needs its own copy.
    action(form, [self, closeWhenDone](bool ok, const QString& line) {
        // The dialog may have been destroyed while the server was being asked; the answer is then
        // dropped.
        if (!self) return;
        self->SetBusy(false);
        self->m_status->setText(line);
        // A failed save keeps the dialog open with its line and the typed values, ready for
        // another try.
        if (ok && closeWhenDone) self->accept();
    });
}

// Keeps a second click from starting another action during the wait. Cancel is left enabled so
// that the dialog can still be closed.
void SyncAccountDialog::SetBusy(bool busy) {
    m_testButton->setEnabled(!busy);
    m_saveButton->setEnabled(!busy);
}
