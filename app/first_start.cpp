// SPDX-License-Identifier: MIT
#include "app/first_start.h"

#include <QCoreApplication>

#include "desktop/status_notification.h"
#include "reminders/user_settings.h"
#include "reminders/ways_back.h"

void TellWaysBackOnFirstStart(const WaysBack& ways) {
    if (WaysBackTold()) return;
    AnnounceHelperStatus(
        QCoreApplication::translate("FirstStart", "没人理会时，云朵过十秒会自己隐藏。要让它回来：\n%1").arg(WaysBackText(ways)),
        &MarkWaysBackTold);
}
