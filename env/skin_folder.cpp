// SPDX-License-Identifier: MIT
#include "env/skin_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/platform.h"
#include "platform/warning.h"

namespace {

// Looks for the picture folder near the program first and in the XDG data folders last, and keeps
// the first match for the life of the process. Folder names are passed on with a trailing '/',
// because callers and the checks here append relative names directly.
constexpr const char* kDataName = "tavro";

bool HasSkin(const QString& dir) { return QFileInfo(dir + QStringLiteral("skin")).isDir(); }

std::string WithSeparator(const QString& dir) { return (dir.endsWith('/') ? dir : dir + '/').toStdString(); }

std::string FolderOf(const std::string& program) {
    // QFileInfo::path() gives the folder without a trailing '/', hence the added separator.
    return program.empty() ? std::string() : WithSeparator(QFileInfo(QString::fromStdString(program)).path());
}

}  // namespace

SkinRoot FindSkinRoot(const std::string& programDir) {
    const QString own = QString::fromStdString(programDir);
    // An empty folder would turn the test into a relative "skin", looked up in the current
    // directory.
    if (!own.isEmpty() && HasSkin(own)) return {programDir, true};

    // Relative to the program, so that a DESTDIR or relocated tree finds its own files.
    const QString installed = QDir::cleanPath(own + QStringLiteral("../share/") + kDataName) + '/';
    // For "/usr/bin/" the candidate is "/usr/share/tavro/"; cleanPath resolves the ".." and drops
    // the final '/', which is put back.
    if (!own.isEmpty() && HasSkin(installed)) return {installed.toStdString(), false};

    const QString located =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString(kDataName) + QStringLiteral("/skin"),
                               QStandardPaths::LocateDirectory);
    // The match names the "skin" folder itself, so path() steps up to the one that holds it.
    if (!located.isEmpty()) return {WithSeparator(QFileInfo(located).path()), false};
    return {};
}

const SkinRoot& ProgramSkinRoot() {
    static const SkinRoot root = [] {
        const std::string programDir = FolderOf(platform::ExecutablePath());
        SkinRoot found = FindSkinRoot(programDir);
        if (found.dir.empty()) {
            platform::Warn("no \"skin\" folder with the pictures beside the program, in %s../share/%s or in the XDG data "
                           "folders; the windows stay blank",
                           programDir.c_str(), kDataName);
            // Not known to be a portable folder: the stopwatch then logs in the data folder.
            found = {programDir, false};
        }
        return found;
    }();
    return root;
}

std::u16string ProgramSkinRootW() { return QString::fromStdString(ProgramSkinRoot().dir).toStdU16String(); }
