#include "data/data_paths.h"

#include "platform/platform.h"

namespace {
std::string BuildDataPath(const char* fileName) {
    // When the folder cannot be made the path is still returned: opening it then
    // fails, and the caller reports that.
    std::string dir = platform::DataDir();
    if (dir.empty()) dir = platform::DataHome() + "/tavro";
    return dir + "/" + fileName;
}
}  // namespace

std::string GetNoticeDbPath() {
    static const std::string path = BuildDataPath("notice.db");
    return path;
}

std::string GetConfigDbPath() {
    static const std::string path = BuildDataPath("config.db");
    return path;
}
