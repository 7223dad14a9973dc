// SPDX-License-Identifier: MIT
// What the scheduler thread sleeps on: a stop, a change of the store, a pop-up's answer.
// Whoever changes one of them does so through Change(), which wakes the thread to look.
#pragma once

#include <condition_variable>
#include <mutex>

class SchedulerSignal {
public:
    template <class Edit>
    void Change(Edit edit) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            edit();
        }
        m_changed.notify_all();
    }

    template <class Ready>
    void Wait(Ready ready) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, ready);
    }

    // False when `deadline` came first.
    template <class Clock, class Duration, class Ready>
    bool WaitUntil(const std::chrono::time_point<Clock, Duration>& deadline, Ready ready) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_until(lock, deadline, ready);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The one the scheduler thread and its pop-ups share.
SchedulerSignal& TheSchedulerSignal();
