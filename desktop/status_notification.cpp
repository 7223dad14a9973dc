// SPDX-License-Identifier: MIT
#include "desktop/status_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

#include "desktop/notification_icon.h"

void AnnounceHelperStatus(const QString& text, std::function<void()> shown) {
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
    const QDBusPendingCall pending = bus.asyncCall(call);
    if (!shown) return;
    auto* watcher = new QDBusPendingCallWatcher(pending, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, shown = std::move(shown)] {
                         watcher->deleteLater();
                         if (!watcher->isError()) shown();
                     });
}
