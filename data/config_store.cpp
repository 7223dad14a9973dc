// SPDX-License-Identifier: MIT
#include "data/config_store.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/data_paths.h"
#include "data/named_lock.h"
#include "data/text_codec.h"
#include "platform/platform.h"

namespace {
// Far above anything the program writes; a larger file is not taken into memory.
const off_t kMaxFileBytes = 16 * 1024 * 1024;

// A member's text; values that have none (arrays, objects) give false.
bool MemberText(const Json::Value& member, std::string& text) {
    if (member.isArray() || member.isObject()) return false;
    text = member.asString();
    return true;
}

bool IsMissing(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Moves a file that is about to be replaced without having been understood to
// "config.db.bad", byte for byte, so nothing a user typed into it is lost.
bool KeepAside(const std::string& path) { return ::rename(path.c_str(), (path + ".bad").c_str()) == 0; }
}  // namespace

bool ConfigStore::GetValue(std::string key, std::string& value) {
    if (key.empty()) return false;
    CLockNamedMutex lock;
    if (!lock.Lock(GetConfigDbPath(), kWaitForever)) return false;
    bool ok = false, whole = false;
    Json::Value document = ReadDocument(ok, whole);
    if (!ok || !document.isObject() || !document.isMember(key)) return false;
    return MemberText(document[key], value);
}

bool ConfigStore::SetValue(std::string key, std::string value, uint32_t lockTimeoutMs) {
    if (key.empty()) return false;
    const std::string path = GetConfigDbPath();
    CLockNamedMutex lock;
    if (!lock.Lock(path, lockTimeoutMs)) return false;
    // Every writer holds the lock while its temporary file exists, so any seen now is litter.
    if (lock.IsHeld()) platform::RemoveStaleTemporaries(path);
    bool ok = false, whole = false;
    Json::Value document = ReadDocument(ok, whole);
    if (!ok) {
        // A missing file is started afresh; one that is there but cannot be read
        // (a folder in its place, no permission) is not replaced blind.
        if (!IsMissing(path)) return false;
        whole = true;
    }
    if (!whole || !(document.isObject() || document.isNull())) {
        if (!KeepAside(path)) return false;
    }
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document[key] = Json::Value(value);
    return WriteDocument(document);
}

ConfigStore::FileText ConfigStore::ReadFileText() {
    FileText result;
    const int fd = ::open(GetConfigDbPath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return result;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return result;
    }
    result.ok = true;
    if (st.st_size <= kMaxFileBytes) {
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == bytes.size()) {
            result.text = bytes.c_str();  // up to the first zero byte
            result.whole = result.text.size() == bytes.size();
        } else {
            result.ok = false;
        }
    }
    ::close(fd);
    return result;
}

bool ConfigStore::WriteFileText(const std::string& text) {
    // Replaced whole, so an interrupted write leaves the earlier settings.
    return platform::WriteFileAtomically(GetConfigDbPath(), text, 0600);
}

Json::Value ConfigStore::ReadDocument(bool& ok, bool& whole) {
    const FileText file = ReadFileText();
    ok = file.ok;
    whole = file.whole && file.text.empty();
    Json::Value document;
    if (!file.text.empty()) {
        std::vector<char> decoded(file.text.size() * 2 + 1, '\0');
        if (UrlDecodeToAnsi(file.text.c_str(), decoded.data(), static_cast<int>(decoded.size()))) {
            if (ParseJsonText(decoded.data(), document)) {
                whole = file.whole && IsUrlEncoded(file.text) && IsSingleJsonValue(decoded.data());
            } else {
                document = Json::Value();
            }
        }
    }
    return document;
}

bool ConfigStore::WriteDocument(Json::Value document) {
    const std::string styled = StyledJsonText(document);
    std::vector<char> encoded(styled.size() * 3 + 1, '\0');
    if (!UrlEncodeAnsi(styled.c_str(), encoded.data(), static_cast<int>(encoded.size()), 0) || encoded[0] == '\0') {
        return false;
    }
    return WriteFileText(encoded.data());
}
