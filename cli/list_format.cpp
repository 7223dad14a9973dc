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

std::string IntervalInMinutes(int32_t interval, InterfaceLanguage language) {
    const bool chinese = language == InterfaceLanguage::Chinese;
    if (interval <= 0) return chinese ? IntervalText(kNoReminderIndex) : "none";
    if (interval % 60 != 0) return std::to_string(interval) + (chinese ? "秒" : " s");
    return std::to_string(interval / 60) + (chinese ? "分钟" : " min");
}

std::string ListLine(const sNotice& n, bool withStatus, InterfaceLanguage language, const std::string& rule) {
    std::string line = std::to_string(n.ID) + '\t' + FormatLocalTime(n.noticeTime) + '\t' +
                       IntervalInMinutes(n.noticeInterval, language) + '\t';
    if (withStatus) line += n.isOver ? "done\t" : "pending\t";
    line += VisibleText(n.noticeContent);
    if (!rule.empty()) line += '\t' + VisibleText(rule);
    return line + '\n';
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

}  // namespace

std::string ListJsonMember(const sNotice& n, const std::string* rule, bool& notUtf8) {
    notUtf8 = false;
    const std::string text = WithReplacementCharacters(n.noticeContent, &notUtf8);
    // The names in the order jsoncpp sorts them.
    return "{\"added\":\"" + IsoLocalTime(n.noticeAddTime) + "\",\"added_epoch\":" + std::to_string(n.noticeAddTime) +
           ",\"due\":\"" + IsoLocalTime(n.noticeTime) + "\",\"due_epoch\":" + std::to_string(n.noticeTime) +
           ",\"finished\":" + (n.isOver != 0 ? "true" : "false") + ",\"id\":" + std::to_string(n.ID) +
           ",\"interval\":" + std::to_string(n.noticeInterval) + ",\"repeat\":" + (rule ? Quoted(*rule) : "null") +
           ",\"text\":" + Quoted(text) + "}";
}
