// SPDX-License-Identifier: MIT
#include "calendar/reminder_uid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace {
// Builds and takes apart the two UID forms, which share one prefix and suffix. Both parsers strip
// that frame with Inner and read their numbers with ParseWhole. They differ only in what they
// expect in between: a 32-digit identity and an id, or an id and a creation time.
constexpr std::string_view kPrefix = "tavro-";
constexpr std::string_view kSuffix = "@tavro";
constexpr size_t kIdentityLength = 32;

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first foreign character, so the end check refuses "12x"; a number
    // too large for T fails through `ec`.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The part between "tavro-" and "@tavro", or empty.
std::string_view Inner(const std::string& uid) {
    std::string_view text = uid;
    // A UID no longer than both ends together (12 characters) has no middle, and the lengths below
    // would underflow for a shorter one.
    if (!text.starts_with(kPrefix) || !text.ends_with(kSuffix) || text.size() <= kPrefix.size() + kSuffix.size()) {
        return {};
    }
    return text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
}
}  // namespace

std::string ReminderUid(const std::string& storeIdentity, int64_t id) {
    // The identity is not checked here; only one of exactly 32 hex digits will parse back.
    return std::string(kPrefix) + storeIdentity + "-" + std::to_string(id) + std::string(kSuffix);
}

bool ParseReminderUid(const std::string& uid, std::string& storeIdentity, int64_t& id) {
    const std::string_view text = Inner(uid);
    if (text.size() <= kIdentityLength + 1 || text[kIdentityLength] != '-') return false;
    const std::string_view identity = text.substr(0, kIdentityLength);
    if (!std::all_of(identity.begin(), identity.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return false;
    }
    // `id` may already be overwritten when this fails, while `storeIdentity` is set only on
    // success.
    if (!ParseWhole(text.substr(kIdentityLength + 1), id)) return false;
    storeIdentity = std::string(identity);
    return true;
}

std::string LegacyReminderUid(int64_t id, int32_t addTime) {
    return std::string(kPrefix) + std::to_string(id) + "-" + std::to_string(addTime) + std::string(kSuffix);
}

bool ParseLegacyReminderUid(const std::string& uid, int64_t& id, int32_t& addTime) {
    const std::string_view text = Inner(uid);
    // The creation time may be negative, so the first '-' after the id separates them.
    const size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    // "7--5" splits at its first dash into id 7 and time -5.
    return ParseWhole(text.substr(0, dash), id) && ParseWhole(text.substr(dash + 1), addTime);
}
