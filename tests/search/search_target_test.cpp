// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/search_target.h"

namespace {

struct Case {
    const char* text;
    SearchEngine engine;
    const char* target;
};

TEST(BuildSearchTarget, AddressesAndSearches) {
    const auto B = SearchEngine::Baidu;
    const auto T = SearchEngine::Taobao;
    const std::vector<Case> cases = {
        // A site name is opened, lower-cased, with http:// in front.
        {"example.com", B, "http://example.com"},
        {"Example.COM", B, "http://example.com"},
        {"news.sina.cn", T, "http://news.sina.cn"},
        {"a.net", B, "http://a.net"},
        {"x.hk/path?Q=1", B, "http://x.hk/path?q=1"},
        // A listed ending followed by more letters still counts.
        {"www.cnn.cnx", B, "http://www.cnn.cnx"},
        // http:// anywhere means none is added.
        {"http://example.com/A", B, "http://example.com/a"},
        // https:// at the start is kept rather than given a second scheme.
        {"https://example.com", B, "https://example.com"},
        // An ending that is absent or only at position 0 is searched for.
        {".com", B, "https://www.baidu.com/s?wd=.com"},
        {".com and .com", B, "https://www.baidu.com/s?wd=.com%20and%20.com"},
        {"ABC", B, "https://www.baidu.com/s?wd=abc"},
        {"", B, "https://www.baidu.com/s?wd="},
        {"", T, "https://www.taobao.com"},
        {"shoes", T, "https://s.taobao.com/search?q=shoes"},
        // The text is one query component: it searches for itself.
        {"a&b=c#d+e%f g", B, "https://www.baidu.com/s?wd=a%26b%3Dc%23d%2Be%25f%20g"},
        {"中文", T, "https://s.taobao.com/search?q=%E4%B8%AD%E6%96%87"},
        // Only web pages are opened; other schemes are searched for.
        {"javascript:alert(1)//x.com http://", B,
         "https://www.baidu.com/s?wd=javascript%3Aalert%281%29%2F%2Fx.com%20http%3A%2F%2F"},
        {"file:///etc/a.com http://", B, "https://www.baidu.com/s?wd=file%3A%2F%2F%2Fetc%2Fa.com%20http%3A%2F%2F"},
        {"http:///x.com", B, "https://www.baidu.com/s?wd=http%3A%2F%2F%2Fx.com"},
        {"see http://x.com", B, "https://www.baidu.com/s?wd=see%20http%3A%2F%2Fx.com"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildSearchTarget(c.text, c.engine), c.target) << c.text;
    }
}

TEST(BuildSearchTarget, HostsComeFromConfiguration) {
    SearchHosts hosts;
    hosts.baiduWeb = "search.test";
    hosts.portal = "portal.test";
    EXPECT_EQ(BuildSearchTarget("q", SearchEngine::Baidu, hosts), "https://search.test/s?wd=q");
    EXPECT_EQ(PortalAddress(hosts), "http://portal.test");
    EXPECT_EQ(PortalAddress(), "http://www.hao123.com");
}

}  // namespace
