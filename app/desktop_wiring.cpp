// SPDX-License-Identifier: MIT
#include "app/desktop_wiring.h"


#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include "data/data_paths.h"
#include "app/desktop_integration.h"
#include "app/first_start.h"
#include "desktop/global_shortcut.h"
#include "desktop/window_session.h"
#include "app/helper_sync.h"
#include "app/sync_wiring.h"
#include "reminders/process_objects.h"
#include "reminders/notice_scheduler.h"
#include "reminders/about_window.h"
#include "reminders/reminder_windows.h"
#include "reminders/settings_window.h"
#include "reminders/user_settings.h"
#include "reminders/ways_back.h"
#include "render/pixel_rect_qt.h"
#include "search/panel_layout.h"
#include "env/module_paths.h"
#include "shell/veldt_dlg.h"
#include "platform/warning.h"

namespace {
void OpenQuickAddWindow() { OpenQuickAdd(LoadUserSettings().trayReminderInterval); }

// What this desktop offers of the ways back, once the tray is known.
WaysBack WaysBackHere(const DesktopIntegration& desktop) {
    const WindowSession session =
        DescribeWindowSession(QGuiApplication::platformName().toStdString(), SessionEnvironment::FromProcess(), false);
    return {!session.holdUnseen, desktop.TrayAvailable()};
}

// The settings' combination held for the whole session, shown beside the tray's entry.
void HoldQuickAddKeys(DesktopIntegration& desktop) {
    auto* shortcut = new GlobalShortcut(&desktop);
    QObject::connect(shortcut, &GlobalShortcut::pressed, shortcut, &OpenQuickAddWindow);
    const QKeySequence keys = QKeySequence::fromString(LoadUserSettings().quickAddKeys, QKeySequence::PortableText);
    const GlobalShortcut::State state = shortcut->Hold(keys);
    if (state == GlobalShortcut::State::Taken) {
        platform::Warn("%s is held by another program: the quick add has no key (another can be chosen in its settings)",
                       keys.toString(QKeySequence::PortableText).toUtf8().constData());
    }
    auto showKeys = [&desktop, shortcut] {
        if (HelperTray* tray = desktop.Tray()) {
            tray->SetQuickAddKeys(shortcut->Current() == GlobalShortcut::State::Held ? shortcut->Keys()
                                                                                     : QKeySequence());
        }
    };
    QObject::connect(&desktop, &DesktopIntegration::trayChanged, shortcut, showKeys);
    QObject::connect(shortcut, &GlobalShortcut::changed, &desktop, showKeys);
}
}  // namespace

std::unique_ptr<DesktopIntegration> AttachToDesktop(CVeldtDlg& cloud, bool quickAdd) {
    CDlgMain& panel = cloud.m_dlgMain;
    CDlgClose& strip = panel.m_dlgClose;

    HelperWindows windows;
    windows.cloud = &cloud;
    windows.searchPanel = &panel;
    windows.searchPlace = ToQRect(panel.m_rcBk);
    windows.toolStrip = &strip;
    windows.toolPlace = ToQRect(ToolPanelRect(panel.m_rcBk, CDlgClose::kWidth, CDlgClose::kHeight));
    windows.cloudIsLayerSurface = cloud.IsLayerSurface();

    TrayCommands commands;
    commands.show = [&cloud] { cloud.ShowFromOutside(); };
    commands.quickAdd = &OpenQuickAddWindow;
    commands.newReminder = [&strip] { strip.OpenNewReminder(LoadUserSettings().trayReminderInterval); };
    commands.newRepeating = [] { OpenRepeatWindow(); };
    commands.taskList = [&strip] { strip.OnBtnMore(); };
    commands.stopwatch = [&strip] { strip.OnBtnTime(); };
    commands.runsAtLogin = [] { return HasStartupShortcut(); };
    commands.setRunAtLogin = [](bool on) { on ? AddStartupShortcut() : RemoveStartupShortcut(); };
    commands.settings = [] { OpenSettingsWindow(); };
    // The desktop is made with these commands, and lives as long as they can be called.
    auto made = std::make_shared<QPointer<DesktopIntegration>>();
    commands.about = [made] {
        if (*made) OpenAboutWindow(WaysBackHere(**made));
    };
    commands.quit = [&strip] { strip.OnBtnClose(); };
    commands.reminderStore = GetNoticeDbPath();
    // An import is another writer's change as far as the scheduler is concerned.
    commands.remindersImported = [] { WakeNoticeScheduler(); };
    // The helper's own writes count as changes made here; the sync lives as long as the tray.
    auto* sync = new HelperSync(GetNoticeDbPath(), &g_noticeStore);
    commands.syncNow = [sync] { sync->SyncNow(); };
    commands.syncSettings = [sync] { sync->ShowSettings(); };
    auto desktop = std::make_unique<DesktopIntegration>(windows, cloud.m_hAppIcon, std::move(commands));
    *made = desktop.get();
    // Another process (the command line) wrote the store: the next due time may be sooner.
    QObject::connect(desktop.get(), &DesktopIntegration::storeChanged, [] { WakeNoticeScheduler(); });
    // Where the held button cannot be seen, the tray icon is what brings the hidden cloud back.
    QObject::connect(desktop.get(), &DesktopIntegration::trayChanged, &cloud,
                     [&cloud, integration = QPointer<DesktopIntegration>(desktop.get())] {
                         cloud.BringBackByTray([integration] { return integration && integration->TrayShown(); });
                     });
    AttachSync(*desktop, *sync);
    HoldQuickAddKeys(*desktop);
    // After the tray has been looked for (queued first), so the word names it where it is.
    QTimer::singleShot(0, desktop.get(), [quickAdd, integration = desktop.get()] {
        TellWaysBackOnFirstStart(WaysBackHere(*integration));
        if (quickAdd) OpenQuickAddWindow();
    });
    return desktop;
}
