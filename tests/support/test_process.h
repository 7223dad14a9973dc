// SPDX-License-Identifier: MIT
// Real processes and files for the shell's tests: start, wait with a deadline, read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

using namespace std::chrono_literals;

// Generous for a sanitizer build on a busy machine; a passing test never waits it out.
inline constexpr std::chrono::milliseconds kProcessDeadline = 60s;

// Starts `program` with `args` (argv[1..]) and this process's environment changed by
// `env` ("NAME=value" sets, "NAME" alone unsets). Output goes to `outputFile` when given.
// -1 when it could not be started.
pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}, const std::string& outputFile = {});

// As StartProcess, with standard output and error on a pipe whose reader is gone.
pid_t StartProcessWritingToAClosedPipe(const std::string& program, const std::vector<std::string>& args,
                                       const std::vector<std::string>& env = {});

// The exit status (128 + signal when killed), or nothing when the deadline passed first.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds deadline = kProcessDeadline);

// Ends a process that a test started and collects it.
void StopProcess(pid_t pid);

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kProcessDeadline);

struct CommandResult {
    std::optional<int> status;
    std::string output;  // standard output and error
};
// Runs a command found in PATH to its end; its output is kept.
CommandResult RunCommand(const std::vector<std::string>& argv);

// Whether a program of that name is found in PATH.
bool HaveCommand(const std::string& name);

bool FileExists(const std::string& path);
// HOME/name, emptied: a place of the test's own, kept after it for a look.
std::string FreshFolder(const std::string& name);
