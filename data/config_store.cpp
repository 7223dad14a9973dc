#include "data/config_store.h"

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// The settings text must be byte for byte what the styled writer gives; the
// newer builder API formats differently, so the older classes are used on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/reader.h>
#include <json/writer.h>

#include "data/data_paths.h"
#include "data/named_lock.h"
#include "data/text_codec.h"
#include "platform/platform.h"

namespace {
// A member's text; values that have none (arrays, objects) give false.
bool MemberText(const Json::Value& member, std::string& text) {
    if (member.isArray() || member.isObject()) return false;
    text = member.asString();
    return true;
}

// Keeps an unreadable settings text aside before it is replaced, so nothing a
// user typed into the file is lost.
void KeepUnreadableCopy(const std::string& text) {
    if (!text.empty()) platform::WriteFileAtomically(GetConfigDbPath() + ".bad", text, 0600);
}
}  // namespace

std::string StyledJsonText(const Json::Value& value) { return Json::StyledWriter().write(value); }

bool ParseJsonText(const std::string& text, Json::Value& value) {
    return Json::Reader().parse(text, value, true);
}

bool ConfigStore::GetValue(std::string key, std::string& value) {
    if (key.empty()) return false;
    bool ok = false;
    Json::Value document = ReadDocument(ok);
    if (!ok || !document.isObject() || !document.isMember(key)) return false;
    return MemberText(document[key], value);
}

bool ConfigStore::SetValue(std::string key, std::string value, uint32_t lockTimeoutMs) {
    if (key.empty()) return false;
    bool ok = false;
    Json::Value document = ReadDocument(ok, lockTimeoutMs);
    if (!ok) {
        // Missing file: create it empty, private to the user.
        int fd = ::open(GetConfigDbPath().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        document = ReadDocument(ok, lockTimeoutMs);
        if (!ok) return false;
    }
    if (!document.isObject()) {
        bool readOk = false;
        KeepUnreadableCopy(ReadFileText(readOk, lockTimeoutMs));
        document = Json::Value(Json::objectValue);
    }
    document[key] = Json::Value(value);
    return WriteDocument(document, lockTimeoutMs);
}

std::string ConfigStore::ReadFileText(bool& ok, uint32_t lockTimeoutMs) {
    ok = false;
    CLockNamedMutex lock;
    if (!lock.Lock(GetConfigDbPath(), lockTimeoutMs)) return {};
    FILE* file = std::fopen(GetConfigDbPath().c_str(), "rbe");
    if (file == nullptr) return {};
    ok = true;
    std::string text;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        if (size > 0) {
            std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
            if (std::fread(buffer.data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size)) {
                text = buffer.data();  // up to the first zero byte
            } else {
                ok = false;
            }
        }
    } else {
        ok = false;
    }
    std::fclose(file);
    return text;
}

bool ConfigStore::WriteFileText(const std::string& text, uint32_t lockTimeoutMs) {
    CLockNamedMutex lock;
    if (!lock.Lock(GetConfigDbPath(), lockTimeoutMs)) return false;
    // Replaced whole, so an interrupted write leaves the earlier settings.
    return platform::WriteFileAtomically(GetConfigDbPath(), text, 0600);
}

Json::Value ConfigStore::ReadDocument(bool& ok, uint32_t lockTimeoutMs) {
    ok = false;
    Json::Value document;
    const std::string text = ReadFileText(ok, lockTimeoutMs);
    if (!text.empty()) {
        std::vector<char> decoded(text.size() * 2 + 1, '\0');
        if (UrlDecodeToAnsi(text.c_str(), decoded.data(), static_cast<int>(decoded.size()))) {
            if (!ParseJsonText(decoded.data(), document)) document = Json::Value();
        }
    }
    return document;
}

bool ConfigStore::WriteDocument(Json::Value document, uint32_t lockTimeoutMs) {
    const std::string styled = StyledJsonText(document);
    std::vector<char> encoded(styled.size() * 3 + 1, '\0');
    if (!UrlEncodeAnsi(styled.c_str(), encoded.data(), static_cast<int>(encoded.size()), 0) ||
        encoded[0] == '\0') {
        return false;
    }
    return WriteFileText(encoded.data(), lockTimeoutMs);
}
#pragma GCC diagnostic pop
