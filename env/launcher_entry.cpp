// SPDX-License-Identifier: MIT
#include "env/launcher_entry.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/platform.h"
#include "env/skin_folder.h"
#include "env/desktop_entry.h"

namespace {

// Named after the application id, the user's entry takes the place of the installed one.
constexpr const char* kEntryName = "io.github.tavro.TavroHelper.desktop";
constexpr const char* kShippedName = "TavroHelper.desktop";
// What earlier versions installed; left beside the new entry it would double it.
constexpr const char* kLegacyName = "TavroHelper.desktop";

std::string LegacyEntryBeside(const std::string& installed) {
    const size_t slash = installed.find_last_of('/');
    return installed.substr(0, slash == std::string::npos ? 0 : slash + 1) + kLegacyName;
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0 || errno == ENOENT; }

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

std::string ShippedLauncherEntryPath() { return ProgramSkinRoot().dir + "skin/" + kShippedName; }

std::string InstalledLauncherEntryPath() { return platform::DataHome() + "/applications/" + kEntryName; }

bool InstallLauncherEntry(const std::string& shipped, const std::string& program, const std::string& installed) {
    if (program.empty() || installed.empty()) return false;
    std::optional<std::string> source = ReadFile(shipped);
    if (!source) return false;
    std::optional<std::string> entry = EntryStarting(*source, program);
    if (!entry) return false;
    // Desktops rebuild their menus on every change in this folder: write only news.
    if (ReadFile(installed) != entry) {
        size_t slash = installed.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !platform::MakeDirs(installed.substr(0, slash), 0700)) {
            return false;
        }
        if (!platform::WriteFileAtomically(installed, *entry, 0644)) return false;
    }
    if (LegacyEntryBeside(installed) != installed) RemoveFile(LegacyEntryBeside(installed));
    return true;
}

bool RemoveLauncherEntry(const std::string& installed) {
    const bool removed = RemoveFile(installed);
    return RemoveFile(LegacyEntryBeside(installed)) && removed;
}
