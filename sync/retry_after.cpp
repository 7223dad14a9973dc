// SPDX-License-Identifier: MIT
#include "sync/retry_after.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

// Turns a Retry-After value into whole seconds from `now`, trying a plain number first and an HTTP
// date second, each capped at 365 days (31536000), which fits an int.
std::optional<int> ParseRetryAfter(const QByteArray& value, const QDateTime& now) {
    const QByteArray text = value.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool number = false;
    const qlonglong seconds = text.toLongLong(&number);
    if (number) {
        if (seconds < 0) return std::nullopt;
        return static_cast<int>(std::min<qlonglong>(seconds, 365LL * 24 * 3600));
    }
    // IMF-fixdate, the form RFC 9110 asks servers to send.
    QDateTime when =
        QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!when.isValid()) return std::nullopt;
    // GMT is matched as plain text, so the parsed value counts as local time until marked here;
    // otherwise the wait would be off by the zone's offset.
    when.setTimeSpec(Qt::UTC);
    return static_cast<int>(std::clamp<qint64>(now.secsTo(when), 0, 365LL * 24 * 3600));
}
