// SPDX-License-Identifier: MIT
#include "desktop/notification_icon.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include "env/skin_folder.h"
#include "render/skin_files.h"

QString NotificationIcon() {
    const QString name = QGuiApplication::desktopFileName();
    // The servers look the name up in the hicolor theme of the XDG data folders.
    if (!name.isEmpty() &&
        !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("icons/hicolor/48x48/apps/%1.png").arg(name))
             .isEmpty()) {
        return name;
    }
    return QUrl::fromLocalFile(QString::fromStdU16String(SkinPath(ProgramSkinRootW(), skin::kAppIcon))).toString();
}
