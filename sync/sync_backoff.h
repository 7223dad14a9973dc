// SPDX-License-Identifier: MIT
// When to try again after a failed sync: 1, 2, 4 ... minutes up to 30, or later when
// the server asked for it with Retry-After.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

inline constexpr int kBackoffFirstSeconds = 60;
inline constexpr int kBackoffLastSeconds = 30 * 60;

// The wait after the `failures`-th failure in a row (1 or more).
int BackoffSeconds(int failures);

// Retry-After as seconds from `now`: a number of seconds or an HTTP date. Nothing when
// the value cannot be read; a past date is 0.
std::optional<int> ParseRetryAfter(const QByteArray& value, const QDateTime& now);

// The wait the next try keeps: the longer of the two, a server's wish capped at a day.
int NextTryDelay(int failures, std::optional<int> retryAfter);
