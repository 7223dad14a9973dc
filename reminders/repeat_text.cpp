// SPDX-License-Identifier: MIT
#include "reminders/repeat_text.h"

#include <optional>

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include "reminders/repeat_rule.h"

namespace {
// "每 2 周" (Every 2 weeks) and the like, for an interval above one.
QString EveryText(RepeatKind kind, int every) {
    switch (kind) {
    case RepeatKind::Daily: return QCoreApplication::translate("Repeat", "每 %1 天").arg(every);
    case RepeatKind::Weekdays: return QCoreApplication::translate("Repeat", "每 %1 周的工作日").arg(every);
    case RepeatKind::Weekly: return QCoreApplication::translate("Repeat", "每 %1 周").arg(every);
    case RepeatKind::Monthly: return QCoreApplication::translate("Repeat", "每 %1 个月").arg(every);
    case RepeatKind::Yearly: return QCoreApplication::translate("Repeat", "每 %1 年").arg(every);
    }
    return {};
}
}  // namespace

QString RepeatDescription(const std::string& rule) {
    const std::optional<RepeatChoice> choice = ChoiceOfRule(rule);
    if (!choice) return QString::fromStdString(rule);
    QString text = choice->every > 1 ? EveryText(choice->kind, choice->every)
                                     : QCoreApplication::translate(kRepeatTextContext,
                                                                   RepeatKindText(static_cast<int>(choice->kind)));
    if (choice->kind == RepeatKind::Weekly) {
        QStringList days;
        for (int day = 0; day < 7; ++day) {
            if (choice->days[day]) days << QCoreApplication::translate(kRepeatTextContext, WeekdayText(day));
        }
        if (!days.isEmpty()) text += QLatin1Char(' ') + days.join(QCoreApplication::translate("Repeat", "、"));
    }
    if (choice->end == RepeatEnd::OnDate) {
        const QDate until(choice->until.year, choice->until.month, choice->until.day);
        text += QCoreApplication::translate("Repeat", "，到 %1 为止").arg(until.toString(QStringLiteral("yyyy-MM-dd")));
    } else if (choice->end == RepeatEnd::AfterCount) {
        text += QCoreApplication::translate("Repeat", "，共 %1 次").arg(choice->count);
    }
    return text;
}
