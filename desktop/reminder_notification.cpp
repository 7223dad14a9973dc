// SPDX-License-Identifier: MIT
#include "desktop/reminder_notification.h"

#include <utility>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include "desktop/front_window.h"
#include "render/skin_files.h"
#include "env/module_paths.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Critical, as calendar and alarm programs send their reminders: servers then keep the
// notification until it is dealt with instead of letting it time out unseen, which
// matches the pop-up that also waits for its answer.
constexpr uchar kUrgencyCritical = 2;
// The sound theme's name for a reminder or alarm that has come due.
const QString kReminderSound = QStringLiteral("alarm-clock-elapsed");

class ReminderNotifier : public QObject {
    Q_OBJECT

public:
    static ReminderNotifier& Instance() {
        static QPointer<ReminderNotifier> notifier;
        if (!notifier) notifier = new ReminderNotifier(QCoreApplication::instance());
        return *notifier;
    }

    void Announce(QWidget* popup, const QString& text) {
        if (!m_bus.isConnected()) return;
        QPointer<QWidget> guarded(popup);
        if (m_capabilitiesKnown) {
            Notify(guarded, text);
            return;
        }
        m_waiting.append({guarded, text});
        if (m_waiting.size() == 1) AskCapabilities();
    }

private:
    struct Waiting {
        QPointer<QWidget> popup;
        QString text;
    };

    explicit ReminderNotifier(QObject* parent) : QObject(parent), m_bus(QDBusConnection::sessionBus()) {
        if (!m_bus.isConnected()) return;
        m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(OnActionInvoked(uint, QString)));
        m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(OnClosed(uint, uint)));
        m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActivationToken"), this,
                      SLOT(OnActivationToken(uint, QString)));
    }

    // The body is markup for servers that read markup: a reminder's '<' or '&' must
    // show as typed there, and must not be escaped for the others.
    void AskCapabilities() {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            const QDBusPendingReply<QStringList> reply = *watcher;
            if (reply.isError()) {
                // No server: the reminders wait only in their pop-ups.
                m_waiting.clear();
                return;
            }
            m_capabilitiesKnown = true;
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
            const QList<Waiting> waiting = std::exchange(m_waiting, {});
            for (const Waiting& w : waiting) Notify(w.popup, w.text);
        });
    }

    void Notify(const QPointer<QWidget>& popup, const QString& text) {
        if (!popup) return;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
        hints.insert(QStringLiteral("sound-name"), kReminderSound);
        const QString icon =
            QUrl::fromLocalFile(QString::fromStdU16String(SkinPath(GetModuleDirW(), skin::kAppIcon))).toString();
        call << QStringLiteral("TavroHelper") << uint(0) << icon << QStringLiteral("TavroHelper")
             << (m_bodyMarkup ? text.toHtmlEscaped() : text)
             << QStringList{kDefaultAction, QCoreApplication::translate("ReminderNotification", "显示提醒")} << hints
             << int(0);
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, popup] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) return;
            const uint id = reply.value();
            // Answered while the server was still replying.
            if (!popup) {
                Close(id);
                return;
            }
            m_popups.insert(id, popup);
            m_shown.insert(id);
            connect(popup, &QObject::destroyed, this, [this, id] {
                m_popups.remove(id);
                if (m_shown.remove(id)) Close(id);
            });
        });
    }

    void Close(uint id) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << id;
        m_bus.asyncCall(call);
    }

private slots:
    void OnActionInvoked(uint id, const QString& action) {
        const QPointer<QWidget> popup = m_popups.value(id);
        if (popup && action == kDefaultAction) BringToFront(popup, std::exchange(m_activationToken, {}));
    }

    void OnActivationToken(uint id, const QString& token) {
        if (m_popups.contains(id)) m_activationToken = token;
    }

    // Servers may close a notification before they report its action, so the pop-up
    // stays reachable until it goes itself.
    void OnClosed(uint id, uint) { m_shown.remove(id); }

private:
    QDBusConnection m_bus;
    bool m_capabilitiesKnown = false;
    bool m_bodyMarkup = false;
    QList<Waiting> m_waiting;
    QHash<uint, QPointer<QWidget>> m_popups;
    QSet<uint> m_shown;
    QString m_activationToken;
};
}  // namespace

void AnnounceDueReminder(QWidget* popup, const QString& text) {
    if (popup != nullptr) ReminderNotifier::Instance().Announce(popup, text);
}

#include "reminder_notification.moc"
