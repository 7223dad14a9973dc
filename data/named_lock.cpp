// SPDX-License-Identifier: MIT
#include "data/named_lock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "data/text_codec.h"
#include "platform/warning.h"

// Turns a file path into a lock name and polls the platform's file lock under that name until it
// is held, found unusable or out of time. Lock returns true for the first two, and IsHeld tells
// them apart.
CLockNamedMutex::~CLockNamedMutex() { m_lock.Unlock(); }

std::string CLockNamedMutex::LockName(const std::string& path) {
    std::u16string name = Utf8ToWideString(path);
    for (char16_t& c : name) {
        if (c == u'\\' || c == u'/' || c == u':') c = u'_';
    }
    const size_t keep = 30;
    // Paths that agree in their last 30 characters share one lock.
    if (name.size() > keep) name = name.substr(name.size() - keep);
    return WideToAnsi(name);
}

bool CLockNamedMutex::Lock(const std::string& path, uint32_t timeoutMs) {
    if (m_lock.IsHeld()) return true;
    const uint32_t start = platform::TickCount();
    const std::string name = LockName(path);
    do {
        switch (m_lock.TryAcquire(name)) {
        case platform::FileLock::Attempt::Held: return true;
        case platform::FileLock::Attempt::Failed: {
            static std::atomic<bool> said{false};
            if (!said.exchange(true)) {
                platform::Warn("cannot use the lock file (%s); going on without the lock", m_lock.FailureReason().c_str());
            }
            return true;
        }
        case platform::FileLock::Attempt::Busy: break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (static_cast<uint32_t>(platform::TickCount() - start) < timeoutMs);
    return false;
}
