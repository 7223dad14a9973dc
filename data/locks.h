// SPDX-License-Identifier: MIT
// The small lock family that guards the reminder store and the tool panel's flag.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CLockObj {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Recursive in-process lock. A thread that waits for it sleeps until it is released, so a
// long hold (a dialog open for minutes) costs the waiter nothing. Its state is plain data
// behind a short-held mutex, so destroying it never waits, even while a thread holds it.
class CLockMultiThread : public CLockObj {
public:
    CLockMultiThread() = default;
    CLockMultiThread(const CLockMultiThread&) = delete;
    CLockMultiThread& operator=(const CLockMultiThread&) = delete;

    void Lock() override;
    void Unlock() override;
    // One attempt without waiting; the user-interface thread never blocks on the store lock.
    bool TryLock();
    // Waits until the lock is taken, or until `giveUp` is true; `giveUp` is asked again
    // at every release and at every WakeWaiters. False when it gave up.
    bool LockUnless(const std::function<bool()>& giveUp);
    // Makes the threads in LockUnless ask their `giveUp` again. Whoever changes what
    // `giveUp` reads calls this afterwards.
    void WakeWaiters();

private:
    bool TakeLocked(std::thread::id self);  // with m_state held

    std::mutex m_state;
    std::condition_variable m_released;
    std::thread::id m_owner;
    unsigned m_depth = 0;
};

// Scoped lock: Lock in the constructor, Unlock in the destructor.
class CLockScope {
public:
    explicit CLockScope(CLockObj* lock) : m_pLock(lock) { m_pLock->Lock(); }
    ~CLockScope() { m_pLock->Unlock(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CLockObj* m_pLock;
};
