// SPDX-License-Identifier: MIT
#include "sync/sync_lock.h"

#include <filesystem>

bool TakeSyncLock(CLockNamedMutex& lock, const std::string& dbPath) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(dbPath, ec);
    // The lock's name keeps the path's end: a hash of the whole keeps two stores apart.
    const std::string path = ec ? dbPath : absolute.string();
    const std::string name = "sync-" + std::to_string(std::hash<std::string>{}(path));
    return lock.Lock(name, 0);
}
