// SPDX-License-Identifier: MIT
#include "desktop/status_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

#include "desktop/notification_icon.h"

void AnnounceHelperStatus(const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    // Plain text everywhere: what a server answered may hold '<' or '&', which servers
    // that read markup would take for markup.
    QString plain = text;
    plain.replace(QLatin1Char('<'), QChar(0x2039)).replace(QLatin1Char('>'), QChar(0x203A));
    plain.replace(QLatin1Char('&'), QChar(0xFF06));
    call << QStringLiteral("TavroHelper") << uint(0) << NotificationIcon() << QStringLiteral("TavroHelper") << plain << QStringList()
         << hints << int(-1);
    bus.asyncCall(call);
}
