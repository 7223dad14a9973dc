// The small lock family that guards the reminder store and the tool panel's flag.
#pragma once

#include <mutex>

class CLockObj {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Recursive in-process lock. Destruction waits until no other thread holds it.
class CLockMultiThread : public CLockObj {
public:
    CLockMultiThread() = default;
    ~CLockMultiThread();
    CLockMultiThread(const CLockMultiThread&) = delete;
    CLockMultiThread& operator=(const CLockMultiThread&) = delete;

    void Lock() override;
    void Unlock() override;
    // One attempt without waiting; the user-interface thread never blocks on the store lock.
    bool TryLock();

private:
    std::recursive_mutex m_mutex;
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
