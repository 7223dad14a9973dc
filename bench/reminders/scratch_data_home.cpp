// SPDX-License-Identifier: MIT
// Points the data folder at a temporary one before the process-wide store opens it, so
// a benchmark run never touches the user's reminders. Removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct ScratchDataHome {
    ScratchDataHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_path = pattern;
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~ScratchDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string m_path;
};
// Built before the process-wide objects (default priority), destroyed after them.
__attribute__((init_priority(101))) ScratchDataHome g_scratchDataHome;
}  // namespace
