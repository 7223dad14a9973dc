// SPDX-License-Identifier: MIT
// The fields a reminder shares with a calendar item, and the one table of them. The
// local-change test, the merge, the conflict report, the agreed columns of the sync state
// and the calendar mapping all walk this table: a field added to ReminderFields and not
// to the table does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "data/interval_table.h"
#include "data/notice_db.h"
#include "i18n/translatable.h"

struct ReminderFields {
    std::string text;                        // SUMMARY
    // When the reminder pops up (noticeTime), not the item's DUE as such: read from an item's
    // alarm, else its own time; written as the DUE of a to-do that does not repeat.
    int32_t due = 0;
    int32_t interval = kNoReminderInterval;  // nag interval in seconds; -1: listed, never raised
    bool finished = false;
    RepeatSeries repeat;  // series empty: it does not repeat
    bool operator==(const ReminderFields&) const = default;
};

enum class ReminderField : size_t { Text, Due, Interval, Finished, Repeat };

template <ReminderField Which, auto Member>
struct FieldEntry {
    static constexpr ReminderField field = Which;
    static constexpr auto member = Member;
};

// The table. Its order is the order of ReminderField.
using ReminderFieldTable = std::tuple<FieldEntry<ReminderField::Text, &ReminderFields::text>,
                                      FieldEntry<ReminderField::Due, &ReminderFields::due>,
                                      FieldEntry<ReminderField::Interval, &ReminderFields::interval>,
                                      FieldEntry<ReminderField::Finished, &ReminderFields::finished>,
                                      FieldEntry<ReminderField::Repeat, &ReminderFields::repeat>>;
inline constexpr size_t kReminderFieldCount = std::tuple_size_v<ReminderFieldTable>;

// What a person reads for each field (a source text of the sync's messages, SyncText), and
// its column in the sync state's agreed copy.
struct FieldNames {
    const char* name;
    const char* agreedColumn;
};
inline constexpr std::array<FieldNames, kReminderFieldCount> kFieldNames = {{
    {QT_TRANSLATE_NOOP("SyncText", "内容"), "AGREED_TEXT"},
    {QT_TRANSLATE_NOOP("SyncText", "提醒时间"), "AGREED_DUE"},
    {QT_TRANSLATE_NOOP("SyncText", "提醒间隔"), "AGREED_INTERVAL"},
    {QT_TRANSLATE_NOOP("SyncText", "完成状态"), "AGREED_FINISHED"},
    {QT_TRANSLATE_NOOP("SyncText", "重复规则"), "AGREED_REPEAT"},
}};

namespace reminder_fields_detail {
struct AnyValue {
    template <class T>
    operator T() const;
};
// How many members an aggregate has: the most initialisers it takes.
template <class T, class... Given>
constexpr size_t MemberCount() {
    if constexpr (requires { T{Given{}..., AnyValue{}}; }) {
        return MemberCount<T, Given..., AnyValue>();
    } else {
        return sizeof...(Given);
    }
}
template <class Table, size_t... I>
constexpr bool InOrder(std::index_sequence<I...>) {
    return ((static_cast<size_t>(std::tuple_element_t<I, Table>::field) == I) && ...);
}
}  // namespace reminder_fields_detail

static_assert(reminder_fields_detail::MemberCount<ReminderFields>() == kReminderFieldCount,
              "every field of ReminderFields needs its entry in ReminderFieldTable");
static_assert(reminder_fields_detail::InOrder<ReminderFieldTable>(std::make_index_sequence<kReminderFieldCount>{}),
              "ReminderFieldTable follows the order of ReminderField");

// Calls `visit(entry)` for every field, in the table's order.
template <class Visit>
constexpr void ForEachReminderField(Visit&& visit) {
    std::apply([&](auto... entry) { (visit(entry), ...); }, ReminderFieldTable{});
}

// A set of fields: those changed on one side, those that differ.
class FieldSet {
public:
    constexpr FieldSet() = default;
    constexpr bool has(ReminderField f) const { return m_bits[static_cast<size_t>(f)]; }
    constexpr FieldSet& set(ReminderField f, bool on = true) {
        m_bits[static_cast<size_t>(f)] = on;
        return *this;
    }
    constexpr bool any() const {
        for (bool b : m_bits) {
            if (b) return true;
        }
        return false;
    }
    static constexpr FieldSet All() {
        FieldSet all;
        for (bool& b : all.m_bits) b = true;
        return all;
    }
    constexpr FieldSet operator&(const FieldSet& other) const {
        FieldSet both;
        for (size_t i = 0; i < kReminderFieldCount; ++i) both.m_bits[i] = m_bits[i] && other.m_bits[i];
        return both;
    }
    bool operator==(const FieldSet&) const = default;

private:
    std::array<bool, kReminderFieldCount> m_bits{};
};

// Whether two values of a field say the same: a series by its calendar text (the rule's
// words follow from it).
inline bool SameFieldValue(const std::string& a, const std::string& b) { return a == b; }
inline bool SameFieldValue(int32_t a, int32_t b) { return a == b; }
inline bool SameFieldValue(bool a, bool b) { return a == b; }
inline bool SameFieldValue(const RepeatSeries& a, const RepeatSeries& b) { return a.series == b.series; }

// The fields on which `a` and `b` differ.
inline FieldSet DifferingFields(const ReminderFields& a, const ReminderFields& b) {
    FieldSet differ;
    ForEachReminderField([&](auto entry) {
        differ.set(entry.field, !SameFieldValue(a.*(entry.member), b.*(entry.member)));
    });
    return differ;
}

// `into` takes the fields in `which` from `from`.
inline void TakeFields(ReminderFields& into, const ReminderFields& from, const FieldSet& which) {
    ForEachReminderField([&](auto entry) {
        if (which.has(entry.field)) into.*(entry.member) = from.*(entry.member);
    });
}

inline const char* FieldName(ReminderField f) { return kFieldNames[static_cast<size_t>(f)].name; }
