// SPDX-License-Identifier: MIT
// The texts of lapsa's windows.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace lapsa::strings {

// The translation context of every text below but the caption, which is the program's name.
inline constexpr char kContext[] = "lapsa";

inline constexpr char kCaption[] = "lapsa";
inline constexpr char kReset[] = QT_TRANSLATE_NOOP("lapsa", "重置");
inline constexpr char kResetTip[] = QT_TRANSLATE_NOOP("lapsa", "结束这一圈，记入 time.txt，从零开始下一圈");
inline constexpr char kAboutItem[] = QT_TRANSLATE_NOOP("lapsa", "关于 lapsa(&A)...");
inline constexpr char kAboutCaption[] = QT_TRANSLATE_NOOP("lapsa", "关于 lapsa");
inline constexpr char kAboutVersion[] = QT_TRANSLATE_NOOP("lapsa", "lapsa 1.0 版");
inline constexpr char kAboutNote[] = QT_TRANSLATE_NOOP("lapsa", "每按一次重置，上一圈记入 time.txt");
inline constexpr char kOk[] = QT_TRANSLATE_NOOP("lapsa", "确定");
inline constexpr char kOkTip[] = QT_TRANSLATE_NOOP("lapsa", "关闭这个窗口");
inline constexpr char kLapTime[] = QT_TRANSLATE_NOOP("lapsa", "这一圈的用时");

// `text`, one of the above, in the interface language.
inline QString Text(const char* text) { return QCoreApplication::translate(kContext, text); }

}  // namespace lapsa::strings
