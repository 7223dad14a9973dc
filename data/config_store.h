// The settings file "config.db": one styled JSON object, percent-encoded.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

class ConfigStore {
public:
    // Waits without limit for another process's lock on the file.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

    static bool GetValue(std::string key, std::string& value);
    // False also when the file's lock is not had within `lockTimeoutMs` (for each access).
    static bool SetValue(std::string key, std::string value, uint32_t lockTimeoutMs = kWaitForever);

private:
    static std::string ReadFileText(bool& ok, uint32_t lockTimeoutMs = kWaitForever);
    static bool WriteFileText(const std::string& text, uint32_t lockTimeoutMs = kWaitForever);
    static Json::Value ReadDocument(bool& ok, uint32_t lockTimeoutMs = kWaitForever);
    static bool WriteDocument(Json::Value document, uint32_t lockTimeoutMs = kWaitForever);
};

// The document text exactly as Json::StyledWriter writes it.
std::string StyledJsonText(const Json::Value& value);
// Parses with comments collected; the reader's result is returned, the value kept as read.
bool ParseJsonText(const std::string& text, Json::Value& value);
