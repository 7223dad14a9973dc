// SPDX-License-Identifier: MIT
#include "reminders/user_settings.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include "data/interval_table.h"
#include "platform/platform.h"

namespace {
const QString kSound = QStringLiteral("reminders/sound");
const QString kSnooze = QStringLiteral("reminders/snooze");
const QString kTrayInterval = QStringLiteral("reminders/trayInterval");
const QString kSoundName = QStringLiteral("reminders/soundName");
const QString kSoundFile = QStringLiteral("reminders/soundFile");
const QString kQuickAddKeys = QStringLiteral("quickAdd/shortcut");
const QString kWaysBackTold = QStringLiteral("start/waysBackTold");

// A sound name of the naming's own characters: nothing from a hand-edited file goes on to
// the sound library as a path.
bool IsSoundName(const QString& name) {
    static const QRegularExpression kName(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return kName.match(name).hasMatch();
}

// Only intervals the reminder dialog offers: anything else would show as "不提醒" (No reminder).
bool OfferedInterval(int32_t interval) {
    for (int index = 0; index < kIntervalCount; ++index) {
        if (IntervalFromIndex(index) == interval) return true;
    }
    return false;
}
}  // namespace

QString UserSettingsPath() {
    return QString::fromStdString(platform::ConfigHome()) + QStringLiteral("/tavro/TavroHelper.conf");
}

UserSettings LoadUserSettings() {
    const QSettings file(UserSettingsPath(), QSettings::IniFormat);
    UserSettings settings;
    const QVariant sound = file.value(kSound);
    if (sound.canConvert<bool>()) settings.sound = sound.toBool();
    if (file.contains(kSnooze)) {
        const QStringList keys = file.value(kSnooze).toStringList();
        settings.snoozeChoices.clear();
        // In the table's order, each once, whatever the file's order.
        for (const SnoozeChoiceInfo& c : SnoozeChoices()) {
            if (keys.contains(QString::fromLatin1(c.key))) settings.snoozeChoices.push_back(c.choice);
        }
    }
    bool ok = false;
    const int32_t interval = file.value(kTrayInterval).toInt(&ok);
    if (ok && OfferedInterval(interval)) settings.trayReminderInterval = interval;
    if (const QString name = file.value(kSoundName).toString(); IsSoundName(name)) {
        settings.ring.themeSound = name.toStdString();
    }
    // Only a full path: a relative one would depend on where the helper was started.
    if (const QString path = file.value(kSoundFile).toString(); path.startsWith(QLatin1Char('/'))) {
        settings.ring.file = QFile::encodeName(path).toStdString();
    }
    if (file.contains(kQuickAddKeys)) {
        const QString keys = file.value(kQuickAddKeys).toString();
        const QKeySequence read = QKeySequence::fromString(keys, QKeySequence::PortableText);
        // An empty value turns the combination off; one Qt cannot read keeps the default.
        if (keys.isEmpty() || (!read.isEmpty() && read[0].key() != Qt::Key_unknown)) settings.quickAddKeys = keys;
    }
    return settings;
}

bool SaveUserSettings(const UserSettings& settings) {
    const QString path = UserSettingsPath();
    // Qt never writes over a file it could not read: such a file is kept aside, as a damaged
    // config.db is, and a new one takes its place.
    bool damaged = false;
    {
        QSettings read(path, QSettings::IniFormat);
        read.allKeys();  // the file is parsed, and its status known, only when first read
        damaged = read.status() == QSettings::FormatError;
    }
    if (damaged) {
        QFile::remove(path + QStringLiteral(".bad"));
        QFile::rename(path, path + QStringLiteral(".bad"));
    }
    QSettings file(path, QSettings::IniFormat);
    QStringList keys;
    for (const SnoozeChoice choice : settings.snoozeChoices) keys << QString::fromLatin1(InfoOf(choice).key);
    file.setValue(kSound, settings.sound);
    file.setValue(kSnooze, keys);
    file.setValue(kTrayInterval, settings.trayReminderInterval);
    file.setValue(kSoundName, QString::fromStdString(settings.ring.themeSound));
    file.setValue(kSoundFile, QFile::decodeName(settings.ring.file.c_str()));
    file.setValue(kQuickAddKeys, settings.quickAddKeys);
    file.sync();
    return file.status() == QSettings::NoError;
}

bool WaysBackTold() { return QSettings(UserSettingsPath(), QSettings::IniFormat).value(kWaysBackTold).toBool(); }

void MarkWaysBackTold() { QSettings(UserSettingsPath(), QSettings::IniFormat).setValue(kWaysBackTold, true); }
