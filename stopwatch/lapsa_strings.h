// The texts of lapsa's windows.
#pragma once

namespace lapsa::strings {

inline constexpr char kCaption[] = "lapsa";
inline constexpr char kReset[] = "重置";
inline constexpr char kAboutItem[] = "关于 lapsa(&A)...";
inline constexpr char kAboutCaption[] = "关于 lapsa";
inline constexpr char kAboutVersion[] = "lapsa 1.0 版";
inline constexpr char kAboutNote[] = "每按一次重置，上一圈记入 time.txt";
inline constexpr char kOk[] = "确定";

}  // namespace lapsa::strings
