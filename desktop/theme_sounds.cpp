// SPDX-License-Identifier: MIT
#include "desktop/theme_sounds.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include "i18n/translatable.h"

namespace {
constexpr ThemeSoundInfo kSounds[] = {
    {"alarm-clock-elapsed", QT_TRANSLATE_NOOP("ThemeSound", "闹钟")},
    {"bell", QT_TRANSLATE_NOOP("ThemeSound", "铃声")},
    {"phone-incoming-call", QT_TRANSLATE_NOOP("ThemeSound", "来电")},
    {"message-new-instant", QT_TRANSLATE_NOOP("ThemeSound", "新消息")},
    {"complete", QT_TRANSLATE_NOOP("ThemeSound", "完成")},
    {"window-attention", QT_TRANSLATE_NOOP("ThemeSound", "请注意")},
    {"dialog-warning", QT_TRANSLATE_NOOP("ThemeSound", "警告")},
};

// The folders of the sound themes' own sounds: sounds/<theme>/<output profile>.
QStringList SoundFolders() {
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir sounds(data + QStringLiteral("/sounds"));
        for (const QString& theme : sounds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir themeDir(sounds.filePath(theme));
            for (const QString& profile : themeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                folders << themeDir.filePath(profile);
            }
        }
    }
    return folders;
}

bool Installed(const QStringList& folders, const char* name) {
    for (const QString& folder : folders) {
        for (const char* type : {".oga", ".ogg", ".wav"}) {
            if (QFile::exists(folder + QLatin1Char('/') + QLatin1String(name) + QLatin1String(type))) return true;
        }
    }
    return false;
}
}  // namespace

std::vector<ThemeSoundInfo> AlarmLikeThemeSounds() {
    const QStringList folders = SoundFolders();
    std::vector<ThemeSoundInfo> sounds;
    for (const ThemeSoundInfo& sound : kSounds) {
        if (sounds.empty() || Installed(folders, sound.name)) sounds.push_back(sound);
    }
    return sounds;
}
