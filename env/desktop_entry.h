// SPDX-License-Identifier: MIT
// Desktop entry text (freedesktop.org Desktop Entry format) for the run-at-login
// and launcher entries. No Qt here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// `text` as a value of type string: backslashes escaped. Nothing when it cannot be
// written faithfully (not UTF-8, or control characters).
std::optional<std::string> StringValueFor(std::string_view text);

// An Exec value that starts `program` without arguments: the path quoted, with '"',
// '`', '$' and '\' escaped inside the quotes and '%' doubled, then escaped as a string.
std::optional<std::string> ExecValueFor(std::string_view program);

// The run-at-login entry that starts `program` (an absolute path) without arguments.
std::optional<std::string> AutostartEntryText(std::string_view program);

// `entry` with Exec, and TryExec where it has one, of its [Desktop Entry] group set to
// start `program`. Nothing when `entry` has no such group or `program` cannot be written.
std::optional<std::string> EntryStarting(std::string_view entry, std::string_view program);
