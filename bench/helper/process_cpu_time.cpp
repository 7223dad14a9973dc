// SPDX-License-Identifier: MIT
// Prints the CPU time used so far by each given process, all its threads (past ones
// included), in seconds with nanosecond resolution: /proc's figures count only whole
// clock ticks, too coarse for a program that is idle for a minute.
// Usage: process_cpu_time PID... Prints one figure per pid on one line, "-" for a
// process that cannot be read.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        clockid_t clock{};
        timespec used{};
        const auto pid = static_cast<pid_t>(std::strtol(argv[i], nullptr, 10));
        const bool read = pid > 0 && clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0;
        if (i > 1) std::fputc(' ', stdout);
        if (read) {
            std::printf("%lld.%09ld", static_cast<long long>(used.tv_sec), used.tv_nsec);
        } else {
            std::fputc('-', stdout);
        }
    }
    std::fputc('\n', stdout);
    return 0;
}
