// SPDX-License-Identifier: MIT
// The web services the search panel opens. Change them here and nowhere else.
#pragma once

struct SearchHosts {
    const char* baiduWeb = "www.baidu.com";
    const char* taobaoHome = "www.taobao.com";
    const char* taobaoSearch = "s.taobao.com";
    const char* portal = "www.hao123.com";
};

inline constexpr SearchHosts kSearchHosts{};
