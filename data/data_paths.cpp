// SPDX-License-Identifier: MIT
#include "data/data_paths.h"

#include "platform/platform.h"

namespace {
const char* const kDataFiles[] = {"notice.db", "config.db", "config.db.bad"};

// The caches below are never destroyed: an exit() from inside Qt stops the scheduler after
// the static objects are gone, and its write-back of the settings still needs the path.

// The data folder, found once. Files left open to others by an earlier version,
// a restore or a wide umask are made private before anything reads them.
const std::string& DataFolder() {
    static const std::string* const dir = new std::string([] {
        std::string found = platform::DataDir();
        for (const char* name : kDataFiles) {
            if (!found.empty()) platform::KeepPrivate(found + "/" + name);
        }
        // When the folder cannot be made the path is still given: opening it then
        // fails, and the caller reports that.
        return found.empty() ? platform::DataHome() + "/tavro" : found;
    }());
    return *dir;
}
}  // namespace

std::string GetNoticeDbPath() {
    static const std::string* const path = new std::string(DataFolder() + "/notice.db");
    return *path;
}

std::string GetConfigDbPath() {
    static const std::string* const path = new std::string(DataFolder() + "/config.db");
    return *path;
}
