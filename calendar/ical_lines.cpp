// SPDX-License-Identifier: MIT
#include "calendar/ical_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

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

// Names are ASCII: the locale has no say in them.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// `text` is `upper` in any case.
bool IsName(std::string_view text, std::string_view upper) {
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) { return UpperAscii(a) == b; });
}

bool IsControl(char32_t cp) { return cp != '\t' && (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)); }

// Whether `text` holds a byte that may begin a control character: most lines hold none.
bool MayHoldControls(std::string_view text) {
    static constexpr auto kMay = [] {
        std::array<bool, 256> may{};
        for (int b = 0; b < 0x20; ++b) may[static_cast<size_t>(b)] = b != '\t';
        may[0x7F] = may[0xC2] = true;
        return may;
    }();
    for (const char c : text) {
        if (kMay[static_cast<unsigned char>(c)]) return true;
    }
    return false;
}

// Valid UTF-8 without a NUL, in one look at each byte: most of a calendar is ASCII.
bool IsCleanUtf8(std::string_view text) {
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != 0 && c < 0x80) {
            ++i;
            continue;
        }
        if (c == 0) return false;
        const size_t length = Utf8SequenceAt(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Terminal controls have no place in a calendar (only tab may stand in a value);
// they are kept out of every text that comes from it.
std::string WithoutControls(std::string_view text) {
    if (!MayHoldControls(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i, cp);
        if (IsControl(cp)) {
            out += kReplacement;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

// The content lines of text[begin, end) one at a time, unfolded. A line continued after
// empty lines still continues the line before them.
class LineReader {
public:
    LineReader(std::string_view text, size_t begin, size_t end, int firstLine)
        : m_text(text.substr(0, end)), m_pos(begin), m_number(firstLine - 1) {}

    enum class Result { Line, End, Orphan, TooLong };

    Result Next() {
        std::string_view raw;
        size_t rawEnd = 0;
        do {
            if (m_pos >= m_text.size()) return Result::End;
            m_begin = m_pos;
            raw = Physical(rawEnd);
        } while (raw.empty());
        m_line = m_number;
        if (IsContinuation(raw)) return Result::Orphan;
        if (raw.size() > kCalendarLineLimit) return Result::TooLong;
        m_folded = false;
        m_unfolded = raw;
        m_end = rawEnd;
        // Continuations, past any empty lines between.
        for (;;) {
            const size_t at = m_pos;
            const int number = m_number;
            size_t nextEnd = 0;
            std::string_view next;
            do {
                if (m_pos >= m_text.size()) break;
                next = Physical(nextEnd);
            } while (next.empty());
            if (next.empty() || !IsContinuation(next)) {
                m_pos = at;
                m_number = number;
                return Result::Line;
            }
            if (!m_folded) {
                m_buffer.assign(m_unfolded);
                m_folded = true;
            }
            if (m_buffer.size() + next.size() > kCalendarLineLimit) return Result::TooLong;
            m_buffer.append(next.substr(1));
            m_unfolded = m_buffer;
            m_end = nextEnd;
        }
    }

    std::string_view unfolded() const { return m_unfolded; }
    int line() const { return m_line; }
    size_t begin() const { return m_begin; }
    size_t end() const { return m_end; }

private:
    static bool IsContinuation(std::string_view raw) {
        return !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
    }

    // The next physical line, whichever of CRLF, LF or a lone CR ends it; `end` is past
    // its line break.
    std::string_view Physical(size_t& end) {
        const size_t start = m_pos;
        const char* from = m_text.data() + start;
        const size_t left = m_text.size() - start;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', left));
        const auto* cr = static_cast<const char*>(std::memchr(from, '\r', lf ? static_cast<size_t>(lf - from) : left));
        const char* at = cr ? cr : lf;
        const size_t stop = at ? start + static_cast<size_t>(at - from) : std::string_view::npos;
        ++m_number;
        if (stop == std::string_view::npos) {
            m_pos = end = m_text.size();
            return m_text.substr(start);
        }
        m_pos = end = stop + (m_text[stop] == '\r' && stop + 1 < m_text.size() && m_text[stop + 1] == '\n' ? 2 : 1);
        return m_text.substr(start, stop - start);
    }

    std::string_view m_text;
    size_t m_pos;
    int m_number;
    int m_line = 0;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_folded = false;
    std::string_view m_unfolded;
    std::string m_buffer;
};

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

ComponentKind KindOf(const std::string& name) {
    if (name == "VTODO") return ComponentKind::Todo;
    if (name == "VEVENT") return ComponentKind::Event;
    if (name == "VTIMEZONE") return ComponentKind::Timezone;
    return ComponentKind::Other;
}

// The nesting of BEGIN and END and what stands outside them, line by line; the outline
// as it goes. Stops at the first fault.
class Structure {
public:
    explicit Structure(CalendarOutline& outline) : m_outline(outline) {}

    bool Take(const LineReader& reader, std::string_view unfolded) {
        if (m_firstLine == 0) m_firstLine = reader.line();
        std::string converted;
        std::string_view text = unfolded;
        if (MayHoldControls(unfolded)) text = converted = WithoutControls(unfolded);
        std::string_view value;
        const std::string_view name = NameOf(text, value);
        if (name.empty()) return Fail(reader.line(), "not a content line of the form NAME:value");
        if (IsName(name, "BEGIN")) return Begin(reader, Upper(value), value);
        if (IsName(name, "END")) return End(reader, value);
        if (m_open.empty()) return Fail(reader.line(), "a property outside a VCALENDAR");
        if (m_open.size() == 1) m_outline.calendars.back().lastProperty = reader.begin();
        if (m_open.size() == 2) {
            ComponentSpan& child = m_outline.calendars.back().children.back();
            if (IsName(name, "UID")) Note(child.uid, child.moreIds, reader.begin());
            if (IsName(name, "RECURRENCE-ID")) Note(child.recurrenceId, child.moreIds, reader.begin());
        }
        return true;
    }

    bool Finish() {
        if (!m_open.empty()) {
            return Fail(m_open.back().line, "BEGIN:" + Shown(m_open.back().name) + " is never ended");
        }
        if (!m_sawCalendar)
            return Fail(m_firstLine == 0 ? 1 : m_firstLine, "not an iCalendar file: no BEGIN:VCALENDAR");
        return true;
    }

    const std::optional<CalendarError>& error() const { return m_error; }

private:
    struct Open {
        std::string name;
        int line;
    };

    static void Note(size_t& at, bool& more, size_t begin) {
        if (at == std::string_view::npos) {
            at = begin;
        } else {
            more = true;
        }
    }

    bool Begin(const LineReader& reader, const std::string& kind, std::string_view value) {
        if (m_open.empty() && kind != "VCALENDAR") {
            return Fail(reader.line(), "BEGIN:" + Shown(value) + " outside a VCALENDAR");
        }
        if (m_open.size() >= kCalendarDepthLimit) {
            return Fail(reader.line(),
                        "components nested more than " + std::to_string(kCalendarDepthLimit) + " levels deep");
        }
        m_sawCalendar = true;
        if (m_open.empty())
            m_outline.calendars.push_back({reader.begin(), 0, reader.line(), std::string_view::npos, {}});
        if (m_open.size() == 1) {
            ComponentSpan child;
            child.kind = KindOf(kind);
            child.begin = reader.begin();
            child.line = reader.line();
            m_outline.calendars.back().children.push_back(child);
        }
        m_open.push_back({kind, reader.line()});
        return true;
    }

    bool End(const LineReader& reader, std::string_view value) {
        if (m_open.empty() || m_open.back().name != Upper(value)) {
            return Fail(reader.line(),
                        "END:" + Shown(value) +
                            (m_open.empty() ? " with nothing begun"
                                            : " where END:" + Shown(m_open.back().name) + " was expected"));
        }
        m_open.pop_back();
        if (m_open.size() == 1) m_outline.calendars.back().children.back().end = reader.end();
        if (m_open.empty()) m_outline.calendars.back().end = reader.end();
        return true;
    }

    bool Fail(int line, std::string reason) {
        m_error = CalendarError{line, std::move(reason)};
        return false;
    }

    CalendarOutline& m_outline;
    std::vector<Open> m_open;
    bool m_sawCalendar = false;
    int m_firstLine = 0;
    std::optional<CalendarError> m_error;
};

}  // namespace

int ComponentLines::LineOf(const std::string& name) const {
    const auto found = properties.find(name);
    return found == properties.end() ? beginLine : found->second;
}

// Faults are found in the order a reader meets them in three readings of the file: the
// form of its lines, then their encoding, then their nesting; one pass finds all three.
bool ScanCalendar(std::string_view text, CalendarOutline& outline, CalendarError& error) {
    outline = {};
    if (text.size() > kCalendarSizeLimit) {
        error = {1, "the file is larger than " + std::to_string(kCalendarSizeLimit >> 20) + " MiB"};
        return false;
    }
    const size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    LineReader reader(text, start, text.size(), 1);
    Structure structure(outline);
    std::optional<CalendarError> encoding;
    bool structured = true;
    for (;;) {
        const LineReader::Result result = reader.Next();
        if (result == LineReader::Result::End) break;
        if (result == LineReader::Result::Orphan) {
            error = {reader.line(), "a continued line with no line before it"};
            return false;
        }
        if (result == LineReader::Result::TooLong) {
            error = {reader.line(), "a line longer than " + std::to_string(kCalendarLineLimit >> 20) + " MiB"};
            return false;
        }
        if (encoding) continue;
        const std::string_view unfolded = reader.unfolded();
        // Checked once unfolded: a writer may fold a line inside a multi-byte character.
        if (!IsCleanUtf8(unfolded)) {
            encoding = CalendarError{reader.line(), "the text is not valid UTF-8"};
            continue;
        }
        if (structured) structured = structure.Take(reader, unfolded);
    }
    if (encoding) {
        error = *encoding;
    } else if (structured && structure.Finish()) {
        return true;
    } else {
        error = *structure.error();
    }
    outline = {};
    return false;
}

std::vector<ContentLine> ContentLinesOf(std::string_view text, size_t begin, size_t end, int line) {
    std::vector<ContentLine> lines;
    LineReader reader(text, begin, end, line);
    while (reader.Next() == LineReader::Result::Line)
        lines.push_back({reader.line(), WithoutControls(reader.unfolded())});
    return lines;
}

std::string ContentLineAt(std::string_view text, size_t at) {
    LineReader reader(text, at, text.size(), 1);
    return reader.Next() == LineReader::Result::Line ? WithoutControls(reader.unfolded()) : std::string();
}

std::vector<ContentLine> CalendarHeadLines(std::string_view text, const CalendarSpan& calendar) {
    std::vector<ContentLine> lines;
    auto add = [&](size_t begin, size_t end, int line) {
        std::vector<ContentLine> part = ContentLinesOf(text, begin, end, line);
        lines.insert(lines.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    };
    // Line numbers only matter for items, which are read on their own.
    size_t at = calendar.begin;
    int line = calendar.line;
    for (const ComponentSpan& child : calendar.children) {
        add(at, child.begin, line);
        if (child.kind == ComponentKind::Timezone) add(child.begin, child.end, child.line);
        at = child.end;
        line = child.line;
    }
    add(at, calendar.end, line);
    return lines;
}

ComponentLines LinesOfComponent(const std::vector<ContentLine>& lines) {
    ComponentLines found;
    if (lines.empty()) return found;
    found.beginLine = lines.front().line;
    std::vector<std::string> open;
    for (const ContentLine& content : lines) {
        std::string_view value;
        const std::string name = Upper(NameOf(content.text, value));
        if (name == "BEGIN") {
            open.push_back(Upper(value));
        } else if (name == "END") {
            if (!open.empty()) open.pop_back();
        } else if (!open.empty() && !name.empty()) {
            std::string key = open.size() == 1 ? name : open.back() + "/" + name;
            found.properties.emplace(std::move(key), content.line);
        }
    }
    return found;
}
