// The settings file "config.db": one styled JSON object, percent-encoded.
#pragma once

#include <string>

#include <json/value.h>

#include "data/json_text.h"

class ConfigStore {
public:
    static bool GetValue(std::string key, std::string& value);
    static bool SetValue(std::string key, std::string value);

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
