// SPDX-License-Identifier: MIT
#include "reminders/notice_scheduler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include <pthread.h>

#include "data/data_paths.h"
#include "data/notice.h"
#include "data/notice_time.h"
#include "desktop/calendar_module_loader.h"
#include "reminders/due_alarm.h"
#include "reminders/followed_alarms.h"
#include "reminders/notice_doc.h"
#include "reminders/notice_pass.h"
#include "reminders/process_objects.h"
#include "reminders/reminder_messages.h"
#include "reminders/scheduler_popup.h"
#include "reminders/scheduler_signal.h"
#include "reminders/scheduler_wake.h"
#include "reminders/store_errands.h"
#include "reminders/store_watch.h"
#include "reminders/waiting_notices.h"
#include "reminders/waiting_reminders.h"

namespace {
using std::chrono::steady_clock;

constexpr auto kPassPeriod = std::chrono::milliseconds(1000);  // the least time between passes
// Changes nobody reported (a file replaced behind the watch) are seen within a minute.
constexpr int32_t kSafetySeconds = 60;

// The reminders told while their pop-up waits; under g_lockNotice.
WaitingReminders& Waiting() {
    static WaitingReminders* const waiting = new WaitingReminders;
    return *waiting;
}

// The alarms of the calendars the user follows, raised beside the reminders; under
// g_lockNotice, set while the scheduler runs.
std::unique_ptr<FollowedAlarms>& Followed() {
    static auto* const followed = new std::unique_ptr<FollowedAlarms>;
    return *followed;
}

void ClearRunFlag(std::atomic<bool>& running) {
    TheSchedulerSignal().Change([&running] { running = false; });
    g_lockNotice.WakeWaiters();
}

void ArmForNext(std::optional<int32_t> due, int32_t now) {
    int32_t at = AddSeconds32(now, kSafetySeconds);
    if (due && *due < at) at = *due;
    ArmDueAlarm(at);
}

// An answer on the notification of a told reminder, stored at once where its origin keeps
// it, and only where the reminder is still as it was told; the pop-up that waits for it is
// then passed over.
void AnswerTold(const DueReminder& reminder, const NoticeAnswer& answer) {
    RunStoreErrand([reminder, answer] {
        const int32_t now = NowSeconds32();
        const ReminderName name{reminder.origin, reminder.notice.ID};
        if (reminder.origin == AlarmOrigin::Followed) {
            // Changed by a refresh meanwhile: it comes again as it now is.
            if (Followed() && StillDue(*Followed(), reminder.notice, now)) {
                Followed()->Answer(reminder.notice, answer, now);
            }
            PostSettled(name);
            return;
        }
        const std::optional<StoredAnswer> result =
            StoreNoticeAnswer(g_noticeStore, reminder.notice, reminder.notice, answer, now, AnsweredIn::Notification);
        if (!result) return;
        switch (result->written) {
        case NoticeStore::Written::Stored: PostSettled(name); break;
        case NoticeStore::Written::ChangedElsewhere: ShowChangedElsewhereFromAnyThread(); break;
        case NoticeStore::Written::Failed: ShowStoreRefusedFromAnyThread(); break;
        }
    });
}

// Under g_lockNotice, on the thread that holds it: the reminders that came due while their
// pop-up must wait are told, those answered elsewhere settled, and the alarm set for the
// next one. `shown`: the reminder whose pop-up is up, if any.
void LookAtWaiting(const DueReminder* shown, const std::set<int64_t>& skipped) {
    const int32_t now = NowSeconds32();
    WaitingReminders::Look look = Waiting().LookAt(g_noticeStore, Followed().get(), now, shown, skipped, true);
    ArmForNext(look.nextDue, now);
    if (look.settled.empty() && look.told.empty()) return;
    PostWaitingChanges(std::move(look.settled), std::move(look.told), look.waiting,
                       shown != nullptr ? WaitsBehind::Popup : WaitsBehind::Window, &AnswerTold);
}

class StoreLockHeld {
public:
    StoreLockHeld() = default;
    ~StoreLockHeld() {
        g_lockNotice.Unlock();
        HandOverStoreErrands();
    }
    StoreLockHeld(const StoreLockHeld&) = delete;
    StoreLockHeld& operator=(const StoreLockHeld&) = delete;
};

struct SchedulerRun {
    const std::atomic<bool>& running;
    RefusedAnswers refused;
    std::optional<int64_t> seenVersion;  // the store's data version when the last pass began
};

// A due reminder's pop-up, and until it is answered the errands and the reminders that
// come due behind it.
std::optional<NoticeAnswer> PromptDue(const sNotice& notice, AlarmOrigin origin, SchedulerRun& run) {
    // As the store has it: a reminder that follows a kept answer shows that answer.
    DueReminder shown{origin, notice};
    if (origin == AlarmOrigin::Store) {
        std::optional<sNotice> stored;
        if (g_noticeStore.Find(notice.ID, stored) && stored) shown.notice = *stored;
    }
    Waiting().Shown({origin, notice.ID});
    return PromptOnInterfaceThread(
        {origin, notice}, run.running, [] { return SchedulerWoken() || StoreErrandsWaiting(); },
        [&] {
            TakeSchedulerWakes();
            RunStoreErrands();
            LookAtWaiting(&shown, run.refused.Ids());
        });
}

// One pass under the lock; `mustPass` false lets a wake by the store's file alone go by
// when no other connection has committed since the last pass (the watch sees this
// connection's writes too, and another's before they can be read). Then, still under the
// lock, the alarm is set for the next pass. True when the pass ran.
bool RunPassHeld(SchedulerRun& run, bool mustPass) {
    // A backup put back by renaming it over the store is taken up here: the pass after the
    // store watch saw it, or the safety pass.
    const bool moved = g_noticeStore.FollowMovedFile();
    const std::optional<int64_t> version = g_noticeStore.DataVersion();
    const bool pass = mustPass || moved || !version || version != run.seenVersion;
    if (pass) {
        run.seenVersion = version;
        RunNoticePass(
            g_noticeStore, &NowSeconds32,
            [&run](const sNotice& notice, AlarmOrigin origin) { return PromptDue(notice, origin, run); }, run.refused,
            &ShowStoreRefusedFromAnyThread, &ShowChangedElsewhereFromAnyThread, Followed().get());
    }
    RunStoreErrands();
    // Under the lock no write of this process comes between this and the queries below.
    DropChangeWake();
    const int32_t now = NowSeconds32();
    WaitingReminders::Look settled =
        Waiting().LookAt(g_noticeStore, Followed().get(), now, nullptr, run.refused.Ids(), false);
    if (!settled.settled.empty()) {
        PostWaitingChanges(std::move(settled.settled), {}, 0, WaitsBehind::Popup, &AnswerTold);
    }
    ArmForNext(NextPassDue(g_noticeStore, run.refused, Followed().get()), now);
    return pass;
}

}  // namespace

SchedulerSignal& TheSchedulerSignal() {
    // Never destroyed: an exit() from inside Qt runs the static destructors while the
    // thread may still sleep on it, and destroying a waited-on condition blocks.
    static SchedulerSignal* const signal = new SchedulerSignal;
    return *signal;
}

int NoticeThreadProc(std::atomic<bool>& bRunning) {
    SchedulerRun run{bRunning, {}, std::nullopt};
    SchedulerSignal& signal = TheSchedulerSignal();
    steady_clock::time_point lastPass = steady_clock::now();  // the first pass a second after the start
    while (bRunning) {
        signal.Wait([&] { return !bRunning || SchedulerWoken(); });
        signal.WaitUntil(lastPass + kPassPeriod, [&] { return !bRunning; });
        if (!bRunning) return 0;
        // An open reminder dialog or task list holds the lock for as long as it is open;
        // reminders that come due meanwhile are told all the same, from that thread.
        bool mustPass = false;
        while (!g_lockNotice.LockUnless([&] { return !bRunning || SchedulerWoken(); })) {
            if (!bRunning) break;
            TakeSchedulerWakes();
            // Run here only by the window's thread: should this thread take the lock first,
            // its pass looks for itself, knowing which pop-up is up.
            RunStoreErrand([skipped = run.refused.Ids(), self = std::this_thread::get_id()] {
                if (std::this_thread::get_id() != self) LookAtWaiting(nullptr, skipped);
            });
            // What it told now waits for its pop-up.
            mustPass = true;
        }
        if (!bRunning) break;
        StoreLockHeld held;
        mustPass |= TakeSchedulerWakes().change;
        // A look that let the wake go by is no pass: the next may come at once.
        if (RunPassHeld(run, mustPass)) lastPass = steady_clock::now();
    }
    WriteBackNoticeDoc();
    return 0;
}

void StartNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread) {
    if (hThread.joinable()) return;
    LoadNoticeDoc();
    g_noticeStore.SetChangeListener(&WakeNoticeScheduler);
    // "完成任务" (Done) on a repeating reminder needs the calendar code, loaded only then.
    g_noticeStore.SetNextOccurrence(&NextOccurrenceThroughModule);
    WatchNoticeStoreFile(&WakeNoticeSchedulerForStoreFile);
    StartDueAlarm(&WakeNoticeScheduler);
    {
        CLockScope held(&g_lockNotice);
        Followed() = std::make_unique<FollowedAlarms>(GetNoticeDbPath(), &NextOccurrenceThroughModule);
    }
    // The first pass comes a second after the start.
    ResetSchedulerWakes();
    bRunning = true;
    hThread = std::thread([&bRunning] { NoticeThreadProc(bRunning); });
    // A name to tell it by in /proc and in a debugger.
    pthread_setname_np(hThread.native_handle(), "tavro-notice");
}

void StopNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread) {
    ClearRunFlag(bRunning);
    if (hThread.joinable()) hThread.join();
    StopWatchingNoticeStoreFile();
    StopDueAlarm();
    g_noticeStore.SetChangeListener({});
    DiscardSchedulerPopups();
    std::vector<ReminderName> told;
    {
        CLockScope held(&g_lockNotice);
        told = Waiting().Clear();
        Followed().reset();
    }
    for (const ReminderName& name : told) SettleDueReminder(name);
    ClearNoticeDoc();
}
