// The reminder scheduler: a thread that raises due reminders about once a second.
//
// The tool panel keeps the run flag and the thread (its m_bRunning and m_hThread) and
// calls, on the user-interface thread:
//   StartNoticeScheduler(m_bRunning, m_hThread);   // once, when the panel is set up
//   StopNoticeScheduler(m_bRunning, m_hThread);    // when the helper ends, then
//   CloseReminderWindows();                        // (reminder_windows.h)
//
// Each pass holds g_lockNotice while its reminders are shown one after the other on the
// user-interface thread, so no pass runs while a reminder dialog or task list is open
// there. The thread never waits for the lock or an answer without watching the run flag,
// so stopping ends it promptly whatever is open.
#pragma once

#include <atomic>
#include <thread>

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
