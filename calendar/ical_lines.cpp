// SPDX-License-Identifier: MIT
#include "calendar/ical_lines.h"

#include <algorithm>
#include <cctype>

#include "data/utf8_check.h"

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// One unfolded content line and the physical line it starts on.
struct ContentLine {
    int line;
    std::string text;
};

bool Unfold(std::string_view text, std::vector<ContentLine>& out, CalendarError& error) {
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
            if (out.empty()) {
                error = {number, "a continued line with no line before it"};
                return false;
            }
            out.back().text.append(raw.substr(1));
        } else if (!raw.empty()) {
            out.push_back({number, std::string(raw)});
        }
    }
    // Checked once unfolded: a writer may fold a line inside a multi-byte character.
    for (const ContentLine& line : out) {
        if (!IsValidUtf8(line.text) || line.text.find('\0') != std::string::npos) {
            error = {line.line, "the text is not valid UTF-8"};
            return false;
        }
    }
    return true;
}

// The property name, or empty when the line is not NAME[;params]:value.
std::string_view NameOf(std::string_view line, std::string_view& value) {
    size_t nameEnd = 0;
    while (nameEnd < line.size() && IsNameChar(line[nameEnd])) ++nameEnd;
    if (nameEnd == 0 || nameEnd == line.size() || (line[nameEnd] != ':' && line[nameEnd] != ';')) return {};
    bool quoted = false;
    for (size_t i = nameEnd; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            value = line.substr(i + 1);
            return line.substr(0, nameEnd);
        }
    }
    return {};
}

}  // namespace

int ComponentLines::LineOf(const std::string& name) const {
    const auto found = properties.find(name);
    return found == properties.end() ? beginLine : found->second;
}

bool ScanCalendarLines(std::string_view text, std::vector<ComponentLines>& components, CalendarError& error) {
    std::vector<ContentLine> lines;
    if (!Unfold(text, lines, error)) return false;
    components.clear();
    struct Open {
        std::string name;
        int line;
    };
    std::vector<Open> open;
    bool sawCalendar = false;
    for (const ContentLine& content : lines) {
        std::string_view value;
        const std::string name = Upper(NameOf(content.text, value));
        if (name.empty()) {
            error = {content.line, "not a content line of the form NAME:value"};
            return false;
        }
        if (name == "BEGIN") {
            const std::string kind = Upper(value);
            if (open.empty() && kind != "VCALENDAR") {
                error = {content.line, "BEGIN:" + std::string(value) + " outside a VCALENDAR"};
                return false;
            }
            sawCalendar = true;
            if (open.size() == 1 && (kind == "VTODO" || kind == "VEVENT")) {
                components.push_back({content.line, {}});
            }
            open.push_back({kind, content.line});
        } else if (name == "END") {
            if (open.empty() || open.back().name != Upper(value)) {
                error = {content.line, "END:" + std::string(value) +
                                           (open.empty() ? " with nothing begun"
                                                         : " where END:" + open.back().name + " was expected")};
                return false;
            }
            open.pop_back();
        } else if (open.empty()) {
            error = {content.line, "a property outside a VCALENDAR"};
            return false;
        } else if (open.size() >= 2 && !components.empty() && open[1].line == components.back().beginLine) {
            // A property of the current to-do or event, or of its alarm.
            std::string key = open.size() == 2 ? name : open.back().name + "/" + name;
            components.back().properties.emplace(std::move(key), content.line);
        }
    }
    if (!open.empty()) {
        error = {open.back().line, "BEGIN:" + open.back().name + " is never ended"};
        return false;
    }
    if (!sawCalendar) {
        error = {lines.empty() ? 1 : lines.front().line, "not an iCalendar file: no BEGIN:VCALENDAR"};
        return false;
    }
    return true;
}
