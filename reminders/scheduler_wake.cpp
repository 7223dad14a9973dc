// SPDX-License-Identifier: MIT
#include "reminders/scheduler_wake.h"

#include <atomic>

#include "reminders/process_objects.h"
#include "reminders/scheduler_signal.h"

namespace {
// Set through TheSchedulerSignal(); atomic, so that the store lock's waiters may ask too.
std::atomic<bool> g_changeWake{false};
std::atomic<bool> g_fileWake{false};

void Wake(std::atomic<bool>& flag) {
    TheSchedulerSignal().Change([&flag] { flag = true; });
    g_lockNotice.WakeWaiters();
}
}  // namespace

void WakeNoticeScheduler() { Wake(g_changeWake); }

void WakeNoticeSchedulerForStoreFile() { Wake(g_fileWake); }

bool SchedulerWoken() { return g_changeWake || g_fileWake; }

SchedulerWakes TakeSchedulerWakes() {
    SchedulerWakes taken;
    TheSchedulerSignal().Change([&taken] {
        taken.change = g_changeWake.exchange(false);
        taken.file = g_fileWake.exchange(false);
    });
    return taken;
}

void DropChangeWake() {
    TheSchedulerSignal().Change([] { g_changeWake = false; });
}

void ResetSchedulerWakes() {
    TheSchedulerSignal().Change([] {
        g_changeWake = true;
        g_fileWake = false;
    });
}
