// SPDX-License-Identifier: MIT
// The reminder scheduler: a thread that raises due reminders when they fall due.
//
// The tool panel keeps the run flag and the thread (its m_bRunning and m_hThread) and
// calls, on the user-interface thread:
//   StartNoticeScheduler(m_bRunning, m_hThread);   // once, when the panel is set up
//   StopNoticeScheduler(m_bRunning, m_hThread);    // when the helper ends, then
//   CloseReminderWindows();                        // (reminder_windows.h)
//
// Each pass holds g_lockNotice while its reminders are shown one after the other on the
// user-interface thread, so no pass runs while a reminder dialog or task list is open
// there. Passes are at least a second apart; between them the thread sleeps until the
// wall-clock alarm rings at the earliest due time in the store (or when the clock is set,
// or the machine resumes), a change of the store (scheduler_wake.h) or a stop, and at most
// a minute. While a pop-up waits for its answer, or a dialog or task list holds the lock,
// the reminders that come due are told at their time all the same (waiting_notices.h).
// Every wait of the thread, for the lock or an answer too, sleeps until what it waits for,
// a wake or a stop, so stopping ends it promptly whatever is open.
#pragma once

#include <atomic>
#include <thread>

#include "reminders/scheduler_wake.h"

// Loads g_noticeDoc from "notice_data", sets the flag and starts the thread. Does nothing
// while a thread started earlier has not been stopped.
void StartNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread);

// Clears the flag, waits for the thread, closes the pop-up it may have left open without
// storing, and clears g_noticeDoc. A stop during a pass writes "notice_data" back, giving
// up after a few seconds while another process holds the settings file; a stop while the
// thread waits between passes ends it at once and writes nothing.
void StopNoticeScheduler(std::atomic<bool>& bRunning, std::thread& hThread);


// The thread's loop; returns 0.
int NoticeThreadProc(std::atomic<bool>& bRunning);
