/*
 * Converts between QString and narrow text, with UTF-16 as the step between.
 */
#include "reminders/ansi_text.h"

#include "data/text_codec.h"

QString FromAnsi(const std::string& text) { return QString::fromStdU16String(AnsiToWideString(text)); }

std::string ToAnsi(const QString& text) { return WideToAnsi(text.toStdU16String()); }
