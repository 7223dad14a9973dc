// The settings file "config.db": one styled JSON object, percent-encoded.
#pragma once

#include <string>

#include <json/value.h>

class ConfigStore {
public:
    static bool GetValue(std::string key, std::string& value);
    static bool SetValue(std::string key, std::string value);

private:
    static std::string ReadFileText(bool& ok);
    static bool WriteFileText(const std::string& text);
    static Json::Value ReadDocument(bool& ok);
    static bool WriteDocument(Json::Value document);
};

// The document text exactly as Json::StyledWriter writes it.
std::string StyledJsonText(const Json::Value& value);
// Parses with comments collected; the reader's result is returned, the value kept as read.
bool ParseJsonText(const std::string& text, Json::Value& value);
