// SPDX-License-Identifier: MIT
#include "data/random_hex.h"

#include <sys/random.h>

#include <cstdio>
#include <vector>

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> random(bytes);
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::getrandom(random.data() + got, bytes - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    std::string hex;
    char digits[3];
    for (unsigned char b : random) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}
