// SPDX-License-Identifier: MIT
#include "reminders/repeat_text.h"

#include <optional>

#include <QCoreApplication>
#include <QStringList>

#include "reminders/repeat_rule.h"

// Turns the rule into a RepeatChoice and builds the words from the translated texts of its kind
// and, for a weekly repeat, its days.
QString RepeatDescription(const std::string& rule) {
    const std::optional<RepeatChoice> choice = ChoiceOfRule(rule);
    if (!choice) return QString::fromStdString(rule);
    QString text = QCoreApplication::translate(kRepeatTextContext, RepeatKindText(static_cast<int>(choice->kind)));
    // Weekdays carries its five days too, but its name already says them.
    if (choice->kind != RepeatKind::Weekly) return text;
    QStringList days;
    for (int day = 0; day < 7; ++day) {
        if (choice->days[day]) days << QCoreApplication::translate(kRepeatTextContext, WeekdayText(day));
    }
    return text + QLatin1Char(' ') + days.join(QCoreApplication::translate("Repeat", "、"));
}
