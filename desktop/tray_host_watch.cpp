// SPDX-License-Identifier: MIT
#include "desktop/tray_host_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

QDBusMessage HostQuestion() {
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    return call;
}

bool HostAnswer(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}
}  // namespace

TrayHostWatch::TrayHostWatch(QObject* parent)
    : QObject(parent),
      m_watcher(new QDBusServiceWatcher(kWatcher, QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForOwnerChange, this)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostWatch::Ask);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.connect(kWatcher, kWatcherPath, kWatcher, QString::fromLatin1(signal), this, SLOT(Ask()));
    }
    // The tray the start finds is known before the first frame, as Qt's own question would be.
    m_present = HostAnswer(bus.call(HostQuestion(), QDBus::Block, 2000));
}

void TrayHostWatch::Ask() {
    // Without the watcher the question comes back as an error: no host.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(HostQuestion()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
        pending->deleteLater();
        Set(HostAnswer(pending->reply()));
    });
}

void TrayHostWatch::Set(bool present) {
    if (present == m_present) return;
    m_present = present;
    emit hostPresentChanged(present);
}
