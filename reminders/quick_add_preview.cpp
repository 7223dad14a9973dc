// SPDX-License-Identifier: MIT
#include "reminders/quick_add_preview.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include "data/interval_table.h"
#include "reminders/repeat_rule.h"
#include "reminders/stored_text.h"

namespace {
QString Escaped(const std::string& text) { return FromStoredText(text).toHtmlEscaped(); }

// The line as typed, the words taken for the time and the repeat marked.
QString MarkedLine(const std::string& line, const QuickAddLine& read) {
    struct Mark {
        LineSpan span;
        const char* style;
    };
    std::vector<Mark> marks;
    // The time's words struck through where they name no time that can be kept.
    if (read.timeSpan) {
        marks.push_back({*read.timeSpan,
                         read.timeError.empty() ? "background:#ffe08a;color:#000" : "background:#ffc4c4;color:#000"});
    }
    if (read.ruleSpan) marks.push_back({*read.ruleSpan, "background:#bfe3ff;color:#000"});
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.span.begin < b.span.begin; });
    QString html;
    size_t at = 0;
    for (const Mark& mark : marks) {
        html += Escaped(line.substr(at, mark.span.begin - at));
        html += QStringLiteral("<span style=\"%1\">").arg(QLatin1String(mark.style)) +
                Escaped(line.substr(mark.span.begin, mark.span.end - mark.span.begin)) + QStringLiteral("</span>");
        at = mark.span.end;
    }
    return html + Escaped(line.substr(at));
}

QString Line(const QString& html, const char* colour = nullptr) {
    if (colour == nullptr) return QStringLiteral("<div>%1</div>").arg(html);
    return QStringLiteral("<div style=\"color:%1\">%2</div>").arg(QLatin1String(colour), html);
}
}  // namespace

QString SpokenDueTime(int32_t seconds, int32_t now) {
    const QDateTime due = QDateTime::fromSecsSinceEpoch(seconds);
    const QString time =
        due.time().toString(due.time().second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    const qint64 days = QDateTime::fromSecsSinceEpoch(now).date().daysTo(due.date());
    if (days == 0) return QCoreApplication::translate("QuickAdd", "今天 %1").arg(time);
    if (days == 1) return QCoreApplication::translate("QuickAdd", "明天 %1").arg(time);
    if (days == 2) return QCoreApplication::translate("QuickAdd", "后天 %1").arg(time);
    const QString weekday =
        QCoreApplication::translate("QuickAdd", "周%1")
            .arg(QCoreApplication::translate(kRepeatTextContext, WeekdayText(due.date().dayOfWeek() - 1)));
    if (days > 2 && days < 7) return weekday + QLatin1Char(' ') + time;
    return due.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + weekday + QLatin1Char(' ') + time;
}

QuickAddPreview PreviewQuickAdd(const std::string& line, const QuickAddLine& read, const sNotice& notice,
                                const QString& repeat, int32_t now) {
    QuickAddPreview preview;
    QString html = Line(MarkedLine(line, read));
    if (!read.timeError.empty()) {
        html += Line(QCoreApplication::translate("QuickAdd", "标出的时间不存在，或不在可以提醒的范围内：请改一改")
                         .toHtmlEscaped(),
                     "#b00000");
        preview.html = html;
        return preview;
    }
    if (read.text.empty()) {
        html += Line(QCoreApplication::translate("QuickAdd", "还没有提醒内容").toHtmlEscaped(), "#b00000");
        preview.html = html;
        return preview;
    }
    preview.storable = true;
    html += Line(QStringLiteral("<b>%1</b> — %2")
                     .arg(SpokenDueTime(notice.noticeTime, now).toHtmlEscaped(), Escaped(read.text)));
    QStringList how;
    if (!read.at) how << QCoreApplication::translate("QuickAdd", "没有写时间");
    if (!repeat.isEmpty()) how << QCoreApplication::translate("QuickAdd", "重复：%1").arg(repeat);
    if (notice.noticeInterval <= 0) {
        how << QCoreApplication::translate("QuickAdd", "不提醒：只列在任务列表里，不会弹出");
    } else {
        if (notice.noticeTime <= now)
            how << QCoreApplication::translate("QuickAdd", "这个时间已经过去，保存后立即提醒");
        how << QCoreApplication::translate("QuickAdd", "到时每%1提醒一次，直到答复")
                   .arg(QCoreApplication::translate(kIntervalTextContext,
                                                    IntervalText(IndexForInterval(notice.noticeInterval))));
    }
    html += Line(how.join(QStringLiteral(" · ")).toHtmlEscaped(), "#555555");
    preview.html = html;
    return preview;
}
