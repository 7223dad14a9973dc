// SPDX-License-Identifier: MIT
// tavro: TavroHelper's reminders from the command line.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/tavro_run.h"

int main(int argc, char** argv) {
    // Local times follow the user's zone; texts stay bytes.
    std::setlocale(LC_TIME, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunTavro(args, CliIo{stdin, stdout, stderr});
}
