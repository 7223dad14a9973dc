// SPDX-License-Identifier: MIT
// The helper's sync with the calendar server of its store's account: a moment after the
// start, a few seconds after each change, every five minutes and when asked
// (sync/sync_schedule.h). Each sync runs on a thread of its own, on a connection of its
// own: no pop-up, list or dialog waits for the network, and g_lockNotice is never taken.
// The engine is a module (sync/sync_module.h), loaded only once an account exists or the
// account dialog is used, so a helper without an account carries none of it.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "data/sync_store.h"
#include "sync/sync_schedule.h"

struct AccountRequest;
struct CalendarInfo;
struct SyncEventCalendar;
struct AccountOutcome;
struct SyncModuleCalls;
struct SyncReport;
class NoticeStore;
class SyncAccountDialog;

class HelperSync : public QObject {
    Q_OBJECT

public:
    // `observed` (may be null) is the helper's own connection to the store: its writes
    // count as changes made here.
    HelperSync(std::string storePath, NoticeStore* observed, QObject* parent = nullptr);
    // Cuts off a sync or account check under way and waits for its thread.
    ~HelperSync() override;

    // Reads the store's account; with one, the first sync comes a moment later.
    void Start();
    // "立即同步" (Sync now).
    void SyncNow();
    // The store was written: by this program (its write observer) or by another one that told
    // it (tavro, which may have added an account). Any thread.
    void StoreChanged();
    // "同步设置…" (Sync settings…): the account dialog, or the open one brought up.
    void ShowSettings();

    bool HasAccount() const { return m_account.has_value(); }
    // An account, or calendars followed without one (subscriptions): something to sync.
    bool Syncs() const { return m_account.has_value() || m_followed; }
    bool Syncing() const { return m_syncing; }
    // How the last sync went, one line or two; empty without an account.
    QString StatusLine() const;
    // The account dialog while it is open.
    SyncAccountDialog* SettingsDialog() const;

signals:
    void stateChanged(bool hasAccount, const QString& line);
    // A sync brought or removed reminders: the scheduler should look again.
    void remindersArrived();
    // A failure that lasts, once until a sync succeeds again.
    void lastingFailure(const QString& text);

private:
    // The store's account as it is now (tavro account add and remove write it): one that
    // appeared or replaced another starts afresh, with its first sync a moment later; one
    // removed is dropped at once. A store that cannot be read changes nothing. False
    // without an account.
    bool ReadAccount();
    void TakeUp(const std::optional<SyncAccount>& account);
    const SyncModuleCalls* Module(QString& error);
    void Plan();
    void Begin();
    void Finished(const SyncReport& report, bool changesOnly, int generation);
    // With `follow`, once the account is kept, exactly those of its calendars are followed.
    void AccountCall(const AccountRequest& request, std::optional<std::vector<CalendarInfo>> follow,
                     std::function<void(const AccountOutcome&)> done);
    // The account's calendars followed now, for the dialog.
    QList<SyncEventCalendar> FollowedEventCalendars() const;
    // Runs `work` on a thread of its own, then `done` here.
    void Beside(std::function<void()> work, std::function<void()> done);

    std::string m_store;
    NoticeStore* m_observed;
    std::optional<SyncAccount> m_account;
    bool m_followed = false;  // the store follows calendars (data/followed_store.h)
    // Counts the accounts taken up: a sync that ends after its account went says nothing
    // of the one there is now.
    int m_generation = 0;
    SyncSchedule m_schedule;
    QTimer m_timer;
    std::atomic<bool> m_stop{false};
    bool m_syncing = false;
    QDateTime m_lastSuccess;
    QString m_lastError;
    QPointer<SyncAccountDialog> m_dialog;
};
