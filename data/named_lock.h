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

    // Retries every 10 ms until `timeoutMs` has passed; the first attempt is always made.
    bool Lock(const std::string& path, uint32_t timeoutMs);
    // '\\', '/' and ':' become '_', then the last 30 characters are kept.
    static std::string LockName(const std::string& path);

private:
    platform::FileLock m_lock;
};
