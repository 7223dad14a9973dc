// SPDX-License-Identifier: MIT
#include "desktop/helper_tray.h"

#include <utility>

#include "desktop/calendar_actions.h"

namespace {
// Builds the tray menu once, in the constructor, from a set of callbacks; later calls change only
// its state and the icon. Plain entries and a left click on the icon reach their callbacks through
// Run, which skips an empty one, so commands may be left unset. The calendar and sync groups exist
// only if the commands for them were there at construction, and both are inserted before one
// separator that fixes their place. The run-at-login mark is read back through a callback.
void Run(const std::function<void()>& command) {
    if (command) command();
}
}  // namespace

HelperTray::HelperTray(const QIcon& icon, TrayCommands commands, QObject* parent)
    : QObject(parent), m_commands(std::move(commands)) {
    m_menu.setObjectName(QStringLiteral("trayMenu"));
    const struct {
        const char* name;
        QString text;
        std::function<void()> TrayCommands::*command;
    } entries[] = {
        {"trayShow", tr("显示"), &TrayCommands::show},
        {"trayNewReminder", tr("新建提醒"), &TrayCommands::newReminder},
        {"trayNewRepeating", tr("新建重复提醒…"), &TrayCommands::newRepeating},
        {"trayQuickAdd", tr("快速添加…"), &TrayCommands::quickAdd},
        {"trayTaskList", tr("任务列表"), &TrayCommands::taskList},
        {"trayStopwatch", tr("秒表"), &TrayCommands::stopwatch},
    };
    for (const auto& e : entries) {
        QAction* action = m_menu.addAction(e.text, this, [this, command = e.command] { Run(m_commands.*command); });
        action->setObjectName(QString::fromLatin1(e.name));
        if (e.command == &TrayCommands::quickAdd) m_quickAdd = action;
    }
    m_calendarPlace = m_menu.addSeparator();
    m_calendarPlace->setObjectName(QStringLiteral("trayCalendarPlace"));
    if (!m_commands.reminderStore.empty()) {
        m_calendar = std::make_unique<CalendarActions>(m_commands.reminderStore, m_commands.remindersImported);
        m_menu.insertAction(m_calendarPlace, m_calendar->ExportAction());
        m_menu.insertAction(m_calendarPlace, m_calendar->ImportAction());
        m_menu.insertSeparator(m_calendar->ExportAction());
    }
    if (m_commands.syncNow && m_commands.syncSettings) {
        m_syncNow = new QAction(tr("立即同步"), this);
        m_syncNow->setObjectName(QStringLiteral("traySyncNow"));
        m_syncNow->setEnabled(false);
        connect(m_syncNow, &QAction::triggered, this, [this] { Run(m_commands.syncNow); });
        auto* settings = new QAction(tr("同步设置…"), this);
        settings->setObjectName(QStringLiteral("traySyncSettings"));
        connect(settings, &QAction::triggered, this, [this] { Run(m_commands.syncSettings); });
        m_menu.insertSeparator(m_calendarPlace);
        m_menu.insertAction(m_calendarPlace, m_syncNow);
        m_menu.insertAction(m_calendarPlace, settings);
    }

    QAction* settings = m_menu.addAction(tr("设置…"), this, [this] { Run(m_commands.settings); });
    settings->setObjectName(QStringLiteral("traySettings"));

    m_runAtLogin = m_menu.addAction(tr("开机启动"));
    m_runAtLogin->setObjectName(QStringLiteral("trayRunAtLogin"));
    m_runAtLogin->setCheckable(true);
    connect(m_runAtLogin, &QAction::triggered, this, [this](bool on) {
        if (m_commands.setRunAtLogin) m_commands.setRunAtLogin(on);
        // The entry may not have been writable: show what is really there.
        if (m_commands.runsAtLogin) m_runAtLogin->setChecked(m_commands.runsAtLogin());
    });
    // The task list switches the same entry, so its state is read each time.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        if (m_commands.runsAtLogin) m_runAtLogin->setChecked(m_commands.runsAtLogin());
    });

    m_menu.addSeparator();
    QAction* about = m_menu.addAction(tr("关于"), this, [this] { Run(m_commands.about); });
    about->setObjectName(QStringLiteral("trayAbout"));
    QAction* quit = m_menu.addAction(tr("退出"), this, [this] { Run(m_commands.quit); });
    quit->setObjectName(QStringLiteral("trayQuit"));

    m_icon.setToolTip(QStringLiteral("TavroHelper"));
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &HelperTray::OnActivated);
    SetIcon(icon);
}

// Defined here because unique_ptr needs the complete CalendarActions type to delete it, and the
// header only declares it.
HelperTray::~HelperTray() = default;

void HelperTray::SetSyncState(bool hasAccount, const QString& line) {
    if (m_syncNow) m_syncNow->setEnabled(hasAccount);
    m_icon.setToolTip(line.isEmpty() ? QStringLiteral("TavroHelper") : QStringLiteral("TavroHelper\n") + line);
}

void HelperTray::SetQuickAddKeys(const QKeySequence& keys) {
    // Shown in the menu's shortcut column only: the menu itself takes no keys for it.
    const QString text = tr("快速添加…");
    m_quickAdd->setText(keys.isEmpty() ? text : text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
}

void HelperTray::SetIcon(const QIcon& icon) {
    m_icon.setIcon(icon);
    // An empty picture does not hide an icon that is already showing.
    if (!icon.isNull()) m_icon.show();
}

// isVisible tells only that the icon was asked to show, so the presence of a tray is checked as
// well.
bool HelperTray::IsShown() const { return m_icon.isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }

void HelperTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) Run(m_commands.show);
}
