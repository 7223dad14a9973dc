// SPDX-License-Identifier: MIT
#include "reminders/notice_scheduler.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

#include <pthread.h>

#include "data/notice.h"
#include "data/notice_time.h"
#include "desktop/calendar_module_loader.h"
#include "reminders/due_alarm.h"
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

void ClearRunFlag(std::atomic<bool>& running) {
    TheSchedulerSignal().Change([&running] { running = false; });
    g_lockNotice.WakeWaiters();
}

void ArmForNext(std::optional<int32_t> due, int32_t now) {
    int32_t at = AddSeconds32(now, kSafetySeconds);
    if (due && *due < at) at = *due;
    ArmDueAlarm(at);
}

// Under g_lockNotice, on the thread that holds it: the reminders that came due while their
// pop-up must wait are told, those answered elsewhere settled, and the alarm set for the
// next one. `shown`: the reminder whose pop-up is up, if any.
void LookAtWaiting(const sNotice* shown, const std::set<int64_t>& skipped) {
    const int32_t now = NowSeconds32();
    WaitingReminders::Look look = Waiting().LookAt(g_noticeStore, now, shown, skipped, true);
    ArmForNext(look.nextDue, now);
    if (look.settled.empty() && look.told.empty()) return;
    PostWaitingChanges(std::move(look.settled), std::move(look.told), look.waiting,
                       shown != nullptr ? WaitsBehind::Popup : WaitsBehind::Window);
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
std::optional<NoticeAnswer> PromptDue(const sNotice& notice, SchedulerRun& run) {
    std::optional<sNotice> stored;
    g_noticeStore.Find(notice.ID, stored);
    Waiting().Shown(notice.ID);
    return PromptOnInterfaceThread(
        notice, run.running, [] { return SchedulerWoken() || StoreErrandsWaiting(); },
        [&] {
            TakeSchedulerWakes();
            RunStoreErrands();
            LookAtWaiting(stored ? &*stored : nullptr, run.refused.Ids());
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
            g_noticeStore, &NowSeconds32, [&run](const sNotice& notice) { return PromptDue(notice, run); },
            run.refused, &ShowStoreRefusedFromAnyThread, &ShowChangedElsewhereFromAnyThread);
    }
    RunStoreErrands();
    // Under the lock no write of this process comes between this and the queries below.
    DropChangeWake();
    const int32_t now = NowSeconds32();
    WaitingReminders::Look settled = Waiting().LookAt(g_noticeStore, now, nullptr, run.refused.Ids(), false);
    if (!settled.settled.empty()) PostWaitingChanges(std::move(settled.settled), {}, 0, WaitsBehind::Popup);
    ArmForNext(NextPassDue(g_noticeStore, run.refused), now);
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
    // "完成任务" on a repeating reminder needs the calendar code, loaded only then.
    g_noticeStore.SetNextOccurrence(&NextOccurrenceThroughModule);
    WatchNoticeStoreFile(&WakeNoticeSchedulerForStoreFile);
    StartDueAlarm(&WakeNoticeScheduler);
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
    std::vector<int64_t> told;
    {
        CLockScope held(&g_lockNotice);
        told = Waiting().Clear();
    }
    for (const int64_t id : told) SettleDueReminder(id);
    ClearNoticeDoc();
}
