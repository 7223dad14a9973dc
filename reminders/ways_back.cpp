// SPDX-License-Identifier: MIT
#include "reminders/ways_back.h"

#include <QCoreApplication>
#include <QStringList>

QString WaysBackText(const WaysBack& ways) {
    QStringList lines;
    if (ways.heldButton) lines << QCoreApplication::translate("WaysBack", "在屏幕任何地方按住鼠标左键约一秒；");
    if (ways.trayIcon) lines << QCoreApplication::translate("WaysBack", "点一下托盘里的 TavroHelper 图标；");
    lines << QCoreApplication::translate("WaysBack", "或者再启动一次 TavroHelper。");
    return lines.join(QLatin1Char('\n'));
}
