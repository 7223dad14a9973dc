// SPDX-License-Identifier: MIT
#include "calendar/ical_splice.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <libical/ical.h>

#include "calendar/ical_component.h"
#include "calendar/ical_parse.h"

namespace {

// One content line: its bytes as written (folds included, its end excluded) and unfolded.
struct RawLine {
    std::string_view raw;
    std::string unfolded;
};

struct Block {
    std::string name;  // upper case: VCALENDAR, VTODO, ...
    std::string_view begin, end;
    std::vector<RawLine> properties;
    std::vector<Block> children;
};

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

std::string NameOf(std::string_view unfolded) {
    return Upper(unfolded.substr(0, std::min(unfolded.find_first_of(";:"), unfolded.size())));
}

// Content lines of `text`, whichever of CRLF, LF or a lone CR ends its physical lines.
std::vector<RawLine> ContentLines(std::string_view text, std::string& ending) {
    std::vector<RawLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const size_t next = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (ending.empty() && end < text.size()) ending = text.substr(end, next - end);
        const std::string_view physical = text.substr(pos, end - pos);
        if (!physical.empty() && (physical.front() == ' ' || physical.front() == '\t') && !lines.empty()) {
            RawLine& line = lines.back();
            line.raw = std::string_view(line.raw.data(), physical.data() + physical.size() - line.raw.data());
            line.unfolded.append(physical.substr(1));
        } else if (!physical.empty()) {
            lines.push_back({physical, std::string(physical)});
        }
        pos = std::min(next, text.size());
    }
    return lines;
}

// The components of `lines`; false when BEGIN and END do not pair up.
bool Blocks(const std::vector<RawLine>& lines, std::vector<Block>& roots) {
    std::vector<Block> open;
    for (const RawLine& line : lines) {
        const std::string name = NameOf(line.unfolded);
        const std::string value =
            Upper(line.unfolded.substr(std::min(line.unfolded.find(':') + 1, line.unfolded.size())));
        if (name == "BEGIN") {
            open.push_back({value, line.raw, {}, {}, {}});
        } else if (name == "END") {
            if (open.empty() || open.back().name != value) return false;
            Block done = std::move(open.back());
            open.pop_back();
            done.end = line.raw;
            (open.empty() ? roots : open.back().children).push_back(std::move(done));
        } else if (!open.empty()) {
            open.back().properties.push_back(line);
        }
    }
    return open.empty();
}

// What one property line means, in libical's own writing: one or (a list value split)
// several lines; a line libical cannot read means itself. Equal meanings write equally
// whoever wrote the line.
std::vector<std::string> Meaning(const std::string& unfolded) {
    std::vector<std::string> out;
    const std::vector<IcalComponentPtr> roots =
        ParseScannedLines({{1, "BEGIN:VTODO"}, {2, unfolded}, {3, "END:VTODO"}});
    if (roots.empty()) return {unfolded};
    for (icalproperty* p = icalcomponent_get_first_property(roots.front().get(), ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(roots.front().get(), ICAL_ANY_PROPERTY)) {
        out.push_back(PropertyText(p));
    }
    if (out.empty()) out.push_back(unfolded);
    return out;
}

using Meanings = std::map<std::string, int>;

void CollectMeanings(const Block& block, std::vector<std::string>& into) {
    into.push_back("BEGIN:" + block.name);
    std::vector<std::string> own;
    for (const RawLine& line : block.properties) {
        for (std::string& m : Meaning(line.unfolded)) own.push_back(std::move(m));
    }
    std::sort(own.begin(), own.end());
    into.insert(into.end(), own.begin(), own.end());
    for (const Block& child : block.children) CollectMeanings(child, into);
    into.push_back("END:" + block.name);
}

std::vector<std::string> MeaningOf(const Block& block) {
    std::vector<std::string> all;
    CollectMeanings(block, all);
    return all;
}

// What makes two versions of a component the same one, when their meanings differ.
std::string IdentityOf(const Block& block) {
    std::string identity;
    for (const RawLine& line : block.properties) {
        const std::string name = NameOf(line.unfolded);
        if (name == "UID" || name == "RECURRENCE-ID" || name == "TZID") identity += line.unfolded + "\n";
    }
    return identity;
}

class Splicer {
public:
    explicit Splicer(std::string ending) : m_ending(std::move(ending)) {}

    void Write(const Block& before, const Block& after) {
        Line(before.begin);
        WriteProperties(before, after);
        WriteChildren(before, after);
        Line(before.end);
    }

    void Raw(const Block& block) {
        Line(block.begin);
        for (const RawLine& line : block.properties) Line(line.raw);
        for (const Block& child : block.children) Raw(child);
        Line(block.end);
    }

    std::string Text() && { return std::move(m_out); }

private:
    void Line(std::string_view raw) {
        m_out.append(raw);
        m_out.append(m_ending);
    }

    // The lines of `before` whose meaning `after` still holds, as they were; in place of
    // the first line of a name that changed, the lines of that name `after` has anew;
    // what is new under other names at the end.
    void WriteProperties(const Block& before, const Block& after) {
        Meanings left;
        std::vector<std::vector<std::string>> afterMeanings;
        for (const RawLine& line : after.properties) {
            afterMeanings.push_back(Meaning(line.unfolded));
            for (const std::string& m : afterMeanings.back()) ++left[m];
        }
        std::vector<std::pair<const RawLine*, bool>> kept;  // (line, whether it stays)
        for (const RawLine& line : before.properties) {
            const std::vector<std::string> meaning = Meaning(line.unfolded);
            Meanings trial = left;
            bool stays = true;
            for (const std::string& m : meaning) stays = stays && trial[m]-- > 0;
            if (stays) left = std::move(trial);
            kept.emplace_back(&line, stays);
        }
        // The new lines by name, taken once each.
        std::map<std::string, std::vector<std::string_view>> fresh;
        std::vector<std::string> freshOrder;
        for (size_t i = 0; i < after.properties.size(); ++i) {
            bool isNew = false;
            for (const std::string& m : afterMeanings[i]) {
                if (left[m] > 0) {
                    --left[m];
                    isNew = true;
                }
            }
            if (!isNew) continue;
            const std::string name = NameOf(after.properties[i].unfolded);
            if (!fresh.contains(name)) freshOrder.push_back(name);
            fresh[name].push_back(after.properties[i].raw);
        }
        auto writeFresh = [&](const std::string& name) {
            auto found = fresh.find(name);
            if (found == fresh.end()) return;
            for (std::string_view raw : found->second) Line(raw);
            fresh.erase(found);
        };
        for (const auto& [line, stays] : kept) {
            if (stays) {
                Line(line->raw);
            } else {
                writeFresh(NameOf(line->unfolded));
            }
        }
        for (const std::string& name : freshOrder) writeFresh(name);
    }

    // Each component of `after` in its order: one of `before` that means the same as it
    // was; one that is the same component changed, spliced; else as `after` has it.
    void WriteChildren(const Block& before, const Block& after) {
        std::vector<bool> used(before.children.size(), false);
        std::vector<std::vector<std::string>> beforeMeanings;
        for (const Block& child : before.children) beforeMeanings.push_back(MeaningOf(child));
        for (const Block& child : after.children) {
            const std::vector<std::string> meaning = MeaningOf(child);
            const std::string identity = IdentityOf(child);
            std::optional<size_t> same, changed;
            for (size_t i = 0; i < before.children.size() && !same; ++i) {
                if (used[i] || before.children[i].name != child.name) continue;
                if (beforeMeanings[i] == meaning) same = i;
                if (!changed && !identity.empty() && IdentityOf(before.children[i]) == identity) changed = i;
            }
            if (same) {
                used[*same] = true;
                Raw(before.children[*same]);
            } else if (changed) {
                used[*changed] = true;
                Write(before.children[*changed], child);
            } else {
                Raw(child);
            }
        }
    }

    std::string m_ending;
    std::string m_out;
};

}  // namespace

std::string SpliceUnchangedLines(std::string_view original, std::string_view changed) {
    if (original.starts_with("\xEF\xBB\xBF")) original.remove_prefix(3);
    std::string ending, unused;
    const std::vector<RawLine> beforeLines = ContentLines(original, ending);
    const std::vector<RawLine> afterLines = ContentLines(changed, unused);
    std::vector<Block> before, after;
    if (!Blocks(beforeLines, before) || !Blocks(afterLines, after) || before.size() != 1 || after.size() != 1 ||
        before.front().name != after.front().name) {
        return std::string(changed);
    }
    Splicer splicer(ending.empty() ? "\r\n" : ending);
    splicer.Write(before.front(), after.front());
    return std::move(splicer).Text();
}
