// SPDX-License-Identifier: MIT
#include "reminders/notice_doc.h"

#include <cstdint>
#include <string>

#include <json/value.h>

#include "data/config_store.h"
#include "reminders/process_objects.h"
#include "platform/warning.h"

namespace {
const char* const kNoticeDataKey = "notice_data";
// Each wait for the settings file's lock at stop.
constexpr uint32_t kWriteBackLockMs = 2000;
}  // namespace

void LoadNoticeDoc() {
    Json::Value document;
    std::string text;
    if (ConfigStore::GetValue(kNoticeDataKey, text)) ParseJsonText(text, document);
    g_noticeDoc = document;
}

void WriteBackNoticeDoc() {
    CLockScope scope(&g_lockPanel);
    if (!ConfigStore::SetValue(kNoticeDataKey, StyledJsonText(g_noticeDoc), kWriteBackLockMs)) {
        platform::Warn("notice_data not saved: the settings file stayed locked or could not be written");
    }
}

void ClearNoticeDoc() {
    // clear() empties an array or object and would throw on any other kind of value.
    if (g_noticeDoc.isArray() || g_noticeDoc.isObject()) g_noticeDoc.clear();
}
