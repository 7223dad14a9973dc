// SPDX-License-Identifier: MIT
// Relative names of the skin pictures. A full path is the program's directory
// (which ends with its separator) followed directly by one of these. No Qt here.
#pragma once

#include <string>
#include <string_view>

namespace skin {

// The cloud's leading separator doubles the directory's own, which paths accept.
inline constexpr std::u16string_view kCloud = u"/skin/big-cloud.png";

// Search panel: one picture for all states of each button.
inline constexpr std::u16string_view kGo = u"skin/1.png";
inline constexpr std::u16string_view kBaidu = u"skin/baidu.png";
inline constexpr std::u16string_view kPortal = u"skin/hao.png";
inline constexpr std::u16string_view kTaobao = u"skin/taobao.png";

// Tool panel: one picture while the pointer is away, another while it is over.
struct HoverPictures {
    std::u16string_view away;
    std::u16string_view over;
};
inline constexpr HoverPictures kClose{u"skin/close.png", u"skin/close2.png"};
inline constexpr HoverPictures kBizhi{u"skin/bizhi.png", u"skin/bizhi2.png"};
inline constexpr HoverPictures kMore{u"skin/more.png", u"skin/more2.png"};
inline constexpr HoverPictures kTime{u"skin/time.png", u"skin/time2.png"};

// The helper's window icon (250 x 250).
inline constexpr std::u16string_view kAppIcon = u"skin/TavroHelper.png";

}  // namespace skin

inline std::u16string SkinPath(std::u16string_view moduleDir, std::u16string_view relative) {
    std::u16string path(moduleDir);
    path += relative;
    return path;
}
