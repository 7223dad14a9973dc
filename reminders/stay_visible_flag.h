// SPDX-License-Identifier: MIT
// The process-wide stay-visible flag: one word, set to 0 or 1 from any thread. While it is
// set the floating widget rests without ticking, so its clearing is told to a listener.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class StayVisibleFlag {
public:
    StayVisibleFlag() = default;
    StayVisibleFlag(const StayVisibleFlag&) = delete;
    StayVisibleFlag& operator=(const StayVisibleFlag&) = delete;

    StayVisibleFlag& operator=(int value) {
        store(value);
        return *this;
    }
    void store(int value) {
        m_value.store(value);
        if (value != 0) return;
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        if (m_onCleared) m_onCleared();
    }
    int load() const { return m_value.load(); }

    // Runs on the clearing thread after every store of 0; held meanwhile, so removing it
    // (an empty function) waits for a call in progress. One listener at a time.
    void SetClearedListener(std::function<void()> listener) {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        m_onCleared = std::move(listener);
    }

private:
    std::atomic<int> m_value{0};
    std::mutex m_listenerMutex;
    std::function<void()> m_onCleared;
};
