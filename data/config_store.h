// SPDX-License-Identifier: MIT
// The settings file "config.db": one styled JSON object, percent-encoded.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "data/json_text.h"

class ConfigStore {
public:
    // Waits without limit for another process's lock on the file.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

    static bool GetValue(std::string key, std::string& value);
    // False also when the file's lock is not had within `lockTimeoutMs`.
    static bool SetValue(std::string key, std::string value, uint32_t lockTimeoutMs = kWaitForever);

private:
    // What one read of the file gave.
    struct FileText {
        bool ok = false;     // the file is there and could be read
        bool whole = false;  // every byte of it is in `text`: no zero byte, not over the size limit
        std::string text;
    };
    // These run while the caller holds the settings lock, so that a read and the
    // write that follows it are one step for every other process.
    static FileText ReadFileText();
    static bool WriteFileText(const std::string& text);
    // `whole`: the file's entire content was understood as this document.
    static Json::Value ReadDocument(bool& ok, bool& whole);
    static bool WriteDocument(Json::Value document);
};
