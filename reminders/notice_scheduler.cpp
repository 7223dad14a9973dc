// SPDX-License-Identifier: MIT
#include "reminders/notice_scheduler.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include <pthread.h>

#include "data/notice.h"
#include "desktop/calendar_module_loader.h"
#include "data/data_paths.h"
#include "reminders/followed_alarms.h"
#include "reminders/notice_doc.h"
#include "reminders/notice_pass.h"
#include "reminders/reminder_messages.h"
#include "reminders/scheduler_popup.h"
#include "reminders/scheduler_signal.h"
#include "reminders/store_watch.h"
#include "reminders/process_objects.h"

namespace {
using std::chrono::steady_clock;
using std::chrono::system_clock;

constexpr auto kPassPeriod = std::chrono::milliseconds(1000);  // the least time between passes
// Changes nobody reported (a file replaced behind the watch) are seen within a minute.
constexpr auto kSafetyPeriod = std::chrono::seconds(60);
// time() reads a coarse clock that may lag the one the wait ends by.
constexpr auto kDueMargin = std::chrono::milliseconds(20);

bool g_wakeRequested = false;  // under TheSchedulerSignal()

// Sleeps until the next pass is due: a second after the last one at the least, then
// until `due`, a wake or a minute. False when the flag was cleared meanwhile.
bool WaitForNextPass(const std::atomic<bool>& running, std::optional<int32_t> due) {
    SchedulerSignal& signal = TheSchedulerSignal();
    const system_clock::time_point latest = system_clock::now() + kSafetyPeriod;
    signal.WaitUntil(steady_clock::now() + kPassPeriod, [&running] { return !running; });
    if (!running) return false;
    system_clock::time_point deadline = latest;
    if (due) deadline = std::min(deadline, system_clock::time_point(std::chrono::seconds(*due)) + kDueMargin);
    signal.WaitUntil(deadline, [&running] { return !running || g_wakeRequested; });
    return running;
}

void ClearRunFlag(std::atomic<bool>& running) {
    TheSchedulerSignal().Change([&running] { running = false; });
    g_lockNotice.WakeWaiters();
}

class StoreLockHeld {
public:
    StoreLockHeld() = default;
    ~StoreLockHeld() { g_lockNotice.Unlock(); }
    StoreLockHeld(const StoreLockHeld&) = delete;
    StoreLockHeld& operator=(const StoreLockHeld&) = delete;
};

// One pass; then, still under the lock, when the next one is due. An open reminder dialog
// or task list holds the lock meanwhile, and the thread sleeps until it is released.
std::optional<int32_t> RunPass(const std::atomic<bool>& running, RefusedAnswers& refused, AlarmSource& followed) {
    if (!g_lockNotice.LockUnless([&running] { return !running; })) return std::nullopt;
    StoreLockHeld held;
    // A backup put back by renaming it over the store is taken up here: the pass after the
    // store watch saw it, or the safety pass.
    g_noticeStore.FollowMovedFile();
    RunNoticePass(
        g_noticeStore, &NowSeconds32,
        [&running](const sNotice& notice) { return PromptOnInterfaceThread(notice, running); }, refused,
        &ShowStoreRefusedFromAnyThread, &ShowChangedElsewhereFromAnyThread, &followed);
    // Under the lock no other write comes between this and the query below.
    TheSchedulerSignal().Change([] { g_wakeRequested = false; });
    return NextPassDue(g_noticeStore, refused, &followed);
}

}  // namespace

SchedulerSignal& TheSchedulerSignal() {
    // Never destroyed: an exit() from inside Qt runs the static destructors while the
    // thread may still sleep on it, and destroying a waited-on condition blocks.
    static SchedulerSignal* const signal = new SchedulerSignal;
    return *signal;
}

void WakeNoticeScheduler() {
    TheSchedulerSignal().Change([] { g_wakeRequested = true; });
}

int NoticeThreadProc(std::atomic<bool>& bRunning) {
    std::optional<int32_t> due = NowSeconds32();  // the first pass a second after the start
    RefusedAnswers refused;
    // The calendars the user follows, raised beside the reminders.
    FollowedAlarms followed(GetNoticeDbPath(), &NextOccurrenceThroughModule);
    while (bRunning) {
        if (!WaitForNextPass(bRunning, due)) return 0;
        due = RunPass(bRunning, refused, followed);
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
    WatchNoticeStoreFile(&WakeNoticeScheduler);
    TheSchedulerSignal().Change([] { g_wakeRequested = false; });
    bRunning = true;
    hThread = std::thread([&bRunning] { NoticeThreadProc(bRunning); });
    // A name to tell it by in /proc and in a debugger.
    pthread_setname_np(hThread.native_handle(), "tavro-notice");
}

void StopNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread) {
    ClearRunFlag(bRunning);
    if (hThread.joinable()) hThread.join();
    StopWatchingNoticeStoreFile();
    g_noticeStore.SetChangeListener({});
    DiscardSchedulerPopups();
    ClearNoticeDoc();
}
