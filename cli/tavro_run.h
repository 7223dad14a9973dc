// SPDX-License-Identifier: MIT
// The whole `tavro` program behind main, on given streams so that tests and benchmarks
// run it in-process.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_io.h"

// `args` without the program name; returns the exit status.
int RunTavro(const std::vector<std::string>& args, const CliIo& io);
