// SPDX-License-Identifier: MIT
// Notices writes to the reminder store's file by anyone, other processes included (the
// command-line program), so that the scheduler need not ask the store on a timer.
// User-interface thread only; the calls come on it too.
#pragma once

#include <functional>

// Starts watching GetNoticeDbPath(); `onChange` runs after each write seen. Does nothing
// without an application. A second call replaces the first.
void WatchNoticeStoreFile(std::function<void()> onChange);
void StopWatchingNoticeStoreFile();
