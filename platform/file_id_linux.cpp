// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include "platform/platform.h"

namespace platform {

// One stat call yields both numbers, and a failure of any kind, not just a missing file, gives
// nullopt.
std::optional<FileId> FileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace platform
