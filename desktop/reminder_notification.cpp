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
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include "data/notice.h"
#include "desktop/alarm_ringer.h"
#include "desktop/alarm_sound.h"
#include "desktop/front_window.h"
#include "desktop/notification_icon.h"
#include "desktop/reminder_actions.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Critical, as calendar and alarm programs send their reminders: servers then keep the
// notification until it is dealt with instead of letting it time out unseen, which
// matches the pop-up that also waits for its answer.
constexpr uchar kUrgencyCritical = 2;
// How long the ring waits to hear whether the server plays a sound of its own. A server
// being started on demand that never comes up answers only when the bus gives up (25 s).
constexpr int kServerAnswerWaitMs = 2000;
class ReminderNotifier : public QObject {
    Q_OBJECT

public:
    static ReminderNotifier& Instance() {
        static QPointer<ReminderNotifier> notifier;
        if (!notifier) notifier = new ReminderNotifier(QCoreApplication::instance());
        return *notifier;
    }

    void Announce(QWidget* popup, DueReminderNotice notice) {
        const std::shared_ptr<Reminder> told = Find(notice.reminder);
        if (told && popup != nullptr && !told->popup) {
            FollowPopup(told, popup, std::move(notice));
            return;
        }
        auto reminder = std::make_shared<Reminder>();
        reminder->notice = std::move(notice);
        reminder->popup = popup;
        // While it waits for its pop-up, its answer is pending as long as this lives.
        Await(reminder, popup != nullptr ? static_cast<QObject*>(popup) : new QObject(this));
        m_reminders.append(reminder);
        // The server is asked what it can do for every reminder: reminders are rare, and a
        // server replaced since the last one (another desktop's, or none) is then seen.
        if (!m_bus.isConnected()) {
            Ring(*reminder);
            return;
        }
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        // Unheard by then, it rings; a server that answers later that it plays a sound
        // plays it over ours, which is better than a silent alarm.
        QTimer::singleShot(kServerAnswerWaitMs, this, [this, reminder] {
            if (!reminder->capabilities && !reminder->ended) Ring(*reminder);
        });
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, reminder] {
            watcher->deleteLater();
            if (reminder->ended) return;
            const QDBusPendingReply<QStringList> reply = *watcher;
            // No server: the reminder waits only in its pop-up, and rings there.
            const QStringList capabilities = reply.isError() ? QStringList() : reply.value();
            if (!capabilities.contains(QStringLiteral("sound"))) Ring(*reminder);
            if (reply.isError()) return;
            reminder->capabilities = capabilities;
            Notify(reminder);
        });
    }

    void Withdraw(const QString& id) {
        const std::shared_ptr<Reminder> reminder = Find(id);
        // A pop-up's notification goes with the pop-up.
        if (reminder && !reminder->popup) delete reminder->pending.data();
    }

private:
    struct Reminder {
        DueReminderNotice notice;
        QPointer<QWidget> popup;    // once its pop-up is up
        QPointer<QObject> pending;  // the pop-up, or ours while it waits: lives until answered
        std::optional<QStringList> capabilities;  // the server's, once it answered
        uint id = 0;                // the server's notification, once it replied
        bool shown = false;         // the server shows it: not closed there
        bool notifying = false;     // a Notify under way
        bool changed = false;       // since that Notify was sent
        bool soundAsked = false;    // the server was asked to play its sound once
        bool rang = false;          // handed to the ring
        bool ended = false;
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

    std::shared_ptr<Reminder> Find(const QString& key) const {
        if (key.isEmpty()) return {};
        for (const std::shared_ptr<Reminder>& reminder : m_reminders) {
            if (reminder->notice.reminder == key) return reminder;
        }
        return {};
    }

    void Await(const std::shared_ptr<Reminder>& reminder, QObject* pending) {
        reminder->pending = pending;
        connect(pending, &QObject::destroyed, this, [this, reminder] { End(reminder); });
    }

    // The pop-up of a told reminder has come up: the notification, and the ring, follow it.
    void FollowPopup(const std::shared_ptr<Reminder>& reminder, QWidget* popup, DueReminderNotice notice) {
        QObject* const waited = reminder->pending;
        reminder->notice = std::move(notice);
        reminder->popup = popup;
        if (m_ringer) m_ringer->Hand(waited, popup);
        if (waited != nullptr) {
            disconnect(waited, nullptr, this, nullptr);
            delete waited;
        }
        Await(reminder, popup);
        if (reminder->capabilities) Notify(reminder);
    }

    void Ring(Reminder& reminder) {
        if (reminder.rang || !reminder.pending || !reminder.notice.sound) return;
        reminder.rang = true;
        if (!m_ringer) m_ringer = new AlarmRinger(MakeCanberraSound(), RingTiming{}, this);
        m_ringer->RingWhile(reminder.pending, reminder.notice.ring);
    }

    // Sends the notification, or sends it again over the one shown (its pop-up came up).
    void Notify(const std::shared_ptr<Reminder>& reminder) {
        if (reminder->notifying) {
            reminder->changed = true;
            return;
        }
        const DueReminderNotice& notice = reminder->notice;
        const QStringList& capabilities = *reminder->capabilities;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
        // It rings once: not again when its pop-up comes up after waiting.
        const bool ring = notice.sound && !reminder->soundAsked;
        if (ring && !notice.ring.file.empty()) {
            hints.insert(QStringLiteral("sound-file"), QString::fromStdString(notice.ring.file));
        } else if (ring) {
            hints.insert(QStringLiteral("sound-name"), QString::fromStdString(notice.ring.themeSound));
        } else {
            hints.insert(QStringLiteral("suppress-sound"), true);
        }
        reminder->soundAsked = true;
        // Servers group and badge notifications by the program's desktop entry.
        if (const QString entry = QGuiApplication::desktopFileName(); !entry.isEmpty()) {
            hints.insert(QStringLiteral("desktop-entry"), entry);
        }
        QStringList actions{kDefaultAction, QCoreApplication::translate("ReminderNotification", "显示提醒")};
        if (capabilities.contains(QStringLiteral("actions"))) actions << ReminderActionList(notice.snoozeChoices);
        // The body is markup for servers that read markup: a reminder's '<' or '&' must
        // show as typed there, and must not be escaped for the others.
        const bool markup = capabilities.contains(QStringLiteral("body-markup"));
        QString body = notice.text;
        if (notice.queued) body += QLatin1Char('\n') + WaitingLine(notice.queued->behindWindow, notice.queued->waiting);
        call << QStringLiteral("TavroHelper") << (reminder->shown ? reminder->id : uint(0)) << NotificationIcon()
             << ReminderSummary(notice.dueTime, NowSeconds32()) << (markup ? body.toHtmlEscaped() : body) << actions
             << hints << int(0);
        reminder->notifying = true;
        reminder->changed = false;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, reminder] {
            watcher->deleteLater();
            reminder->notifying = false;
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) return;
            const uint id = reply.value();
            // Answered while the server was still replying.
            if (reminder->ended) {
                Close(id);
                return;
            }
            if (reminder->id != id) m_byId.remove(reminder->id);
            reminder->id = id;
            reminder->shown = true;
            m_byId.insert(id, reminder);
            if (reminder->changed) Notify(reminder);
        });
    }

    void End(const std::shared_ptr<Reminder>& reminder) {
        if (reminder->ended) return;
        reminder->ended = true;
        m_reminders.removeAll(reminder);
        m_byId.remove(reminder->id);
        if (reminder->shown) Close(reminder->id);
    }

    void Close(uint id) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << id;
        m_bus.asyncCall(call);
    }

private slots:
    void OnActionInvoked(uint id, const QString& action) {
        const std::shared_ptr<Reminder> reminder = m_byId.value(id);
        if (!reminder) return;
        const DueReminderNotice& notice = reminder->notice;
        if (action == kDefaultAction) {
            QWidget* front = reminder->popup ? reminder->popup.data() : notice.frontWindow ? notice.frontWindow() : nullptr;
            BringToFront(front, std::exchange(m_activationToken, {}));
            return;
        }
        const std::optional<ReminderAction> answer = ReminderActionOf(action);
        if (!answer) return;
        if (answer->kind == ReminderAction::Kind::Finish) {
            if (notice.finish) notice.finish();
        } else if (notice.snoozeUntil) {
            notice.snoozeUntil(SnoozeUntil(answer->snooze, NowSeconds32()));
        }
    }

    void OnActivationToken(uint id, const QString& token) {
        if (m_byId.contains(id)) m_activationToken = token;
    }

    // Servers may close a notification before they report its action, so the reminder
    // stays reachable until it is answered.
    void OnClosed(uint id, uint) {
        if (const std::shared_ptr<Reminder> reminder = m_byId.value(id)) reminder->shown = false;
    }

private:
    QDBusConnection m_bus;
    QList<std::shared_ptr<Reminder>> m_reminders;
    QHash<uint, std::shared_ptr<Reminder>> m_byId;
    QPointer<AlarmRinger> m_ringer;
    QString m_activationToken;
};
}  // namespace

void AnnounceDueReminder(QWidget* popup, DueReminderNotice notice) {
    if (popup != nullptr) ReminderNotifier::Instance().Announce(popup, std::move(notice));
}

void AnnounceWaitingReminder(DueReminderNotice notice) { ReminderNotifier::Instance().Announce(nullptr, std::move(notice)); }

void WithdrawDueReminder(const QString& reminder) { ReminderNotifier::Instance().Withdraw(reminder); }

#include "reminder_notification.moc"
