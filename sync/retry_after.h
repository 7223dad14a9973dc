// SPDX-License-Identifier: MIT
// A server's Retry-After (429, 503), which the next try keeps to (sync_schedule.h).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

// Retry-After as seconds from `now`: a number of seconds or an HTTP date. Nothing when
// the value cannot be read; a past date is 0.
std::optional<int> ParseRetryAfter(const QByteArray& value, const QDateTime& now);
