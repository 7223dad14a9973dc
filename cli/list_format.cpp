// SPDX-License-Identifier: MIT
#include "cli/list_format.h"

#include <ctime>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "data/interval_table.h"
#include "data/notice_time.h"
#include "data/utf8_check.h"
#include "data/visible_text.h"

// Turns reminders into the text of `tavro list`, without opening the store or printing anything.
// ListLine builds one line, with the interval worded by IntervalInMinutes: 600 seconds reads "10
// min", while 90, not being whole minutes, reads "90 s". ListJson builds one array and gives both
// times twice, as epoch seconds and through IsoLocalTime.
std::string IntervalInMinutes(int32_t interval, InterfaceLanguage language) {
    const bool chinese = language == InterfaceLanguage::Chinese;
    if (interval <= 0) return chinese ? IntervalText(kNoReminderIndex) : "none";
    if (interval % 60 != 0) return std::to_string(interval) + (chinese ? "秒" : " s");
    return std::to_string(interval / 60) + (chinese ? "分钟" : " min");
}

namespace {
std::string Line(const std::string& id, const sNotice& n, bool withStatus, InterfaceLanguage language,
                 const std::string& rule) {
    std::string line =
        id + '\t' + FormatLocalTime(n.noticeTime) + '\t' + IntervalInMinutes(n.noticeInterval, language) + '\t';
    if (withStatus) line += n.isOver ? "done\t" : "pending\t";
    line += VisibleText(n.noticeContent);
    if (!rule.empty()) line += '\t' + VisibleText(rule);
    return line;
}
}  // namespace

std::string ListLine(const sNotice& n, bool withStatus, InterfaceLanguage language, const std::string& rule) {
    return Line(std::to_string(n.ID), n, withStatus, language, rule) + '\n';
}

std::string FollowedListLine(const ListedFollowed& listed, bool withStatus, InterfaceLanguage language) {
    return Line(FollowedAlarmName(listed.alarm.id), listed.alarm.AsNotice(), withStatus, language, listed.alarm.rule) +
           "\tfrom \"" + VisibleText(listed.calendar) + "\"\n";
}

std::string IsoLocalTime(int32_t seconds) {
    const time_t t = seconds;
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return {};
    char text[64];
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts);
    // strftime returns 0 when the text does not fit, which makes `out` empty; the size test below
    // then keeps the insert position from wrapping around.
    std::string out(text, length);
    if (out.size() >= 5) out.insert(out.size() - 2, ":");  // +0800 -> +08:00
    return out;
}

namespace {

// A JSON string as jsoncpp writes it, its text as UTF-8 bytes: one writer for all.
std::string Quoted(const std::string& text) {
    static const std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    std::ostringstream out;
    writer->write(Json::Value(text), &out);
    return std::move(out).str();
}

// One member, its names in the order jsoncpp sorts them; the values as JSON already.
std::string Member(const std::string& added, const std::string& addedEpoch, const std::string& calendar, int32_t due,
                   bool finished, const std::string& id, int32_t interval, const std::string* rule,
                   const std::string& text) {
    return "{\"added\":" + added + ",\"added_epoch\":" + addedEpoch + ",\"calendar\":" + calendar + ",\"due\":\"" +
           IsoLocalTime(due) + "\",\"due_epoch\":" + std::to_string(due) +
           ",\"finished\":" + (finished ? "true" : "false") + ",\"id\":" + id +
           ",\"interval\":" + std::to_string(interval) + ",\"repeat\":" + (rule ? Quoted(*rule) : "null") +
           ",\"text\":" + Quoted(text) + "}";
}

}  // namespace

std::string ListJsonMember(const sNotice& n, const std::string* rule, bool& notUtf8) {
    notUtf8 = false;
    const std::string text = WithReplacementCharacters(n.noticeContent, &notUtf8);
    return Member(Quoted(IsoLocalTime(n.noticeAddTime)), std::to_string(n.noticeAddTime), "null", n.noticeTime,
                  n.isOver != 0, std::to_string(n.ID), n.noticeInterval, rule, text);
}

std::string FollowedJsonMember(const ListedFollowed& f) {
    return Member("null", "null", Quoted(WithReplacementCharacters(f.calendar, nullptr)), f.alarm.due, f.alarm.finished,
                  Quoted(FollowedAlarmName(f.alarm.id)), f.alarm.interval,
                  f.alarm.rule.empty() ? nullptr : &f.alarm.rule, WithReplacementCharacters(f.alarm.text, nullptr));
}
