// SPDX-License-Identifier: MIT
// What the search panel opens for a typed text: the text itself when it looks
// like a web address, else a search on the selected service. No Qt here.
#pragma once

#include <cstddef>
#include <string>

#include "search/search_hosts.h"

enum class SearchEngine { Baidu, Taobao };

// `text` is UTF-8. The result is always an http:// or https:// address.
std::string BuildSearchTarget(const std::string& text, SearchEngine engine, const SearchHosts& hosts = kSearchHosts);

// The search for `text` (lower-cased as above) on the selected service, even when the
// text looks like an address: for an address that cannot be opened.
std::string BuildServiceSearch(const std::string& text, SearchEngine engine, const SearchHosts& hosts = kSearchHosts);

// The longest address that can be handed on: one argument of a started program
// (the desktop's opener, then the browser) holds at most 128 KiB with its end.
inline constexpr std::size_t kLongestOpenableAddress = 128 * 1024 - 1;

// The hao123 portal address.
std::string PortalAddress(const SearchHosts& hosts = kSearchHosts);

// Percent-encodes UTF-8 text as one query component (RFC 3986 unreserved kept).
std::string EncodeQueryComponent(const std::string& text);
