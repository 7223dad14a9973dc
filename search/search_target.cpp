// SPDX-License-Identifier: MIT
#include "search/search_target.h"

#include <array>

namespace {

std::string LowerAsciiLetters(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A web address with a host: "http://" or "https://" followed by something that is
// not a path, and no blanks or control characters that would make it another thing.
bool IsWebAddress(const std::string& target) {
    size_t hostStart = StartsWith(target, "http://") ? 7 : StartsWith(target, "https://") ? 8 : 0;
    if (hostStart == 0 || hostStart >= target.size() || target[hostStart] == '/') return false;
    for (unsigned char c : target) {
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

// The text as an address when it names a site, else empty.
std::string AddressOf(const std::string& lowered) {
    static const std::array<const char*, 4> kEndings = {".com", ".net", ".cn", ".hk"};
    for (const char* ending : kEndings) {
        size_t at = lowered.find(ending);
        if (at != std::string::npos && at > 0) {
            // Both schemes count as already given; only a bare name gets one.
            const bool hasScheme = lowered.find("http://") != std::string::npos || StartsWith(lowered, "https://");
            return hasScheme ? lowered : "http://" + lowered;
        }
    }
    return {};
}

}  // namespace

std::string EncodeQueryComponent(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string BuildSearchTarget(const std::string& text, SearchEngine engine, const SearchHosts& hosts) {
    const std::string address = AddressOf(LowerAsciiLetters(text));
    // Anything that would open something other than a web page is searched for instead.
    if (IsWebAddress(address)) return address;
    return BuildServiceSearch(text, engine, hosts);
}

std::string BuildServiceSearch(const std::string& text, SearchEngine engine, const SearchHosts& hosts) {
    const std::string lowered = LowerAsciiLetters(text);
    if (engine == SearchEngine::Taobao) {
        if (lowered.empty()) return std::string("https://") + hosts.taobaoHome;
        return std::string("https://") + hosts.taobaoSearch + "/search?q=" + EncodeQueryComponent(lowered);
    }
    return std::string("https://") + hosts.baiduWeb + "/s?wd=" + EncodeQueryComponent(lowered);
}

std::string PortalAddress(const SearchHosts& hosts) { return std::string("http://") + hosts.portal; }
