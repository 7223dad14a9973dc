// SPDX-License-Identifier: MIT
#include "data/locks.h"

// A recursive lock made of an owner, a depth and a condition variable. Lock, LockUnless and
// TryLock all go through TakeLocked, which grants a free lock or one the thread already owns; the
// outermost Unlock frees it and wakes the waiters to try again.
bool CLockMultiThread::TakeLocked(std::thread::id self) {
    if (m_depth != 0 && m_owner != self) return false;
    m_owner = self;
    ++m_depth;
    return true;
}

void CLockMultiThread::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> state(m_state);
    m_released.wait(state, [&] { return TakeLocked(self); });
}

bool CLockMultiThread::LockUnless(const std::function<bool()>& giveUp) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> state(m_state);
    bool taken = false;
    // The lock is tried before `giveUp` is asked, so a waiter that finds it free takes it even
    // when `giveUp` is already true.
    m_released.wait(state, [&] { return (taken = TakeLocked(self)) || giveUp(); });
    return taken;
}

void CLockMultiThread::Unlock() {
    {
        std::lock_guard<std::mutex> state(m_state);
        if (m_depth == 0 || m_owner != std::this_thread::get_id()) return;
        if (--m_depth != 0) return;
        m_owner = {};
    }
    m_released.notify_all();
}

bool CLockMultiThread::TryLock() {
    std::lock_guard<std::mutex> state(m_state);
    return TakeLocked(std::this_thread::get_id());
}

void CLockMultiThread::WakeWaiters() {
    // Taking the state mutex orders this after any waiter's check of `giveUp`.
    { std::lock_guard<std::mutex> state(m_state); }
    m_released.notify_all();
}
