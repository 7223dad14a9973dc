/*
 * Builds the entry text in memory from the shipped file and the program path, compares it with the
 * installed text, and writes only when the two differ. Failures come back as false.
 */
#include "shell/launcher_entry.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/platform.h"
#include "shell/desktop_entry.h"
#include "shell/module_paths.h"

namespace {

constexpr const char* kEntryName = "TavroHelper.desktop";

// An empty file gives an empty string, not nullopt: only a failed open or read error counts as
// failure.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

std::string ShippedLauncherEntryPath() {
    // No separator is added, so GetModuleDir() has to end in one.
    return std::string(GetModuleDir()) + "skin/" + kEntryName;
}

std::string InstalledLauncherEntryPath() {
    return platform::DataHome() + "/applications/" + kEntryName;
}

bool InstallLauncherEntry(const std::string& shipped, const std::string& program,
                          const std::string& installed) {
    if (program.empty() || installed.empty()) return false;
    std::optional<std::string> source = ReadFile(shipped);
    if (!source) return false;
    std::optional<std::string> entry = EntryStarting(*source, program);
    if (!entry) return false;
    // Desktops rebuild their menus on every change in this folder: write only news.
    if (ReadFile(installed) == entry) return true;
    size_t slash = installed.find_last_of('/');
    // A bare file name, or one directly under the root (slash at 0), has no folder to make.
    if (slash != std::string::npos && slash > 0 && !platform::MakeDirs(installed.substr(0, slash), 0700)) {
        return false;
    }
    return platform::WriteFileAtomically(installed, *entry, 0644);
}

bool RemoveLauncherEntry(const std::string& installed) {
    // errno is read only after remove() has failed.
    return std::remove(installed.c_str()) == 0 || errno == ENOENT;
}
