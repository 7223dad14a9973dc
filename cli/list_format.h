// SPDX-License-Identifier: MIT
// How `tavro list` shows reminders: one line each for people, one JSON array for scripts.
#pragma once

#include <string>
#include <vector>

#include "data/notice.h"

// ID, next due time (local), interval, text, separated by tabs; with `withStatus` a
// "pending"/"done" column before the text. Tabs, line breaks and backslashes in the
// text are escaped, so every reminder stays on one line.
std::string ListLine(const sNotice& notice, bool withStatus);

// id, due, due_epoch, interval (seconds, -1 none), text, finished, added, added_epoch.
std::string ListJson(const std::vector<sNotice>& notices);
