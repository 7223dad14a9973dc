// SPDX-License-Identifier: MIT
#include "reminders/store_watch.h"

#include <iterator>
#include <optional>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include "data/data_paths.h"
#include "platform/platform.h"

namespace {
// A write is seen when its pages reach the file, but another program's commit can be read
// only once it is on disk: in WAL mode its log is synced first, and the commit is marked in
// shared memory, which no watch sees. So a write is told again a few times over the
// next seconds, in case it could not be read at first.
constexpr int kRetellAfterMs[] = {100, 300, 700, 1500, 3000, 6000};

// The store's file and its write-ahead log, each watched by the file its path names. A
// store in WAL mode takes other programs' writes in the log alone until a checkpoint; the
// log is there only in that mode. The folder shows a file renamed over the store, and the
// log coming and going.
class StoreWatch : public QFileSystemWatcher {
public:
    StoreWatch(std::function<void()> onChange, QObject* parent);

private:
    struct Watched {
        QString path;
        std::optional<platform::FileId> file;  // what `path` named when last looked at
    };
    // Watches again each path that names another file now; true when any did.
    bool FollowReplacedFiles();
    void Tell();
    void Retell();

    std::function<void()> m_onChange;
    Watched m_watched[2];
    QTimer m_retell;
    size_t m_retold = 0;  // of kRetellAfterMs, since the last write seen
};

StoreWatch::StoreWatch(std::function<void()> onChange, QObject* parent)
    : QFileSystemWatcher(parent), m_onChange(std::move(onChange)) {
    const std::string store = GetNoticeDbPath();
    m_watched[0].path = QString::fromStdString(store);
    m_watched[1].path = QString::fromStdString(store + "-wal");
    addPath(QFileInfo(m_watched[0].path).absolutePath());
    FollowReplacedFiles();
    m_retell.setSingleShot(true);
    connect(&m_retell, &QTimer::timeout, this, &StoreWatch::Retell);
    connect(this, &QFileSystemWatcher::fileChanged, this, [this] {
        FollowReplacedFiles();
        Tell();
    });
    // Other files of the folder (the settings, a rollback journal) change often and tell nothing.
    connect(this, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (FollowReplacedFiles()) Tell();
    });
}

void StoreWatch::Tell() {
    m_onChange();
    m_retold = 0;
    m_retell.start(kRetellAfterMs[0]);
}

void StoreWatch::Retell() {
    m_onChange();
    if (++m_retold < std::size(kRetellAfterMs)) {
        m_retell.start(kRetellAfterMs[m_retold] - kRetellAfterMs[m_retold - 1]);
    }
}

bool StoreWatch::FollowReplacedFiles() {
    bool followed = false;
    const QStringList watchedNow = files();
    for (Watched& watched : m_watched) {
        const std::optional<platform::FileId> file = platform::FileIdOf(watched.path.toStdString());
        const bool isWatched = watchedNow.contains(watched.path);
        if (file == watched.file && isWatched == file.has_value()) continue;
        // A watch follows the file it was set on, also after another took its path.
        if (isWatched) removePath(watched.path);
        if (file) addPath(watched.path);
        watched.file = file;
        followed = true;
    }
    return followed;
}

// Never destroyed: an exit() from inside Qt stops the scheduler, and with it this watch,
// after the static objects are gone.
QPointer<StoreWatch>& Watch() {
    static QPointer<StoreWatch>* const watch = new QPointer<StoreWatch>;
    return *watch;
}
}  // namespace

void WatchNoticeStoreFile(std::function<void()> onChange) {
    StopWatchingNoticeStoreFile();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    Watch() = new StoreWatch(std::move(onChange), application);
}

void StopWatchingNoticeStoreFile() { delete Watch().data(); }
