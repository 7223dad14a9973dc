// SPDX-License-Identifier: MIT
#include "calendar/reminder_uid.h"

#include <charconv>

namespace {
constexpr std::string_view kPrefix = "tavro-";
constexpr std::string_view kSuffix = "@tavro";

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string ReminderUid(const sNotice& notice) {
    return std::string(kPrefix) + std::to_string(notice.ID) + "-" + std::to_string(notice.noticeAddTime) +
           std::string(kSuffix);
}

bool ParseReminderUid(const std::string& uid, int64_t& id, int32_t& addTime) {
    std::string_view text = uid;
    if (!text.starts_with(kPrefix) || !text.ends_with(kSuffix)) return false;
    text = text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
    // The creation time may be negative, so the first '-' after the id separates them.
    const size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    return ParseWhole(text.substr(0, dash), id) && ParseWhole(text.substr(dash + 1), addTime);
}
