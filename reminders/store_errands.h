// SPDX-License-Identifier: MIT
// Work on the store for whichever thread holds g_lockNotice, which it may hold for long: a
// scheduler pass while its pop-up waits for the answer, or the user-interface thread while
// a reminder dialog or task list is open there. An errand runs under the lock on the
// thread that holds it, in the order given; while nobody holds it, on the user-interface
// thread.
#pragma once

#include <functional>

// Any thread. An errand is short: a few reads or writes of the store.
void RunStoreErrand(std::function<void()> errand);

// The thread that holds g_lockNotice: runs the errands that wait.
void RunStoreErrands();
// Whether errands wait. Takes no lock of the scheduler's, so it may be asked under one.
bool StoreErrandsWaiting();
// The thread that has just released g_lockNotice: errands given since its last
// RunStoreErrands go to the user-interface thread.
void HandOverStoreErrands();
