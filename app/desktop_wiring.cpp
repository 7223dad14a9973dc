// SPDX-License-Identifier: MIT
#include "app/desktop_wiring.h"

#include <QPointer>

#include "data/data_paths.h"
#include "app/desktop_integration.h"
#include "app/helper_sync.h"
#include "app/sync_wiring.h"
#include "reminders/process_objects.h"
#include "reminders/notice_scheduler.h"
#include "reminders/reminder_windows.h"
#include "reminders/settings_window.h"
#include "reminders/user_settings.h"
#include "render/pixel_rect_qt.h"
#include "search/panel_layout.h"
#include "env/module_paths.h"
#include "shell/veldt_dlg.h"

std::unique_ptr<DesktopIntegration> AttachToDesktop(CVeldtDlg& cloud) {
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
    commands.newReminder = [&strip] { strip.OpenNewReminder(LoadUserSettings().trayReminderInterval); };
    commands.newRepeating = [] { OpenRepeatWindow(); };
    commands.taskList = [&strip] { strip.OnBtnMore(); };
    commands.stopwatch = [&strip] { strip.OnBtnTime(); };
    commands.runsAtLogin = [] { return HasStartupShortcut(); };
    commands.setRunAtLogin = [](bool on) { on ? AddStartupShortcut() : RemoveStartupShortcut(); };
    commands.settings = [] { OpenSettingsWindow(); };
    commands.quit = [&strip] { strip.OnBtnClose(); };
    commands.reminderStore = GetNoticeDbPath();
    // An import is another writer's change as far as the scheduler is concerned.
    commands.remindersImported = [] { WakeNoticeScheduler(); };
    // The helper's own writes count as changes made here; the sync lives as long as the tray.
    auto* sync = new HelperSync(GetNoticeDbPath(), &g_noticeStore);
    commands.syncNow = [sync] { sync->SyncNow(); };
    commands.syncSettings = [sync] { sync->ShowSettings(); };
    auto desktop = std::make_unique<DesktopIntegration>(windows, cloud.m_hAppIcon, std::move(commands));
    // Another process (the command line) wrote the store: the next due time may be sooner.
    QObject::connect(desktop.get(), &DesktopIntegration::storeChanged, [] { WakeNoticeScheduler(); });
    // Where the held button cannot be seen, the tray icon is what brings the hidden cloud back.
    QObject::connect(desktop.get(), &DesktopIntegration::trayChanged, &cloud,
                     [&cloud, integration = QPointer<DesktopIntegration>(desktop.get())] {
                         cloud.BringBackByTray([integration] { return integration && integration->TrayShown(); });
                     });
    AttachSync(*desktop, *sync);
    return desktop;
}
