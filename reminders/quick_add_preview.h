// SPDX-License-Identifier: MIT
// What the quick add shows under its line: the line with the words taken as the time and
// the repeat marked, what will be stored ("明天 09:00 — 给妈妈打电话" (tomorrow 09:00 — call mum)), and how it will
// come up, or why nothing can be stored yet. Rich text, every typed character escaped.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "data/notice.h"
#include "data/quick_add_line.h"

struct QuickAddPreview {
    QString html;
    bool storable = false;  // Enter stores what the preview says
};

// `notice` is what ReadQuickAddLine's result would be stored as (its time, text and
// interval); `repeat` the repeat in words, empty for none.
QuickAddPreview PreviewQuickAdd(const std::string& line, const QuickAddLine& read, const sNotice& notice,
                                const QString& repeat, int32_t now);

// A due time as people say it: "今天 18:00" (Today 18:00), "明天 09:00" (Tomorrow 09:00), "周五
// 17:30" (Fri 17:30) within the week, else the date ("2026-12-24 17:30"); seconds only when
// there are any.
QString SpokenDueTime(int32_t seconds, int32_t now);
