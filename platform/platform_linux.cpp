// SPDX-License-Identifier: MIT
#include "platform/platform.h"

#include "platform/warning.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

std::string EnvDir(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || v[0] != '/') return {};
    return v;
}

std::string HomeDir() {
    std::string home = EnvDir("HOME");
    return home.empty() ? std::string("/") : home;
}

// "<folder>/.<name>." : the start of every temporary file written for `path`.
std::string TemporaryPrefix(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "." + path + ".";
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".";
}

// A lock that cannot be had is never silent, but one line is enough for a whole run.
void ExplainRuntimeRefusalOnce(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        Warn("no private runtime folder for lock files: %s", why.c_str());
    }
}

std::string OctalMode(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string DataHome() {
    std::string d = EnvDir("XDG_DATA_HOME");
    return d.empty() ? HomeDir() + "/.local/share" : d;
}

std::string ConfigHome() {
    std::string d = EnvDir("XDG_CONFIG_HOME");
    return d.empty() ? HomeDir() + "/.config" : d;
}

bool MakeDirs(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        // Parents that we create are ordinary folders of the user.
        if (!MakeDirs(path.substr(0, slash), 0700)) return false;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DataDir() {
    std::string dir = DataHome() + "/tavro";
    if (!MakeDirs(dir, 0700)) return {};
    // A folder made 0755 before our first start (by hand, or by a wider umask) holds reminders.
    KeepPrivate(dir);
    return dir;
}

bool KeepPrivate(const std::string& path) {
    // Opened without following a symlink, so the rights change on what was checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return ok;
}

namespace {

// Why the folder that `st` describes may not hold our lock files and socket, or empty when
// it may: a folder of this user without any of the `forbidden` rights for others.
std::string RuntimeFolderProblem(const std::string& dir, const struct stat& st, mode_t forbidden) {
    if (!S_ISDIR(st.st_mode)) return dir + " is not a folder";
    if (st.st_uid != ::getuid()) {
        return dir + " belongs to user id " + std::to_string(st.st_uid) + ", not to this user";
    }
    if ((st.st_mode & forbidden) != 0) return dir + " is open to other users (mode " + OctalMode(st.st_mode) + ")";
    return {};
}

// A folder made for us alone where the system gives none: someone else may have made it
// first to capture our locks, so its owner and mode are checked.
std::string PrivateFolderMadeAt(const std::string& dir) {
    struct stat st {};
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        ExplainRuntimeRefusalOnce("cannot create " + dir + ": " + std::strerror(errno));
        return {};
    }
    if (::lstat(dir.c_str(), &st) != 0) {
        ExplainRuntimeRefusalOnce("cannot inspect " + dir + ": " + std::strerror(errno));
        return {};
    }
    const std::string problem = RuntimeFolderProblem(dir, st, 077);
    if (problem.empty()) return dir;
    ExplainRuntimeRefusalOnce(problem + "; make it a private folder (0700) of this user or set XDG_RUNTIME_DIR");
    return {};
}

}  // namespace

std::string UserRuntimeDir() {
    const std::string chosen = EnvDir("TAVRO_USER_RUNTIME_DIR");
    if (!chosen.empty()) return PrivateFolderMadeAt(chosen);
    // What the system makes at login for the user: the same whatever the environment says.
    const std::string system = "/run/user/" + std::to_string(::getuid());
    struct stat st {};
    if (::stat(system.c_str(), &st) == 0 && RuntimeFolderProblem(system, st, 077).empty()) return system;
    return PrivateFolderMadeAt("/tmp/tavro-" + std::to_string(::getuid()));
}

std::string RuntimeDir() {
    const std::string xdg = EnvDir("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!xdg.empty() && ::stat(xdg.c_str(), &st) == 0) {
        // Another user who can write there could take our lock or stand in for our socket.
        const std::string problem = RuntimeFolderProblem(xdg, st, 022);
        if (problem.empty()) return xdg;
        static std::atomic<bool> said{false};
        if (!said.exchange(true)) {
            Warn("not using XDG_RUNTIME_DIR: %s", problem.c_str());
        }
    }
    return UserRuntimeDir();
}

std::string ExecutablePath() {
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::vector<std::string> CommandLineArguments() {
    int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string raw;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        raw.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Each argument ends with a NUL, an empty one included.
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(raw.substr(start, end - start));
    }
    return args;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, unsigned mode) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string tmpl = TemporaryPrefix(path) + "XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.data(), path.c_str()) == 0) {
        // Make the rename itself durable.
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    }
    ::unlink(tmp.data());
    return false;
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::string prefix = TemporaryPrefix(path);
    const size_t slash = prefix.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : prefix.substr(0, slash + 1);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return;
    const int dfd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        // Exactly the names mkostemp makes from the template: six letters or digits.
        if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
        bool generated = true;
        for (size_t i = start.size(); i < name.size(); ++i) {
            generated = generated && std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        }
        struct stat st {};
        if (generated && ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid()) {
            ::unlinkat(dfd, name.c_str(), 0);
        }
    }
    ::closedir(folder);
}

uint32_t TickCount() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

FileLock::~FileLock() { Unlock(); }

FileLock::Attempt FileLock::TryAcquire(const std::string& name) { return TryAcquireIn(RuntimeDir(), name); }

FileLock::Attempt FileLock::TryAcquireIn(const std::string& dir, const std::string& name) {
    if (m_fd >= 0) return Attempt::Held;
    m_failure.clear();
    if (name.empty() || name.find('/') != std::string::npos) {
        m_failure = "\"" + name + "\" is not a lock name";
        return Attempt::Failed;
    }
    if (dir.empty()) {
        m_failure = "no private runtime folder";
        return Attempt::Failed;
    }
    std::string path = dir + "/" + name;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_failure = path + ": " + std::strerror(errno);
        return Attempt::Failed;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Attempt::Busy;
        m_failure = path + ": " + std::strerror(error);
        return Attempt::Failed;
    }
    m_fd = fd;
    return Attempt::Held;
}

void FileLock::Unlock() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
    if (program.empty()) return false;
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // An ignored signal stays ignored across exec: the child gets SIGPIPE as programs expect it.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Nobody waits for the child's result; this only keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void ShareOneHeapAcrossThreads() { ::mallopt(M_ARENA_MAX, 1); }

void ReturnFreeMemory() { ::malloc_trim(0); }

bool IsWritableDir(const std::string& dir) { return !dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0; }

}  // namespace platform
