// SPDX-License-Identifier: MIT
// What wakes the reminder scheduler's thread, which otherwise sleeps: a change that may make
// a reminder due or no longer due, and writes to the store's file. Kept through
// TheSchedulerSignal(), so that its waits see them.
#pragma once

// A change: a write here, a due time come, a clock step or resume, another program's word.
// The next pass comes as soon as passes may, a second after the last. Any thread; while no
// thread runs it is kept for the first pass.
void WakeNoticeScheduler();

// The store's file was written, maybe by another program, whose write may not be readable
// yet: the scheduler looks whether anything was committed, and passes only then.
void WakeNoticeSchedulerForStoreFile();

// The scheduler's side.
struct SchedulerWakes {
    bool change = false;
    bool file = false;
};
// Whether a wake waits. Takes no lock, so waits may ask it under theirs.
bool SchedulerWoken();
// The wakes that wait, which no longer do.
SchedulerWakes TakeSchedulerWakes();
// Drops a change wake that came during a pass: the pass's own writes, which the look after
// it covers.
void DropChangeWake();
// Sets the wakes as a new thread starts: a change, for its first pass.
void ResetSchedulerWakes();
