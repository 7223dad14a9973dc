#include "reminders/notice_scheduler.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>

#include <json/value.h>

#include "data/config_store.h"
#include "data/notice.h"
#include "reminders/notice_pass.h"
#include "reminders/reminder_messages.h"
#include "reminders/scheduler_popup.h"
#include "shell/process_objects.h"

namespace {
constexpr auto kPassPeriod = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
const char* const kNoticeDataKey = "notice_data";
// Each wait for the settings file's lock at stop.
constexpr uint32_t kWriteBackLockMs = 2000;

// The pause between passes ends early when the flag is cleared. One timed wait rather
// than ten 100 ms sleeps: an idle helper then wakes once a second, not ten times.
std::mutex g_pauseMutex;
std::condition_variable g_pauseEnd;

// Waits about a second between passes. False when the flag was cleared meanwhile.
bool WaitForNextPass(const std::atomic<bool>& running) {
    std::unique_lock<std::mutex> lock(g_pauseMutex);
    return !g_pauseEnd.wait_for(lock, kPassPeriod, [&running] { return !running; });
}

// Clearing the flag under the pause's mutex means the waiting thread cannot miss it.
void ClearRunFlag(std::atomic<bool>& running) {
    {
        std::lock_guard<std::mutex> lock(g_pauseMutex);
        running = false;
    }
    g_pauseEnd.notify_all();
}

// Takes g_lockNotice, held meanwhile by an open reminder dialog or task list, without
// ever missing a stop. False when the flag was cleared first.
bool TakeStoreLock(const std::atomic<bool>& running) {
    while (!g_lockNotice.TryLock()) {
        if (!running) return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

class StoreLockHeld {
public:
    StoreLockHeld() = default;
    ~StoreLockHeld() { g_lockNotice.Unlock(); }
    StoreLockHeld(const StoreLockHeld&) = delete;
    StoreLockHeld& operator=(const StoreLockHeld&) = delete;
};

void RunPass(const std::atomic<bool>& running, RefusedAnswers& refused) {
    if (!TakeStoreLock(running)) return;
    StoreLockHeld held;
    RunNoticePass(
        g_noticeStore, &NowSeconds32,
        [&running](const sNotice& notice) { return PromptOnInterfaceThread(notice, running); }, refused,
        &ShowStoreRefusedFromAnyThread);
}

void WriteBackNoticeDoc() {
    CLockScope scope(&g_lockPanel);
    // The helper is ending and waits for this thread: another process that holds the
    // settings file must not keep it from ending.
    if (!ConfigStore::SetValue(kNoticeDataKey, StyledJsonText(g_noticeDoc), kWriteBackLockMs)) {
        std::fprintf(stderr,
                     "TavroHelper: notice_data not saved: the settings file stayed locked or could "
                     "not be written\n");
    }
}
}  // namespace

int NoticeThreadProc(std::atomic<bool>& bRunning) {
    RefusedAnswers refused;
    while (bRunning) {
        if (!WaitForNextPass(bRunning)) return 0;
        RunPass(bRunning, refused);
    }
    WriteBackNoticeDoc();
    return 0;
}

void StartNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread) {
    if (hThread.joinable()) return;
    Json::Value document;
    std::string text;
    if (ConfigStore::GetValue(kNoticeDataKey, text)) ParseJsonText(text, document);
    g_noticeDoc = document;
    bRunning = true;
    hThread = std::thread([&bRunning] { NoticeThreadProc(bRunning); });
}

void StopNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread) {
    ClearRunFlag(bRunning);
    if (hThread.joinable()) hThread.join();
    DiscardSchedulerPopups();
    // clear() empties an array or object and would throw on any other kind of value.
    if (g_noticeDoc.isArray() || g_noticeDoc.isObject()) g_noticeDoc.clear();
}
