// SPDX-License-Identifier: MIT
// JSON text as the settings file holds it: jsoncpp's styled layout, with
// non-ASCII text written as its UTF-8 bytes.
#pragma once

#include <string>

#include <json/value.h>

// The document text in Json::StyledWriter's layout, non-ASCII characters as UTF-8 bytes.
std::string StyledJsonText(const Json::Value& value);
// Parses with comments collected; the reader's result is returned, the value kept as read.
// A text the reader refuses to walk (nested too deep) gives false and a null value.
bool ParseJsonText(const std::string& text, Json::Value& value);
// Whether `text` is one JSON value with nothing after it but space and comments.
bool IsSingleJsonValue(const std::string& text);
// Turns the \uXXXX escapes of non-ASCII characters inside JSON strings back into
// UTF-8 bytes. Control characters and lone surrogates stay escaped; comments are kept.
std::string JsonEscapesToUtf8(const std::string& json);
