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

#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>

#include "access/control_text.h"
#include "data/interval_table.h"
#include "desktop/front_window.h"
#include "desktop/global_shortcut.h"
#include "desktop/theme_sounds.h"
#include "env/module_paths.h"
#include "env/session_platform.h"
#include "reminders/reminder_messages.h"
#include "reminders/user_settings.h"

namespace {
// What an entry of the ring's list plays: a theme sound's name, or a file.
constexpr int kSoundNameRole = Qt::UserRole;
constexpr int kSoundFileRole = Qt::UserRole + 1;
// The command a Wayland desktop binds to a key of its own.
constexpr char kQuickAddCommand[] = "TavroHelper --quick-add";

QKeySequence KeysOf(const QString& portable) { return QKeySequence::fromString(portable, QKeySequence::PortableText); }
}  // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("设置"));
    m_layout = new QVBoxLayout(this);

    auto* reminders = new QGroupBox(tr("提醒"), this);
    auto* form = new QFormLayout(reminders);
    m_sound = new QCheckBox(tr("到期时响铃"), reminders);
    m_sound->setObjectName(QStringLiteral("sound"));
    DescribeControl(*m_sound, m_sound->text(),
                    tr("通知服务不放提示音时，由 TavroHelper 自己响铃，直到提醒得到答复，最多一分钟"));
    form->addRow(m_sound);
    auto* ringLabel = new QLabel(tr("铃声"), reminders);
    QWidget* ringRow = MakeRingRow(reminders);
    ringLabel->setBuddy(m_ring);
    DescribeControl(*m_ring, ringLabel->text(), tr("到期时响的声音：声音主题里的一种，或自己的声音文件"));
    form->addRow(ringLabel, ringRow);
    connect(m_sound, &QCheckBox::toggled, ringRow, &QWidget::setEnabled);

    auto* snooze = new QWidget(reminders);
    auto* snoozeRow = new QHBoxLayout(snooze);
    snoozeRow->setContentsMargins(0, 0, 0, 0);
    for (const SnoozeChoiceInfo& choice : SnoozeChoices()) {
        auto* box = new QCheckBox(QCoreApplication::translate(kSnoozeTextContext, choice.text), snooze);
        box->setObjectName(QStringLiteral("snooze:") + QString::fromLatin1(choice.key));
        DescribeControl(*box, box->text(), tr("到期提醒的通知上提供的选项"));
        snoozeRow->addWidget(box);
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
    m_layout->addWidget(MakeQuickAddSection());

    m_runAtLogin = new QCheckBox(tr("开机启动"), this);
    m_runAtLogin->setObjectName(QStringLiteral("runAtLogin"));
    DescribeControl(*m_runAtLogin, m_runAtLogin->text(), tr("登录桌面时自动启动 TavroHelper"));
    m_layout->addWidget(m_runAtLogin);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DescribeDialogButtons(*m_buttons, tr("保存这些设置"), tr("不保存，关闭"));
    m_layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SettingsWindow::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SettingsWindow::reject);

    ShowStored();
}

SettingsWindow::~SettingsWindow() = default;

QWidget* SettingsWindow::MakeRingRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ring = new QComboBox(row);
    m_ring->setObjectName(QStringLiteral("ring"));
    for (const ThemeSoundInfo& sound : AlarmLikeThemeSounds()) {
        m_ring->addItem(QCoreApplication::translate(kThemeSoundContext, sound.text));
        m_ring->setItemData(m_ring->count() - 1, QString::fromLatin1(sound.name), kSoundNameRole);
    }
    // Always last: it asks for a file, then the file is chosen in the entry above it.
    m_ring->addItem(tr("自选文件…"));
    connect(m_ring, &QComboBox::activated, this, &SettingsWindow::OnRingChosen);
    m_tryRing = new QPushButton(tr("试听"), row);
    m_tryRing->setObjectName(QStringLiteral("tryRing"));
    DescribeControl(*m_tryRing, tr("试听"), tr("把选中的铃声放一遍"));
    connect(m_tryRing, &QPushButton::clicked, this, &SettingsWindow::TryRing);
    layout->addWidget(m_ring, 1);
    layout->addWidget(m_tryRing);
    return row;
}

QWidget* SettingsWindow::MakeQuickAddSection() {
    auto* section = new QGroupBox(tr("快速添加"), this);
    auto* form = new QFormLayout(section);
    auto* keysRow = new QWidget(section);
    auto* keysLayout = new QHBoxLayout(keysRow);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    m_quickAddKeys = new QKeySequenceEdit(keysRow);
    m_quickAddKeys->setObjectName(QStringLiteral("quickAddKeys"));
    auto* off = new QPushButton(tr("不用快捷键"), keysRow);
    off->setObjectName(QStringLiteral("quickAddKeysOff"));
    keysLayout->addWidget(m_quickAddKeys, 1);
    keysLayout->addWidget(off);
    auto* keysLabel = new QLabel(tr("快捷键"), section);
    keysLabel->setBuddy(m_quickAddKeys);
    DescribeControl(*m_quickAddKeys, tr("快速添加的快捷键"), tr("在任何程序里按下这组键，打开快速添加"));
    // What takes the keys, and what a screen reader lands on, is the edit's own line.
    if (auto* line = m_quickAddKeys->findChild<QLineEdit*>()) {
        DescribeControl(*line, m_quickAddKeys->accessibleName(), m_quickAddKeys->toolTip());
    }
    DescribeControl(*off, tr("不用快捷键"), tr("快速添加只从托盘菜单打开"));
    form->addRow(keysLabel, keysRow);
    m_quickAddState = new QLabel(section);
    m_quickAddState->setObjectName(QStringLiteral("quickAddState"));
    m_quickAddState->setWordWrap(true);
    m_quickAddState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(m_quickAddState);

    // One combination: the edit would otherwise wait for up to four.
    connect(m_quickAddKeys, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
        if (keys.count() > 1) m_quickAddKeys->setKeySequence(QKeySequence(keys[0]));
    });
    connect(off, &QPushButton::clicked, m_quickAddKeys, &QKeySequenceEdit::clear);
    if (IsWaylandSession(SessionEnvironment::FromProcess())) {
        // Nothing to grab there: the desktop runs the command at a key of its own.
        keysRow->setEnabled(false);
    }
    return section;
}

void SettingsWindow::ShowQuickAddState() {
    // Wayland: the desktop runs the command at a key of its own.
    const QString desktopBindsIt =
        tr("这个桌面不让程序自己占用全局快捷键：请在桌面的键盘设置里把命令 %1 设为自定义快捷键。")
            .arg(QString::fromLatin1(kQuickAddCommand));
    if (IsWaylandSession(SessionEnvironment::FromProcess())) {
        m_quickAddState->setText(desktopBindsIt);
        return;
    }
    const GlobalShortcut* shortcut = GlobalShortcut::Running();
    const QKeySequence keys = m_quickAddKeys->keySequence();
    const QString shown = keys.toString(QKeySequence::NativeText);
    if (keys.isEmpty()) {
        m_quickAddState->setText(tr("没有快捷键：快速添加从托盘菜单打开。"));
    } else if (shortcut == nullptr || shortcut->Keys() != keys) {
        m_quickAddState->setText(tr("按“确定”后，%1 在任何程序里都能打开快速添加。").arg(shown));
    } else {
        switch (shortcut->Current()) {
        case GlobalShortcut::State::Held:
            m_quickAddState->setText(tr("在任何程序里按 %1 打开快速添加。").arg(shown));
            break;
        case GlobalShortcut::State::Taken:
            m_quickAddState->setText(tr("%1 已被其他程序占用，没有启用；请换一组键。").arg(shown));
            break;
        case GlobalShortcut::State::Unusable:
            m_quickAddState->setText(tr("%1 不能用作全局快捷键：请用 Ctrl、Alt 或 Super 加一个键。").arg(shown));
            break;
        case GlobalShortcut::State::NotOnThisDesktop: m_quickAddState->setText(desktopBindsIt); break;
        case GlobalShortcut::State::Off: m_quickAddState->setText(tr("没有快捷键：快速添加从托盘菜单打开。")); break;
        }
    }
}

void SettingsWindow::OnRingChosen(int index) {
    if (index != m_ring->count() - 1) {
        m_ringBefore = index;
        return;
    }
    // Window-modal and without a loop of its own, as the other file dialogs of the helper.
    auto* dialog =
        new QFileDialog(this, tr("选择铃声文件"), QFileInfo(QString::fromStdString(ChosenRing().file)).path(),
                        tr("声音文件 (*.oga *.ogg *.wav)"));
    dialog->setObjectName(QStringLiteral("ringFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, &SettingsWindow::ChooseRingFile);
    connect(dialog, &QDialog::rejected, this, [this] { m_ring->setCurrentIndex(m_ringBefore); });
    m_ring->setCurrentIndex(m_ringBefore);
    dialog->open();
}

void SettingsWindow::ChooseRingFile(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    const int choose = m_ring->count() - 1;
    // One entry for the user's file, just above "自选文件…" (Choose a file…).
    int entry = choose - 1;
    if (entry < 0 || m_ring->itemData(entry, kSoundFileRole).toString().isEmpty()) {
        m_ring->insertItem(choose, QString());
        entry = choose;
    }
    m_ring->setItemText(entry, tr("文件：%1").arg(QFileInfo(path).fileName()));
    m_ring->setItemData(entry, path, kSoundFileRole);
    m_ring->setItemData(entry, path, Qt::ToolTipRole);
    m_ring->setCurrentIndex(entry);
    m_ringBefore = entry;
}

ReminderSound SettingsWindow::ChosenRing() const {
    ReminderSound ring;
    const int index = m_ring->currentIndex();
    if (const QString name = m_ring->itemData(index, kSoundNameRole).toString(); !name.isEmpty()) {
        ring.themeSound = name.toStdString();
    } else if (const QString file = m_ring->itemData(index, kSoundFileRole).toString(); !file.isEmpty()) {
        ring.file = QFile::encodeName(file).toStdString();
    }
    return ring;
}

void SettingsWindow::TryRing() {
    if (!m_trial) m_trial = MakeCanberraSound();
    if (!m_trial->Play(ChosenRing())) {
        ShowReminderMessage(this, tr("这个铃声放不出来：没有声音设备、声音库或这个声音文件。"));
    }
}

void SettingsWindow::done(int result) {
    // What 试听 (Try) started ends with the window.
    if (m_trial) m_trial->Stop();
    QDialog::done(result);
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
        m_snooze[i]->setChecked(std::find(settings.snoozeChoices.begin(), settings.snoozeChoices.end(), choice) !=
                                settings.snoozeChoices.end());
    }
    m_trayInterval->setCurrentIndex(IndexForInterval(settings.trayReminderInterval));
    if (!settings.ring.file.empty()) {
        ChooseRingFile(QFile::decodeName(settings.ring.file.c_str()));
    } else {
        const int entry = m_ring->findData(QString::fromStdString(settings.ring.themeSound), kSoundNameRole);
        m_ringBefore = std::max(entry, 0);
        m_ring->setCurrentIndex(m_ringBefore);
    }
    m_ring->parentWidget()->setEnabled(settings.sound);
    m_quickAddKeys->setKeySequence(KeysOf(settings.quickAddKeys));
    ShowQuickAddState();
    connect(m_quickAddKeys, &QKeySequenceEdit::keySequenceChanged, this, &SettingsWindow::ShowQuickAddState);
    m_runAtLogin->setChecked(HasStartupShortcut());
}

void SettingsWindow::accept() {
    UserSettings settings;
    settings.sound = m_sound->isChecked();
    settings.snoozeChoices.clear();
    for (size_t i = 0; i < m_snooze.size(); ++i) {
        if (m_snooze[i]->isChecked()) settings.snoozeChoices.push_back(SnoozeChoices()[i].choice);
    }
    settings.trayReminderInterval = IntervalFromIndex(m_trayInterval->currentIndex());
    settings.ring = ChosenRing();
    const QKeySequence keys = m_quickAddKeys->keySequence();
    settings.quickAddKeys = keys.toString(QKeySequence::PortableText);
    if (m_runAtLogin->isChecked() != HasStartupShortcut()) {
        m_runAtLogin->isChecked() ? AddStartupShortcut() : RemoveStartupShortcut();
    }
    // Not kept: the window stays with the choices for another try.
    if (!SaveUserSettings(settings)) {
        ShowReminderMessage(this, tr("设置保存失败：%1").arg(UserSettingsPath()));
        return;
    }
    // A combination another program holds is said here, where another can be chosen.
    if (GlobalShortcut* shortcut = GlobalShortcut::Running(); shortcut && shortcut->Keys() != keys) {
        const GlobalShortcut::State state = shortcut->Hold(keys);
        if (state == GlobalShortcut::State::Taken || state == GlobalShortcut::State::Unusable) {
            ShowQuickAddState();
            ShowReminderMessage(this, m_quickAddState->text());
            return;
        }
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
