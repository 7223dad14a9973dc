// SPDX-License-Identifier: MIT
#include "app/sync_wiring.h"

#include "app/desktop_integration.h"
#include "app/helper_sync.h"
#include "desktop/status_notification.h"
#include "reminders/notice_scheduler.h"

void AttachSync(DesktopIntegration& desktop, HelperSync& sync) {
    sync.setParent(&desktop);
    auto showState = [&desktop, &sync] {
        if (HelperTray* tray = desktop.Tray()) tray->SetSyncState(sync.Syncs(), sync.StatusLine());
    };
    QObject::connect(&desktop, &DesktopIntegration::trayChanged, &sync, showState);
    QObject::connect(&sync, &HelperSync::stateChanged, &desktop, showState);
    QObject::connect(&sync, &HelperSync::remindersArrived, &desktop, [] { WakeNoticeScheduler(); });
    QObject::connect(&sync, &HelperSync::lastingFailure, &desktop,
                     [](const QString& text) { AnnounceHelperStatus(text); });
    QObject::connect(&desktop, &DesktopIntegration::storeChanged, &sync, &HelperSync::StoreChanged);
    sync.Start();
}
