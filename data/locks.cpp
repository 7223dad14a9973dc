#include "data/locks.h"

CLockMultiThread::~CLockMultiThread() {
    // Wait until no other thread holds it; destroying a held mutex is undefined.
    m_mutex.lock();
    m_mutex.unlock();
}

void CLockMultiThread::Lock() { m_mutex.lock(); }
void CLockMultiThread::Unlock() { m_mutex.unlock(); }
bool CLockMultiThread::TryLock() { return m_mutex.try_lock(); }
