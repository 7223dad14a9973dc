// SPDX-License-Identifier: MIT
#include "desktop/calendar_module_loader.h"

#include <cstdio>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "calendar/calendar_module.h"
#include "env/module_paths.h"

namespace {
struct Loaded {
    const CalendarModuleCalls* calls = nullptr;
    std::string error;
};

Loaded Load() {
    const QString programDir = QString::fromStdU16String(GetModuleDirW());
    const QString file = QString::fromLatin1(kCalendarModuleFile);
    // A build tree or portable folder first, then the installed tree.
    const QStringList candidates{QDir(programDir).filePath(file),
                                 QDir(programDir).filePath(QStringLiteral(TAVRO_MODULE_DIR_FROM_BIN "/") + file)};
    QString failure;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) continue;
        QLibrary library(path);
        const auto entry = reinterpret_cast<CalendarModuleEntry>(library.resolve(kCalendarModuleEntry));
        if (entry != nullptr && entry() != nullptr) return {entry(), {}};
        failure = library.errorString();
    }
    if (failure.isEmpty()) failure = QDir::toNativeSeparators(candidates.last()) + QStringLiteral(": not found");
    return {nullptr, failure.toStdString()};
}
}  // namespace

const CalendarModuleCalls* CalendarModule(std::string& error) {
    // Loaded once; a failure is not retried within one run either.
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    error = loaded.error;
    return loaded.calls;
}

OccurrenceAnswer NextOccurrenceThroughModule(const std::string& series, int32_t after, int32_t& next) {
    std::string error;
    const CalendarModuleCalls* calls = CalendarModule(error);
    if (calls == nullptr || calls->nextOccurrence == nullptr) {
        static std::once_flag told;
        std::call_once(told, [&error] {
            std::fprintf(stderr, "TavroHelper: repeating reminders end when finished: %s\n", error.c_str());
        });
        return OccurrenceAnswer::Unknown;
    }
    return calls->nextOccurrence(series, after, next);
}
