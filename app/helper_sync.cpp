// SPDX-License-Identifier: MIT
#include "app/helper_sync.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include <QLocale>
#include <QStringList>
#include <QThread>

#include "data/followed_store.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "desktop/module_library.h"
#include "desktop/sync_account_dialog.h"
#include "sync/sync_module.h"

namespace {

// Keeps one reminder store in step with its account, working from this object's thread. Changes,
// manual requests and a newly saved account alter the schedule and call Plan, which arms a
// single-shot timer. The timer calls Begin, the module runs on a separate thread, and Finished
// takes the report back, updates the status and plans again. m_syncing keeps scheduled runs from
// overlapping, while m_stop is shared with the workers so that the destructor can ask them to end.
int64_t Now() { return QDateTime::currentSecsSinceEpoch(); }

bool SameAccount(const std::optional<SyncAccount>& a, const std::optional<SyncAccount>& b) {
    if (!a || !b) return !a && !b;
    return a->url == b->url && a->user == b->user && a->passwordSource == b->passwordSource &&
           a->calendarUrl == b->calendarUrl && a->pinnedSha256 == b->pinnedSha256;
}

SyncEnd EndOf(const SyncReport& report, bool changesOnly) {
    switch (report.failure) {
    // A changes-only run with 0 requests is NothingToSend, so Finished leaves the last success
    // time alone; with 1 request, or when the run was not changes-only, it is Ok.
    case SyncFailure::None: return changesOnly && report.requests == 0 ? SyncEnd::NothingToSend : SyncEnd::Ok;
    case SyncFailure::Busy: return SyncEnd::Busy;
    case SyncFailure::NoAccount: return SyncEnd::NoAccount;
    case SyncFailure::NeedsConfirmation: return SyncEnd::NeedsWord;
    default: return SyncEnd::Failed;
    }
}

AccountRequest RequestOf(const SyncAccountForm& form, const std::string& store) {
    AccountRequest request;
    request.dbPath = store;
    request.url = form.url.toStdString();
    request.user = form.user.toStdString();
    request.password = form.password.toStdString();
    request.calendar = form.calendar.toStdString();
    request.certificateSha256 = form.certificate.toStdString();
    return request;
}

// The engine's line, and what to do about it in this dialog.
SyncAccountAnswer Refusal(const QString& what, const AccountOutcome& outcome) {
    QString line = what.arg(QString::fromStdString(outcome.error));
    switch (outcome.hint) {
    case AccountHint::None: break;
    case AccountHint::TrustTheCertificate:
        line += HelperSync::tr("如果这是服务器自己的证书，请核对上面的指纹，勾选“信任这个证书”后再试。");
        break;
    case AccountHint::NameACalendar: line += HelperSync::tr("请在“日历”中填写其中一个的名称。"); break;
    case AccountHint::GiveTheCalendarUrl:
        line += HelperSync::tr("请在“服务器地址”中填写那个日历本身的地址，“日历”留空。");
        break;
    }
    return {false, line, QString::fromStdString(outcome.untrustedSha256), std::nullopt};
}

// The event calendars a test found; the account's own to-do calendar too when it holds events.
QList<SyncEventCalendar> EventCalendarsOf(const AccountOutcome& outcome) {
    QList<SyncEventCalendar> events;
    for (const CalendarInfo& c : outcome.calendars) {
        if (c.holdsEvents) events.push_back({QString::fromStdString(c.name), QString::fromStdString(c.url), false});
    }
    return events;
}

std::vector<CalendarInfo> FollowedOf(const SyncAccountForm& form) {
    std::vector<CalendarInfo> follow;
    for (const SyncEventCalendar& c : form.events) {
        if (c.followed) follow.push_back({c.url.toStdString(), c.name.toStdString(), false, true});
    }
    return follow;
}

// What a call comes to when the sync module cannot be loaded to make it.
template <class Outcome>
Outcome WithoutModule(const QString& error) {
    return FailedBefore<Outcome>(SyncFailure::Refused, HelperSync::tr("无法载入同步模块：%1").arg(error).toStdString());
}

}  // namespace

HelperSync::HelperSync(std::string storePath, NoticeStore* observed, QObject* parent)
    : QObject(parent), m_store(std::move(storePath)), m_observed(observed) {
    m_timer.setSingleShot(true);
    // Seconds do: a sync that comes a little late wakes the machine less.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HelperSync::Begin);
    if (m_observed != nullptr) {
        m_observed->SetWriteObserver([this] { StoreChanged(); });
    }
}

HelperSync::~HelperSync() {
    // The observer goes first because its lambda holds this object. The flag must be raised before
    // the wait, or a long run would be waited out in full. Completion handlers still queued for
    // this object are dropped with it.
    if (m_observed != nullptr) m_observed->SetWriteObserver({});
    m_stop = true;
    for (QThread* thread : findChildren<QThread*>()) thread->wait();
}

const SyncModuleCalls* HelperSync::Module(QString& error) {
    static std::once_flag once;
    static const SyncModuleCalls* calls = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        calls = static_cast<const SyncModuleCalls*>(LoadModuleCalls(kSyncModuleFile, kSyncModuleEntry, failure));
        // What the engine says shows in the helper's windows, in their language.
        if (calls != nullptr) calls->speakInterfaceLanguage(true);
    });
    error = QString::fromStdString(failure);
    return calls;
}

bool HelperSync::ReadAccount() {
    bool missing = false;
    std::string error;
    auto db = NoticeDb::OpenExisting(m_store, missing, error);
    std::optional<SyncAccount> account;
    std::vector<FollowedSource> followed;
    if (!db || missing || !SyncStore(*db).ReadAccount(account) || !FollowedStore(*db).Sources(followed)) {
        return Syncs();
    }
    if (!SameAccount(account, m_account)) {
        m_followed = !followed.empty();
        TakeUp(account);
    } else if (m_followed != !followed.empty()) {
        // A subscription made or the last one dropped, with the account as it was.
        const bool before = Syncs();
        m_followed = !followed.empty();
        if (!before) m_schedule.Start(Now());
        Plan();
        emit stateChanged(Syncs(), StatusLine());
    }
    return Syncs();
}

void HelperSync::TakeUp(const std::optional<SyncAccount>& account) {
    m_account = account;
    ++m_generation;
    // Neither the last success, the last error nor the backoff of another account hold
    // for this one.
    m_lastSuccess = {};
    m_lastError.clear();
    m_schedule = SyncSchedule();
    if (Syncs()) m_schedule.Start(Now());
    Plan();
    emit stateChanged(Syncs(), StatusLine());
}

void HelperSync::Start() { ReadAccount(); }

void HelperSync::SyncNow() {
    if (!Syncs()) return;
    m_schedule.AskedNow(Now());
    Plan();
}

void HelperSync::StoreChanged() {
    // From the writer's thread, which may be the scheduler's.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // An account added, replaced or removed meanwhile (tavro account) is seen at
            // the change that tavro tells, not at the next sync, which a backoff may hold
            // off for half an hour.
            if (!ReadAccount()) return;
            m_schedule.ChangedHere(Now());
            Plan();
        },
        Qt::QueuedConnection);
}

void HelperSync::Plan() {
    const std::optional<int64_t> next = m_schedule.Next();
    if (!Syncs() || !next || m_syncing) {
        m_timer.stop();
        return;
    }
    m_timer.start(std::chrono::seconds(std::max<int64_t>(0, *next - Now())));
}

// Parenting the thread lets the destructor find and wait for it. `done` runs on this object's
// thread after `work` has returned, so the two can share a result without a lock.
void HelperSync::Beside(std::function<void()> work, std::function<void()> done) {
    QThread* thread = QThread::create(std::move(work));
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [thread, done = std::move(done)] {
        done();
        thread->deleteLater();
    });
    thread->start();
}

void HelperSync::Begin() {
    if (m_syncing || !Syncs()) return;
    const bool changesOnly = m_schedule.NextIsForChangesOnly();
    m_schedule.Began();
    QString error;
    const SyncModuleCalls* calls = Module(error);
    if (calls == nullptr) {
        Finished(WithoutModule<SyncReport>(error), changesOnly, m_generation);
        return;
    }
    m_syncing = true;
    emit stateChanged(true, StatusLine());
    SyncRunOptions options;
    options.dbPath = m_store;
    options.onlyWhenChangedHere = changesOnly;
    options.stop = &m_stop;
    auto report = std::make_shared<SyncReport>();
    Beside([calls, options, report] { *report = calls->run(options); },
           [this, report, changesOnly, generation = m_generation] { Finished(*report, changesOnly, generation); });
}

void HelperSync::Finished(const SyncReport& report, bool changesOnly, int generation) {
    m_syncing = false;
    if (generation != m_generation) {
        // The account went, or another took its place, while this sync ran.
        m_schedule.Ended(Now(), SyncEnd::NothingToSend);
        if (report.downloaded > 0 || report.deletedHere > 0) emit remindersArrived();
        emit stateChanged(Syncs(), StatusLine());
        Plan();
        return;
    }
    const SyncEnd end = EndOf(report, changesOnly);
    if (end == SyncEnd::Ok) {
        m_lastSuccess = QDateTime::currentDateTime();
        m_lastError.clear();
    } else if (end != SyncEnd::NothingToSend && end != SyncEnd::Busy) {
        m_lastError = QString::fromStdString(report.error);
    }
    if (end == SyncEnd::NoAccount) m_account.reset();
    if (report.downloaded > 0 || report.deletedHere > 0 || report.followedChanged > 0) emit remindersArrived();
    if (m_schedule.Ended(Now(), end, report.retryAfterSeconds)) {
        emit lastingFailure(tr("同步一直没有成功：%1").arg(m_lastError));
    }
    emit stateChanged(Syncs(), StatusLine());
    Plan();
}

QString HelperSync::StatusLine() const {
    if (!Syncs()) return {};
    QStringList lines;
    if (m_syncing) {
        lines << tr("正在同步…");
    } else if (!m_lastError.isEmpty()) {
        lines << tr("同步失败：%1").arg(m_lastError);
    }
    if (m_lastSuccess.isValid()) {
        lines << tr("上次同步：%1").arg(QLocale().toString(m_lastSuccess, QLocale::ShortFormat));
    } else if (lines.isEmpty()) {
        lines << tr("尚未同步");
    }
    return lines.join(QLatin1Char('\n'));
}

void HelperSync::AccountCall(const AccountRequest& request, std::optional<std::vector<CalendarInfo>> follow,
                             std::function<void(const AccountOutcome&)> done) {
    QString error;
    const SyncModuleCalls* calls = Module(error);
    if (calls == nullptr) {
        done(WithoutModule<AccountOutcome>(error));
        return;
    }
    AccountRequest stoppable = request;
    stoppable.stop = &m_stop;
    auto outcome = std::make_shared<AccountOutcome>();
    Beside(
        [calls, stoppable, follow, outcome] {
            *outcome = calls->addAccount(stoppable);
            if (!outcome->ok() || !follow) return;
            // The boxes ticked: their calendars followed, and no other of the account's.
            FollowedRequest followed;
            followed.dbPath = stoppable.dbPath;
            followed.timeoutMs = stoppable.timeoutMs;
            followed.stop = stoppable.stop;
            const FollowedOutcome set = calls->setFollowedCalendars(followed, *follow);
            outcome->calendars = *follow;
            if (!set.ok()) {
                outcome->failure = set.failure;
                outcome->error = set.error;
            }
        },
        [outcome, done = std::move(done)] { done(*outcome); });
}

QList<SyncEventCalendar> HelperSync::FollowedEventCalendars() const {
    QList<SyncEventCalendar> events;
    bool missing = false;
    std::string error;
    auto db = NoticeDb::OpenExisting(m_store, missing, error);
    std::vector<FollowedSource> sources;
    if (!db || missing || !FollowedStore(*db).Sources(sources)) return events;
    for (const FollowedSource& s : sources) {
        if (s.kind == FollowedKind::AccountCalendar) {
            events.push_back({QString::fromStdString(s.name), QString::fromStdString(s.url), true});
        }
    }
    return events;
}

SyncAccountDialog* HelperSync::SettingsDialog() const { return m_dialog; }

void HelperSync::ShowSettings() {
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    SyncAccountForm current;
    if (m_account) {
        current.url = QString::fromStdString(m_account->url);
        current.user = QString::fromStdString(m_account->user);
        current.calendar = QString::fromStdString(m_account->calendarName);
        current.certificate = QString::fromStdString(m_account->pinnedSha256);
        current.events = FollowedEventCalendars();
    }
    auto test = [this](const SyncAccountForm& form, const SyncAccountDialog::Answer& answer) {
        AccountRequest request = RequestOf(form, m_store);
        request.checkOnly = true;
        AccountCall(request, {}, [answer](const AccountOutcome& outcome) {
            const QString name = QString::fromStdString(outcome.account.calendarName);
            if (!outcome.ok()) {
                answer(Refusal(tr("连接失败：%1。"), outcome));
            } else if (outcome.calendarAbsent) {
                answer({true, tr("连接成功；保存时将创建日历“%1”。").arg(name), {}, EventCalendarsOf(outcome)});
            } else {
                answer({true, tr("连接成功：日历“%1”。").arg(name), {}, EventCalendarsOf(outcome)});
            }
        });
    };
    auto save = [this](const SyncAccountForm& form, const SyncAccountDialog::Answer& answer) {
        AccountRequest request = RequestOf(form, m_store);
        request.replace = true;
        AccountCall(request, FollowedOf(form), [this, answer](const AccountOutcome& outcome) {
            if (!outcome.ok()) {
                answer(Refusal(tr("无法保存：%1。"), outcome));
                return;
            }
            m_followed = m_followed || !outcome.calendars.empty();
            TakeUp(outcome.account);
            m_schedule.AskedNow(Now());
            Plan();
            emit stateChanged(true, StatusLine());
            answer({true, {}, {}, std::nullopt});
        });
    };
    m_dialog = new SyncAccountDialog(current, test, save);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->show();
}
