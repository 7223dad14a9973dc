// SPDX-License-Identifier: MIT
#include "desktop/module_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "env/module_paths.h"

// Tries the candidate paths in order and returns the first call table that is not null. A file
// that exists but yields no table leaves its error text and the search goes on, so the last such
// text is reported; the "not found" text is used when there is none.
const void* LoadModuleCalls(const char* file, const char* entry, std::string& error) {
    const QString programDir = QString::fromStdU16String(GetModuleDirW());
    const QString name = QString::fromLatin1(file);
    // A build tree or portable folder first, then the installed tree.
    const QStringList candidates{QDir(programDir).filePath(name),
                                 QDir(programDir).filePath(QStringLiteral(TAVRO_MODULE_DIR_FROM_BIN "/") + name)};
    QString failure;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) continue;
        // Destroying a QLibrary does not unload the library, so the table stays valid after this
        // object goes.
        QLibrary library(path);
        using Entry = const void* (*)();
        const auto calls = reinterpret_cast<Entry>(library.resolve(entry));
        if (calls != nullptr && calls() != nullptr) return calls();
        failure = library.errorString();
    }
    if (failure.isEmpty()) failure = QDir::toNativeSeparators(candidates.last()) + QStringLiteral(": not found");
    error = failure.toStdString();
    return nullptr;
}
