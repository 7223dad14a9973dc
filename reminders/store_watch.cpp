// SPDX-License-Identifier: MIT
#include "reminders/store_watch.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>

#include "data/data_paths.h"

namespace {
QPointer<QFileSystemWatcher>& Watcher() {
    static QPointer<QFileSystemWatcher> watcher;
    return watcher;
}
}  // namespace

void WatchNoticeStoreFile(std::function<void()> onChange) {
    StopWatchingNoticeStoreFile();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    auto* watcher = new QFileSystemWatcher(application);
    watcher->addPath(QString::fromStdString(GetNoticeDbPath()));
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher,
                     [onChange = std::move(onChange)] { onChange(); });
    Watcher() = watcher;
}

void StopWatchingNoticeStoreFile() { delete Watcher().data(); }
