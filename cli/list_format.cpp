// SPDX-License-Identifier: MIT
#include "cli/list_format.h"

#include <ctime>

#include <json/json.h>

#include "data/interval_table.h"
#include "data/notice_time.h"
#include "data/utf8_check.h"
#include "data/visible_text.h"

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
    std::string out(text, length);
    if (out.size() >= 5) out.insert(out.size() - 2, ":");  // +0800 -> +08:00
    return out;
}

std::string ListJson(const std::vector<sNotice>& notices, const std::map<int64_t, std::string>& rules,
                     const std::vector<ListedFollowed>& followed, std::vector<int64_t>& notUtf8) {
    Json::Value array(Json::arrayValue);
    for (const sNotice& n : notices) {
        bool replaced = false;
        Json::Value item(Json::objectValue);
        item["id"] = static_cast<Json::Int64>(n.ID);
        item["due"] = IsoLocalTime(n.noticeTime);
        item["due_epoch"] = n.noticeTime;
        item["interval"] = n.noticeInterval;
        const auto rule = rules.find(n.ID);
        item["repeat"] = rule == rules.end() ? Json::Value() : Json::Value(rule->second);
        item["text"] = WithReplacementCharacters(n.noticeContent, &replaced);
        item["finished"] = n.isOver != 0;
        item["added"] = IsoLocalTime(n.noticeAddTime);
        item["added_epoch"] = n.noticeAddTime;
        item["calendar"] = Json::Value();
        if (replaced) notUtf8.push_back(n.ID);
        array.append(std::move(item));
    }
    for (const ListedFollowed& f : followed) {
        Json::Value item(Json::objectValue);
        item["id"] = FollowedAlarmName(f.alarm.id);
        item["due"] = IsoLocalTime(f.alarm.due);
        item["due_epoch"] = f.alarm.due;
        item["interval"] = f.alarm.interval;
        item["repeat"] = f.alarm.rule.empty() ? Json::Value() : Json::Value(f.alarm.rule);
        item["text"] = WithReplacementCharacters(f.alarm.text, nullptr);
        item["finished"] = f.alarm.finished;
        item["added"] = Json::Value();
        item["added_epoch"] = Json::Value();
        item["calendar"] = WithReplacementCharacters(f.calendar, nullptr);
        array.append(std::move(item));
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, array) + '\n';
}
