// SPDX-License-Identifier: MIT
#include "calendar/ical_lines.h"

#include <algorithm>
#include <cctype>

#include "data/utf8_check.h"
#include "data/visible_text.h"

namespace {

// Checks calendar text before the parser sees it and notes where its items stand. Unfold cuts the
// text into physical lines, joins the folded ones and checks size and encoding; ScanCalendarLines
// then walks the joined lines with a stack of open components, which tells it whether each line is
// allowed where it stands and which item it belongs to. The first problem found stops the scan.
// Line numbers count physical lines from 1, blank ones included, so that they match what an editor
// shows.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string Upper(std::string_view text) {
    std::string out(text);
    // Taking unsigned char matters: a byte above 0x7F passed to toupper as a negative number is
    // undefined behaviour.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// The next physical line from `pos`, whichever of CRLF, LF or a lone CR ends it.
std::string_view NextLine(std::string_view text, size_t& pos) {
    const size_t start = pos;
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        pos = text.size();
        return text.substr(start);
    }
    // CRLF is one ending: for "A\r\nB" `end` is 1 and `pos` becomes 3. Taken as two endings it
    // would add a blank line and throw the numbering off.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return text.substr(start, end - start);
}

// Terminal controls have no place in a calendar (only tab may stand in a value);
// they are kept out of every text that comes from it.
std::string WithoutControls(const std::string& text) {
    std::string out;
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i, cp);
        // Tests code points, not bytes: the byte values 0x80 to 0x9F also occur inside ordinary
        // characters, such as É, which is C3 89.
        if (cp != '\t' && (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F))) {
            out += kReplacement;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

bool Unfold(std::string_view text, std::vector<ContentLine>& out, CalendarError& error) {
    if (text.size() > kCalendarSizeLimit) {
        error = {1, "the file is larger than " + std::to_string(kCalendarSizeLimit >> 20) + " MiB"};
        return false;
    }
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view raw = NextLine(text, pos);
        ++number;
        // A blank line does not end a fold: a continuation after it still joins the last line
        // kept.
        if (raw.empty()) continue;
        const bool continued = raw.front() == ' ' || raw.front() == '\t';
        if (continued && out.empty()) {
            error = {number, "a continued line with no line before it"};
            return false;
        }
        std::string& line = continued ? out.back().text : out.emplace_back(ContentLine{number, {}}).text;
        // Tested before appending, so no line grows past the limit; the error names the line where
        // the content line began.
        if (line.size() + raw.size() > kCalendarLineLimit) {
            error = {continued ? out.back().line : number,
                     "a line longer than " + std::to_string(kCalendarLineLimit >> 20) + " MiB"};
            return false;
        }
        // Only the one fold character goes. `SUMMARY:Two` followed by a line of two spaces and
        // `words` gives `SUMMARY:Two words`.
        line.append(continued ? raw.substr(1) : raw);
    }
    // Checked once unfolded: a writer may fold a line inside a multi-byte character.
    for (ContentLine& line : out) {
        // A null byte is valid UTF-8, but the parser takes C strings and would stop reading at it.
        if (!IsValidUtf8(line.text) || line.text.find('\0') != std::string::npos) {
            error = {line.line, "the text is not valid UTF-8"};
            return false;
        }
        // Comes after the check because it decodes the text character by character.
        line.text = WithoutControls(line.text);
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
        // A colon inside quotes belongs to a parameter: in `X;CN="a:b":c` the value is `c`. An
        // unclosed quote hides the colons after it, so such a line has no name and is refused.
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            value = line.substr(i + 1);
            return line.substr(0, nameEnd);
        }
    }
    return {};
}

// A component name as the file gave it: bare when it is a plain name, else a short excerpt.
std::string Shown(std::string_view name) {
    // Keeps long or odd text from the file out of the error message.
    const bool plain = !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), IsNameChar);
    return plain ? std::string(name) : QuotedExcerpt(name);
}

}  // namespace

int ComponentLines::LineOf(const std::string& name) const {
    const auto found = properties.find(name);
    return found == properties.end() ? beginLine : found->second;
}

bool ScanCalendarLines(std::string_view text, ScannedCalendar& scanned, CalendarError& error) {
    scanned = {};
    std::vector<ContentLine>& lines = scanned.lines;
    std::vector<ComponentLines>& components = scanned.components;
    if (!Unfold(text, lines, error)) return false;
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
                error = {content.line, "BEGIN:" + Shown(value) + " outside a VCALENDAR"};
                return false;
            }
            // Counts the components already open, so 64 levels pass and the 65th BEGIN is refused.
            if (open.size() >= kCalendarDepthLimit) {
                error = {content.line,
                         "components nested more than " + std::to_string(kCalendarDepthLimit) + " levels deep"};
                return false;
            }
            // A BEGIN that gets this far is a VCALENDAR or lies inside one.
            sawCalendar = true;
            // The one open component is the VCALENDAR, so this takes its direct children only.
            // FileReader pairs them by index with the parser's components, so a change to this
            // condition needs the same change there.
            if (open.size() == 1 && (kind == "VTODO" || kind == "VEVENT")) {
                components.push_back({content.line, {}});
            }
            open.push_back({kind, content.line});
        } else if (name == "END") {
            // END must close the innermost component. The stack holds upper-case names, so
            // `end:vtodo` closes `BEGIN:VTODO`.
            if (open.empty() || open.back().name != Upper(value)) {
                error = {content.line, "END:" + Shown(value) +
                                           (open.empty() ? " with nothing begun"
                                                         : " where END:" + Shown(open.back().name) + " was expected")};
                return false;
            }
            open.pop_back();
        } else if (open.empty()) {
            error = {content.line, "a property outside a VCALENDAR"};
            return false;
        } else if (open.size() >= 2 && !components.empty() && open[1].line == components.back().beginLine) {
            // A property of the current to-do or event, or of its alarm.
            std::string key = open.size() == 2 ? name : open.back().name + "/" + name;
            // `open[1]` is the item, known by its BEGIN line, so the properties of a VTIMEZONE are
            // not taken for those of the to-do before it. TRIGGER in an alarm becomes
            // `VALARM/TRIGGER`, and emplace keeps the first line when a name repeats.
            components.back().properties.emplace(std::move(key), content.line);
        }
    }
    if (!open.empty()) {
        // Several may be open; the innermost is named, as it is the first that lacks its END.
        error = {open.back().line, "BEGIN:" + Shown(open.back().name) + " is never ended"};
        return false;
    }
    if (!sawCalendar) {
        error = {lines.empty() ? 1 : lines.front().line, "not an iCalendar file: no BEGIN:VCALENDAR"};
        return false;
    }
    return true;
}
