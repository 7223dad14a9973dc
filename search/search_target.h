// What the search panel opens for a typed text: the text itself when it looks
// like a web address, else a search on the selected service. No Qt here.
#pragma once

#include <string>

#include "search/search_hosts.h"

enum class SearchEngine { Baidu, Taobao };

// `text` is UTF-8. The result is always an http:// or https:// address.
std::string BuildSearchTarget(const std::string& text, SearchEngine engine,
                              const SearchHosts& hosts = kSearchHosts);

// The hao123 portal address.
std::string PortalAddress(const SearchHosts& hosts = kSearchHosts);

// Percent-encodes UTF-8 text as one query component (RFC 3986 unreserved kept).
std::string EncodeQueryComponent(const std::string& text);
