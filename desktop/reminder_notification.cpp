// SPDX-License-Identifier: MIT
#include "desktop/reminder_notification.h"

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include "data/notice.h"
#include "desktop/alarm_ringer.h"
#include "desktop/alarm_sound.h"
#include "desktop/front_window.h"
#include "desktop/reminder_actions.h"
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
class ReminderNotifier : public QObject {
    Q_OBJECT

public:
    static ReminderNotifier& Instance() {
        static QPointer<ReminderNotifier> notifier;
        if (!notifier) notifier = new ReminderNotifier(QCoreApplication::instance());
        return *notifier;
    }

    // The server is asked what it can do for every reminder: reminders are rare, and a
    // server replaced since the last one (another desktop's, or none) is then seen.
    void Announce(QWidget* popup, DueReminderNotice notice) {
        auto reminder = std::make_shared<Reminder>(Reminder{popup, std::move(notice)});
        if (!m_bus.isConnected()) {
            Ring(*reminder);
            return;
        }
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, reminder] {
            watcher->deleteLater();
            const QDBusPendingReply<QStringList> reply = *watcher;
            // No server: the reminder waits only in its pop-up, and rings there.
            const QStringList capabilities = reply.isError() ? QStringList() : reply.value();
            if (!capabilities.contains(QStringLiteral("sound"))) Ring(*reminder);
            if (!reply.isError()) Notify(reminder, capabilities);
        });
    }

private:
    struct Reminder {
        QPointer<QWidget> popup;
        DueReminderNotice notice;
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

    void Ring(const Reminder& reminder) {
        if (!reminder.popup || !reminder.notice.sound) return;
        AlarmRinger::RingWhile(reminder.popup, MakeCanberraSound(), reminder.notice.ring, RingTiming{}, this);
    }

    void Notify(const std::shared_ptr<Reminder>& reminder, const QStringList& capabilities) {
        const QPointer<QWidget> popup = reminder->popup;
        if (!popup) return;
        const DueReminderNotice& notice = reminder->notice;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
        if (notice.sound && !notice.ring.file.empty()) {
            hints.insert(QStringLiteral("sound-file"), QString::fromStdString(notice.ring.file));
        } else if (notice.sound) {
            hints.insert(QStringLiteral("sound-name"), QString::fromStdString(notice.ring.themeSound));
        } else {
            hints.insert(QStringLiteral("suppress-sound"), true);
        }
        // Servers group and badge notifications by the program's desktop entry.
        if (const QString entry = QGuiApplication::desktopFileName(); !entry.isEmpty()) {
            hints.insert(QStringLiteral("desktop-entry"), entry);
        }
        QStringList actions{kDefaultAction, QCoreApplication::translate("ReminderNotification", "显示提醒")};
        if (capabilities.contains(QStringLiteral("actions"))) actions << ReminderActionList(notice.snoozeChoices);
        // The body is markup for servers that read markup: a reminder's '<' or '&' must
        // show as typed there, and must not be escaped for the others.
        const bool markup = capabilities.contains(QStringLiteral("body-markup"));
        const QString icon =
            QUrl::fromLocalFile(QString::fromStdU16String(SkinPath(GetModuleDirW(), skin::kAppIcon))).toString();
        call << QStringLiteral("TavroHelper") << uint(0) << icon << ReminderSummary(notice.dueTime, NowSeconds32())
             << (markup ? notice.text.toHtmlEscaped() : notice.text) << actions << hints << int(0);
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, reminder] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) return;
            const uint id = reply.value();
            // Answered while the server was still replying.
            if (!reminder->popup) {
                Close(id);
                return;
            }
            m_reminders.insert(id, reminder);
            m_shown.insert(id);
            connect(reminder->popup, &QObject::destroyed, this, [this, id] {
                m_reminders.remove(id);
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
        const std::shared_ptr<Reminder> reminder = m_reminders.value(id);
        if (!reminder || !reminder->popup) return;
        if (action == kDefaultAction) {
            BringToFront(reminder->popup, std::exchange(m_activationToken, {}));
            return;
        }
        const std::optional<ReminderAction> answer = ReminderActionOf(action);
        if (!answer) return;
        const DueReminderNotice& notice = reminder->notice;
        if (answer->kind == ReminderAction::Kind::Finish) {
            if (notice.finish) notice.finish();
        } else if (notice.snoozeUntil) {
            notice.snoozeUntil(SnoozeUntil(answer->snooze, NowSeconds32()));
        }
    }

    void OnActivationToken(uint id, const QString& token) {
        if (m_reminders.contains(id)) m_activationToken = token;
    }

    // Servers may close a notification before they report its action, so the pop-up
    // stays reachable until it goes itself.
    void OnClosed(uint id, uint) { m_shown.remove(id); }

private:
    QDBusConnection m_bus;
    QHash<uint, std::shared_ptr<Reminder>> m_reminders;
    QSet<uint> m_shown;
    QString m_activationToken;
};
}  // namespace

void AnnounceDueReminder(QWidget* popup, DueReminderNotice notice) {
    if (popup != nullptr) ReminderNotifier::Instance().Announce(popup, std::move(notice));
}

#include "reminder_notification.moc"
