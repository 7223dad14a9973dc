// SPDX-License-Identifier: MIT
#include "cli/list_format.h"

#include <json/json.h>

#include "data/notice_time.h"
#include "reminders/task_columns.h"

namespace {

std::string EscapeLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string ListLine(const sNotice& n, bool withStatus) {
    std::string line =
        std::to_string(n.ID) + '\t' + FormatLocalTime(n.noticeTime) + '\t' + IntervalCellText(n.noticeInterval) + '\t';
    if (withStatus) line += n.isOver ? "done\t" : "pending\t";
    return line + EscapeLine(n.noticeContent) + '\n';
}

std::string ListJson(const std::vector<sNotice>& notices) {
    Json::Value array(Json::arrayValue);
    for (const sNotice& n : notices) {
        Json::Value item(Json::objectValue);
        item["id"] = static_cast<Json::Int64>(n.ID);
        item["due"] = FormatLocalTime(n.noticeTime);
        item["due_epoch"] = n.noticeTime;
        item["interval"] = n.noticeInterval;
        item["text"] = n.noticeContent;
        item["finished"] = n.isOver != 0;
        item["added"] = FormatLocalTime(n.noticeAddTime);
        item["added_epoch"] = n.noticeAddTime;
        array.append(std::move(item));
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, array) + '\n';
}
