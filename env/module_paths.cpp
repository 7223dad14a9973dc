// SPDX-License-Identifier: MIT
#include "env/module_paths.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

#include <QFile>
#include <QSaveFile>

#include "platform/platform.h"
#include "env/desktop_entry.h"
#include "env/path_separator.h"

namespace {

// Both caches count as filled once their first byte is non-zero and never change
// afterwards, so the pointers handed out stay valid for the life of the process.
char g_moduleDir[10240];
char g_startupShortcutPath[PATH_MAX];
// Callers live on the user-interface thread; the lock only makes a first fill
// from another thread safe.
std::mutex g_cacheMutex;

constexpr int kShortcutPathCapacity = 1024;  // wide characters

bool FillCache(char* cache, size_t capacity, const std::string& text) {
    if (text.empty() || text.size() >= capacity) return false;
    std::memcpy(cache, text.c_str(), text.size() + 1);
    return true;
}

// Qt names files in UTF-8: a path with other bytes would be written under another name.
bool QtNamesExactly(const std::string& path) {
    return QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(path))).toStdString() == path;
}

// Readable by all as desktop entries are, whatever the umask; replaced atomically.
bool WriteEntryFile(const std::string& path, const std::string& text) {
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const bool written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

std::string WithoutDeletedMarker(std::string path) {
    constexpr std::string_view kMarker = " (deleted)";
    if (path.ends_with(kMarker)) path.resize(path.size() - kMarker.size());
    return path;
}

const std::string& ProgramPath() {
    // Read once, at the first call (main makes it early): a program replaced by an
    // upgrade afterwards is still found under the same name.
    static const std::string path = WithoutDeletedMarker(platform::ExecutablePath());
    return path;
}

const char* GetModuleDir() {
    std::lock_guard lock(g_cacheMutex);
    if (g_moduleDir[0] == '\0') {
        std::string path = ProgramPath();
        size_t sep = FindLastSeparator(path);
        if (sep != std::string::npos) path.resize(sep + 1);
        FillCache(g_moduleDir, sizeof g_moduleDir, path);
    }
    return g_moduleDir;
}

std::u16string GetModuleDirW() { return QFile::decodeName(GetModuleDir()).toStdU16String(); }

int AnsiToWide(const char* source, char16_t* dest, int capacity) {
    if (source == nullptr || dest == nullptr || capacity <= 0) return -1;
    const std::u16string wide = QString::fromUtf8(source).toStdU16String();
    if (wide.empty() || wide.size() >= static_cast<size_t>(capacity)) return -1;
    std::memcpy(dest, wide.data(), wide.size() * sizeof(char16_t));
    dest[wide.size()] = u'\0';
    return 0;
}

int CreateShortcut(const char* target, const char* shortcutPath) {
    char16_t wide[kShortcutPathCapacity];
    if (AnsiToWide(target, wide, kShortcutPathCapacity) != 0 ||
        AnsiToWide(shortcutPath, wide, kShortcutPathCapacity) != 0) {
        return 0;
    }
    // A relative target would be looked up in PATH and might start another program.
    if (target[0] != '/') return 0;
    std::optional<std::string> entry = AutostartEntryText(target);
    if (!entry) return 0;
    std::string path(shortcutPath);
    if (!QtNamesExactly(path)) return 0;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !platform::MakeDirs(path.substr(0, slash), 0700)) {
        return 0;
    }
    return WriteEntryFile(path, *entry) ? 1 : 0;
}

const char* GetStartupShortcutPath() {
    std::lock_guard lock(g_cacheMutex);
    if (g_startupShortcutPath[0] == '\0') {
        const std::string& program = ProgramPath();
        size_t sep = FindLastSeparator(program);
        if (sep == std::string::npos || sep + 1 == program.size()) return nullptr;
        // The program's file name with ".desktop": the entry's name is what the
        // session's autostart looks for.
        std::string path = platform::ConfigHome() + "/autostart/" + program.substr(sep + 1) + ".desktop";
        if (!FillCache(g_startupShortcutPath, sizeof g_startupShortcutPath, path)) return nullptr;
    }
    return g_startupShortcutPath;
}

int AddStartupShortcut() {
    const char* path = GetStartupShortcutPath();
    const std::string& program = ProgramPath();
    if (path == nullptr) return 0;
    // An existing entry is never replaced, whatever it starts or is; looked at, not
    // opened, which would wait forever on a FIFO.
    if (HasStartupShortcut()) return 0;
    CreateShortcut(program.c_str(), path);
    return 0;
}

int RemoveStartupShortcut() {
    if (const char* path = GetStartupShortcutPath()) std::remove(path);
    return 0;
}

bool HasStartupShortcut() {
    const char* path = GetStartupShortcutPath();
    return path != nullptr && ::access(path, F_OK) == 0;
}
