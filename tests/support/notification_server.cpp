// SPDX-License-Identifier: MIT
#include "tests/support/notification_server.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {
// Invoke uses this as both the service and the interface name; the object path is the same name
// with slashes.
const QString kName = QStringLiteral("org.freedesktop.Notifications");

// Without a session bus the name counts as not owned, so waiting for it to appear runs into the
// deadline and waiting for it to vanish ends at once.
bool NameOwned() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(kName).value();
}

bool WaitUntil(bool owned) {
    const QDeadlineTimer deadline(10000);
    while (NameOwned() != owned) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}
}  // namespace

bool NotificationServer::Start(const QStringList& capabilities) {
    // An old server still owning the name would satisfy the wait below too early.
    Stop();
    // The recorder only appends, so old lines would otherwise turn up in Lines and LastId.
    QFile::remove(m_folder.filePath(QStringLiteral("log")));
    // An empty list still passes a second argument, which the recorder reads as no capabilities
    // instead of its full default set.
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/notification_recorder"),
                    {m_folder.filePath(QStringLiteral("log")), capabilities.join(QLatin1Char(','))});
    // A started process is not yet reachable. The recorder registers its object before the name,
    // so an owned name means that calls will find it.
    return m_process.waitForStarted() && WaitUntil(true);
}

void NotificationServer::Stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    m_process.waitForFinished();
    WaitUntil(false);
}

QStringList NotificationServer::Lines(const QString& prefix) const {
    QFile file(m_folder.filePath(QStringLiteral("log")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) lines << line;
    }
    return lines;
}

uint NotificationServer::LastId() const { return IdOf(QString()); }

uint NotificationServer::IdOf(const QString& part) const {
    const QStringList notified = Lines(QStringLiteral("notify ")).filter(part);
    if (notified.isEmpty()) return 0;
    return QRegularExpression(QStringLiteral("^notify id=(\\d+) ")).match(notified.last()).captured(1).toUInt();
}

bool NotificationServer::InvokeUntil(uint id, const QString& key, const std::function<bool()>& done) const {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Pressed again about every 500 ms until done holds or 10 seconds pass, so the action may
        // arrive several times and done must allow for that.
        Invoke(id, key);
        if (QTest::qWaitFor(done, 500)) return true;
    }
    return false;
}

void NotificationServer::Invoke(uint id, const QString& key) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kName, QStringLiteral("/org/freedesktop/Notifications"), kName,
                                                       QStringLiteral("InvokeAction"));
    // Order and types must match the recorder's InvokeAction slot: an unsigned id, then the key.
    call << id << key;
    // Not a blocking call: the replies the program under test waits for go on arriving in
    // their order, before the action, as they would on a desktop.
    QDBusConnection::sessionBus().asyncCall(call);
}
