// SPDX-License-Identifier: MIT
#include "env/desktop_entry.h"

#include "data/text_codec.h"

namespace {

// Builds desktop entry text in memory, either from nothing or by rewriting an existing entry line
// by line. A program path passes through two layers of escaping for Exec but only one for TryExec.
// Both values are made before any output, so a path that cannot be written yields nothing rather
// than half an entry.
constexpr std::string_view kMainGroup = "[Desktop Entry]";

bool IsUtf8(std::string_view text) {
    // The codec replaces what is not UTF-8, so only valid text comes back unchanged.
    std::string s(text);
    return WideToAnsi(Utf8ToWideString(s)) == s;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The key of a "key=value" line, or empty for other lines.
std::string_view KeyOf(std::string_view line) {
    // Only the first '=' splits the line, so a value may hold more of them. A commented "#Exec=x"
    // has the key "#Exec" and is not taken for Exec.
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
}

}  // namespace

std::optional<std::string> StringValueFor(std::string_view text) {
    if (!IsUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for
        // control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        // A newline let through here would end the value and start a line of its own in the entry.
        if (u < 0x20 || u == 0x7f) return std::nullopt;
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The path /a$b becomes "/a\$b" inside the quotes, then "/a\\$b" once escaped as a string. A
// backslash in the path therefore ends up as four.
std::optional<std::string> ExecValueFor(std::string_view program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        // A single '%' would begin a field code in Exec, so it is doubled to stand for itself.
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    return StringValueFor(quoted);
}

std::optional<std::string> AutostartEntryText(std::string_view program) {
    std::optional<std::string> exec = ExecValueFor(program);
    std::optional<std::string> tryExec = StringValueFor(program);
    if (!exec || !tryExec) return std::nullopt;
    return std::string(kMainGroup) +
           "\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=TavroHelper\n"
           "Exec=" +
           *exec +
           "\n"
           "TryExec=" +
           *tryExec +
           "\n"
           "Terminal=false\n";
}

std::optional<std::string> EntryStarting(std::string_view entry, std::string_view program) {
    std::optional<std::string> exec = ExecValueFor(program);
    std::optional<std::string> tryExec = StringValueFor(program);
    if (!exec || !tryExec) return std::nullopt;

    std::string out;
    bool inMainGroup = false, sawMainGroup = false;
    size_t execLineEnd = std::string::npos;  // where to add Exec when the group has none
    bool hasExec = false;
    while (!entry.empty()) {
        size_t nl = entry.find('\n');
        // On a last line without a newline, nl is npos and substr takes all that is left; the
        // output still ends that line with one.
        std::string_view line = entry.substr(0, nl);
        entry.remove_prefix(nl == std::string_view::npos ? entry.size() : nl + 1);

        std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            // A repeated main group does not count: its lines are copied unchanged, as are those
            // of other groups.
            inMainGroup = trimmed == kMainGroup && !sawMainGroup;
            if (inMainGroup) {
                sawMainGroup = true;
                out.append(line).append("\n");
                // An offset rather than an iterator, as it must stay valid while out grows.
                execLineEnd = out.size();
                continue;
            }
        } else if (inMainGroup && KeyOf(line) == "Exec") {
            out.append("Exec=").append(*exec).append("\n");
            hasExec = true;
            continue;
        } else if (inMainGroup && KeyOf(line) == "TryExec") {
            out.append("TryExec=").append(*tryExec).append("\n");
            continue;
        }
        out.append(line).append("\n");
    }
    if (!sawMainGroup) return std::nullopt;
    // The added line goes directly below the group header, so it cannot land in a later group.
    if (!hasExec) out.insert(execLineEnd, "Exec=" + *exec + "\n");
    return out;
}
