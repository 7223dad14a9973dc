// SPDX-License-Identifier: MIT
// The operating-system services the subsystems call. No Qt here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (default ~/.config).
// Relative or empty values are ignored, as the Base Directory rules ask.
std::string DataHome();
std::string ConfigHome();

// The per-user data folder, DataHome() + "/tavro", created private (0700) when missing
// and made private when it is ours but open to others. Empty when it cannot be made.
std::string DataDir();

// The per-user folder for lock files: $XDG_RUNTIME_DIR when it is a folder of this user
// that nobody else can write into (a refusal says why once on stderr), else UserRuntimeDir().
std::string RuntimeDir();

// The per-user runtime folder that every start of this user finds, whatever its
// environment: /run/user/<uid> when it is private to the user, else a private folder
// /tmp/tavro-<uid> that must be owned by us with no access for others.
// $TAVRO_USER_RUNTIME_DIR, when set, stands in for both (tests give each run its own).
// Empty when no safe folder can be had; the first refusal says why on stderr.
std::string UserRuntimeDir();

// Takes the group's and others' rights off a file or folder that this user owns.
// Symlinks and other users' files are left alone. False when nothing could be changed.
bool KeepPrivate(const std::string& path);

// Creates a folder and its missing parents; the last one gets `mode`.
bool MakeDirs(const std::string& path, unsigned mode = 0700);

// Absolute path of the running program (/proc/self/exe); empty when unreadable.
std::string ExecutablePath();

// The process's command line as it was started (/proc/self/cmdline), the program
// first; toolkits that consume their own options do not change it. Empty when unreadable.
std::vector<std::string> CommandLineArguments();

// Replaces `path` with `content` atomically: a temporary file in the same
// folder, flushed to disk, then renamed over it. A failure leaves the old file.
bool WriteFileAtomically(const std::string& path, const std::string& content, unsigned mode = 0600);

// Removes the temporary files that writers of `path` killed mid-write left behind.
// Call it only while no other writer of `path` can be at work.
void RemoveStaleTemporaries(const std::string& path);

// Which file a path names: its device and inode. A file renamed over the path, or deleted
// and made again, is another file, though its name stays.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// The file `path` names now (symlinks followed); nullopt when there is none.
std::optional<FileId> FileIdOf(const std::string& path);

// Milliseconds from a monotonic clock, cut to 32 bits; wraps like a tick counter.
uint32_t TickCount();

// A timer on the wall clock that is also told when the clock is set: a step by hand or
// by time synchronisation, and a resume from suspend. Its descriptor becomes readable
// when the time it was armed for comes, or the clock was set; no thread or timer runs
// meanwhile. One time at a time; arming again replaces it.
class WallClockTimer {
public:
    enum class Fired { No, Due, ClockSet };

    WallClockTimer();
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    // -1 when the system has no such timer.
    int Descriptor() const { return m_fd; }
    // Fires at `milliseconds` since the epoch on the wall clock, at once when that has
    // passed. Any thread.
    bool ArmAt(int64_t milliseconds);
    // What made the descriptor readable, and makes it unreadable again. The time armed
    // for stays armed after ClockSet.
    Fired Acknowledge();

private:
    int m_fd = -1;
};

// An exclusive flock() on <folder>/<name>, opened close-on-exec so that
// started children never inherit it. The system drops it when the process ends.
class FileLock {
public:
    // Busy: another holder has the lock. Failed: the lock file could not be
    // opened or locked at all (see FailureReason), so waiting cannot help.
    enum class Attempt { Held, Busy, Failed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // One non-blocking attempt, in RuntimeDir() or in `dir`.
    Attempt TryAcquire(const std::string& name);
    Attempt TryAcquireIn(const std::string& dir, const std::string& name);
    // True when this object now holds the lock.
    bool TryLock(const std::string& name) { return TryAcquire(name) == Attempt::Held; }
    void Unlock();
    bool IsHeld() const { return m_fd >= 0; }
    // Why the last attempt failed: the lock file and the system's reason.
    const std::string& FailureReason() const { return m_failure; }

private:
    int m_fd = -1;
    std::string m_failure;
};

// Starts `program` with `args` (argv[1..]) in `workDir` as a new session, through no
// shell, and does not wait for it (a background reaper collects it). The child starts
// with SIGPIPE at its default, whatever this process does with it. False when it could
// not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir);

// For a process that runs all day with threads that allocate little: one allocator heap
// for every thread, instead of a heap per thread that each keeps its own free pages.
// Call before the first thread starts.
void ShareOneHeapAcrossThreads();

// Hands the allocator's free pages back to the system, as after start-up or when the
// process goes idle.
void ReturnFreeMemory();

// Whether `dir` is writable by this user.
bool IsWritableDir(const std::string& dir);

// Writes `message` to the stream socket listening at `path` (AF_UNIX) and closes the
// connection. Needs no display or event loop, so a process can call it before any GUI
// exists. False when no one listens there or the write does not finish within `timeoutMs`.
bool SendToLocalSocket(const std::string& path, std::string_view message, int timeoutMs = 2000);

// A non-blocking stream socket listening at `path` (AF_UNIX) that only this user may
// connect to; whatever was at `path` is replaced. -1 when it cannot be made.
int ListenOnLocalSocket(const std::string& path);

// The next waiting connection on `listener`, non-blocking; -1 when none waits (errno
// EAGAIN) or accept failed (errno says why: EMFILE when out of descriptors, and so on).
// Connections from another user are closed unread.
int AcceptLocalClient(int listener);

}  // namespace platform
