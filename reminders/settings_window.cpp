// SPDX-License-Identifier: MIT
#include "reminders/settings_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "access/control_text.h"
#include "data/interval_table.h"
#include "desktop/front_window.h"
#include "env/module_paths.h"
#include "reminders/reminder_messages.h"
#include "reminders/user_settings.h"

// Builds the settings form, fills it from the stored settings, and on OK gathers the fields into a
// UserSettings and saves it. The run-at-login box stands apart: it is read from the startup
// shortcut and written to it, not to the settings. OpenSettingsWindow keeps a single window, so a
// second call brings the open one to the front.
SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("设置"));
    m_layout = new QVBoxLayout(this);

    auto* reminders = new QGroupBox(tr("提醒"), this);
    auto* form = new QFormLayout(reminders);
    m_sound = new QCheckBox(tr("到期时响铃"), reminders);
    m_sound->setObjectName(QStringLiteral("sound"));
    m_sound->setToolTip(tr("通知服务不放提示音时，由 TavroHelper 自己响铃，直到提醒得到答复，最多一分钟"));
    form->addRow(m_sound);

    auto* snooze = new QWidget(reminders);
    auto* snoozeRow = new QHBoxLayout(snooze);
    snoozeRow->setContentsMargins(0, 0, 0, 0);
    for (const SnoozeChoiceInfo& choice : SnoozeChoices()) {
        auto* box = new QCheckBox(QCoreApplication::translate(kSnoozeTextContext, choice.text), snooze);
        box->setObjectName(QStringLiteral("snooze:") + QString::fromLatin1(choice.key));
        snoozeRow->addWidget(box);
        // Kept in the order of SnoozeChoices(): ShowStored and accept pair box i with choice i, so
        // nothing may be added to or taken from this list on its own.
        m_snooze.push_back(box);
    }
    auto* snoozeLabel = new QLabel(tr("稍后提醒"), reminders);
    snoozeLabel->setToolTip(tr("到期提醒的通知上提供的选项"));
    form->addRow(snoozeLabel, snooze);

    m_trayInterval = new QComboBox(reminders);
    m_trayInterval->setObjectName(QStringLiteral("trayInterval"));
    for (int index = 0; index < kIntervalCount; ++index) {
        m_trayInterval->addItem(QCoreApplication::translate(kIntervalTextContext, IntervalText(index)));
    }
    auto* intervalLabel = new QLabel(tr("托盘新建提醒的频率"), reminders);
    intervalLabel->setBuddy(m_trayInterval);
    DescribeControl(*m_trayInterval, intervalLabel->text(), tr("从托盘菜单新建提醒时预先选好的提醒频率"));
    form->addRow(intervalLabel, m_trayInterval);
    m_layout->addWidget(reminders);

    m_runAtLogin = new QCheckBox(tr("开机启动"), this);
    m_runAtLogin->setObjectName(QStringLiteral("runAtLogin"));
    m_runAtLogin->setToolTip(tr("登录桌面时自动启动 TavroHelper"));
    m_layout->addWidget(m_runAtLogin);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SettingsWindow::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SettingsWindow::reject);

    // Last, because it writes to the fields made above.
    ShowStored();
}

// Inserting at the buttons' index pushes them down, so they stay at the bottom. With the group at
// 0, the login box at 1 and the buttons at 2, the first section gets 2 and the buttons 3; the next
// section goes below the first.
void SettingsWindow::AddSection(QWidget* section) { m_layout->insertWidget(m_layout->indexOf(m_buttons), section); }

void SettingsWindow::ShowStored() {
    const UserSettings settings = LoadUserSettings();
    m_sound->setChecked(settings.sound);
    for (size_t i = 0; i < m_snooze.size(); ++i) {
        const SnoozeChoice choice = SnoozeChoices()[i].choice;
        // The stored list holds just the chosen values, so a box is checked when its choice is
        // found there, wherever it stands.
        m_snooze[i]->setChecked(std::find(settings.snoozeChoices.begin(), settings.snoozeChoices.end(), choice) !=
                                settings.snoozeChoices.end());
    }
    m_trayInterval->setCurrentIndex(IndexForInterval(settings.trayReminderInterval));
    m_runAtLogin->setChecked(HasStartupShortcut());
}

// Applies the fields and closes only when the settings were saved; until then the window keeps
// what the user picked.
void SettingsWindow::accept() {
    UserSettings settings;
    settings.sound = m_sound->isChecked();
    // Drops whatever a new UserSettings starts with, so that clearing every box is stored as no
    // choice instead of leaving the defaults.
    settings.snoozeChoices.clear();
    for (size_t i = 0; i < m_snooze.size(); ++i) {
        if (m_snooze[i]->isChecked()) settings.snoozeChoices.push_back(SnoozeChoices()[i].choice);
    }
    settings.trayReminderInterval = IntervalFromIndex(m_trayInterval->currentIndex());
    // Compared with the shortcut as it is now, not as it was when the window opened, so one that
    // already matches the box is left untouched.
    if (m_runAtLogin->isChecked() != HasStartupShortcut()) {
        m_runAtLogin->isChecked() ? AddStartupShortcut() : RemoveStartupShortcut();
    }
    // Not kept: the window stays with the choices for another try.
    if (!SaveUserSettings(settings)) {
        // The message runs no event loop of its own, so this returns at once; the path tells the
        // user which file could not be written.
        ShowReminderMessage(this, tr("设置保存失败：%1").arg(UserSettingsPath()));
        return;
    }
    QDialog::accept();
}

void OpenSettingsWindow() {
    // Turns null by itself when the window is deleted, so the next call builds a new one, which
    // reads the stored settings afresh.
    static QPointer<SettingsWindow> open;
    if (!open) {
        open = new SettingsWindow;
        // The window has no parent to delete it, so closing it by either button must.
        QObject::connect(open, &QDialog::finished, open, &QObject::deleteLater);
    }
    BringToFront(open);
}
