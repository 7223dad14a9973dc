// SPDX-License-Identifier: MIT
// Cross-process lock named after a file path; an flock on a lock file of that
// name in the per-user runtime folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

class CLockNamedMutex {
public:
    CLockNamedMutex() = default;
    ~CLockNamedMutex();
    CLockNamedMutex(const CLockNamedMutex&) = delete;
    CLockNamedMutex& operator=(const CLockNamedMutex&) = delete;

    // Retries every 10 ms while another holder has the lock, until `timeoutMs` has
    // passed; the first attempt is always made. When the lock file cannot be used
    // at all, waiting cannot help: it says so on stderr (once a run) and returns
    // true without holding the lock, so the caller goes on unguarded.
    bool Lock(const std::string& path, uint32_t timeoutMs);
    // Whether the lock is really held, not just gone without.
    bool IsHeld() const { return m_lock.IsHeld(); }
    // '\\', '/' and ':' become '_', then the last 30 characters are kept.
    static std::string LockName(const std::string& path);

private:
    platform::FileLock m_lock;
};
