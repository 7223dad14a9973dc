// SPDX-License-Identifier: MIT
#include "test_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/platform.h"

// Starts real child processes for tests and collects how they ended. Both start functions go
// through Spawn and differ only in the file actions their callback adds for the child's output.
// The pid they return belongs to the caller, who passes it to WaitForExit or StopProcess so that
// the child is reaped. A failed start gives -1, which both of these accept and do nothing with.
// RunCommand strings the steps together: start, wait, kill after the deadline, read the output
// back.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Changes apply in order to a copy of the environment, so for a name given twice the later entry
// wins.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        std::string name = change.substr(0, change.find('='));
        // Comparing the name together with its "=" spares longer names: a change to "HOME" drops
        // "HOME=/root" but keeps "HOMEPAGE=1".
        std::erase_if(env, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

// The pointers lead into the strings' own buffers, so the vector passed in must stay alive and
// unchanged until the spawn call is over. The closing null is what exec needs to find the end of
// the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::function<void(posix_spawn_file_actions_t&)>& output) {
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore = ChangedEnvironment(env);
    std::vector<char*> argv = Pointers(argvStore);
    std::vector<char*> envp = Pointers(envStore);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without any action added here the child simply inherits the test's own output.
    output(actions);
    // The child gets SIGPIPE at its default, whatever the test process does with it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipe);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The result is an error number, not -1 with errno. A program name without a slash is looked
    // up in PATH.
    int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& outputFile) {
    return Spawn(program, args, env, [&](posix_spawn_file_actions_t& actions) {
        if (outputFile.empty()) return;
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard error becomes a copy of the descriptor just opened, so both streams share one
        // file offset and don't overwrite each other. It has to follow the open.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    });
}

pid_t StartProcessWritingToAClosedPipe(const std::string& program, const std::vector<std::string>& args,
                                       const std::vector<std::string>& env) {
    int fds[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copies that dup2 makes as 1
    // and 2 lose that flag and stay open there.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    ::close(fds[0]);
    const pid_t pid = Spawn(program, args, env, [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    });
    ::close(fds[1]);
    return pid;
}

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds deadline) {
    if (pid <= 0) return std::nullopt;
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A child killed by SIGKILL, signal 9, is reported as 137, the way a shell does it.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Not a child of this process, or already collected: there is no status left to wait for.
        if (r < 0) return std::nullopt;
        // The clock is looked at after waitpid, so even a deadline of zero asks once.
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

void StopProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    // Collects the killed child so that no zombie stays behind; its status is of no interest.
    WaitForExit(pid);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    // The condition runs at least once, and again after each sleep before the deadline counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// `argv` needs at least the program. Each call empties the same folder, so the output of the call
// before is gone.
CommandResult RunCommand(const std::vector<std::string>& argv) {
    std::string out = FreshFolder("command-output") + "/output";
    std::vector<std::string> args(argv.begin() + 1, argv.end());
    pid_t pid = StartProcess(argv.front(), args, {}, out);
    std::optional<int> status = WaitForExit(pid);
    // A command that outlived the deadline is killed before its output is read, so nothing writes
    // to the file any more.
    if (!status) StopProcess(pid);
    return {status, ReadFile(out)};
}

bool HaveCommand(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string FreshFolder(const std::string& name) {
    const char* home = std::getenv("HOME");
    fs::path dir = (home ? fs::path(home) : fs::temp_directory_path()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}
