// SPDX-License-Identifier: MIT
#include "cli/cli_io.h"

#include <cerrno>
#include <cstring>

// Prints a verb's one-line error or its output and returns the exit status, so a verb can end with
// either call.
int Complain(const CliIo& io, int status, const std::string& message) {
    std::fprintf(io.err, "tavro: %s\n", message.c_str());
    std::fflush(io.err);
    return status;
}

int Emit(const CliIo& io, const std::string& text) {
    // Cleared so an old error is not reported; if the failed write sets none, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), io.out) == text.size();
    if (written && std::fflush(io.out) == 0) return kExitOk;
    return Complain(io, kExitStoreFailed,
                    std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
}
