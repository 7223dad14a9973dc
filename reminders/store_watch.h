// SPDX-License-Identifier: MIT
// Notices writes to the reminder store's file by anyone, other processes included (the
// command-line program), so that the scheduler need not ask the store on a timer.
// User-interface thread only; the calls come on it too.
#pragma once

#include <functional>

// Starts watching GetNoticeDbPath(), its write-ahead log while the store is in WAL mode,
// and whatever file takes its path; `onChange` runs after each write seen and after
// another file took the path, and again a few times over the next seconds, for a commit
// that can be read only later. Does nothing without an application. A second call
// replaces the first.
void WatchNoticeStoreFile(std::function<void()> onChange);
void StopWatchingNoticeStoreFile();
