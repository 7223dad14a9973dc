// SPDX-License-Identifier: MIT
// Work that must be done before the process-wide objects go, however the process
// ends. Qt's X11 platform ends the process with exit() when its connection breaks,
// past every window and the event loop, so the scheduler is stopped from there too.
// No Qt here.
#pragma once

#include <functional>

// While an object lives, an exit() runs its `stop` before the static objects are
// destroyed. One object at a time; a normal return from main never runs it.
class StopAtProcessExit {
public:
    explicit StopAtProcessExit(std::function<void()> stop);
    ~StopAtProcessExit();
    StopAtProcessExit(const StopAtProcessExit&) = delete;
    StopAtProcessExit& operator=(const StopAtProcessExit&) = delete;

private:
    static void RunArmed();

    std::function<void()> m_stop;
};
