// SPDX-License-Identifier: MIT
// Runs a piece of a test in a forked child, for what must start from a fresh
// process state (a once-only message) or could hang (a watchdog ends it).
#pragma once

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct ChildResult {
    bool passed = false;  // the body returned true and the child ended normally
    std::string stderrText;
};

inline ChildResult RunInChild(const std::function<bool()>& body, unsigned watchdogSeconds = 30) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDERR_FILENO);
        ::alarm(watchdogSeconds);
        ::_exit(body() ? 0 : 1);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            result.stderrText.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}
