// SPDX-License-Identifier: MIT
#include "data/notice.h"

#include <ctime>

int32_t NowSeconds32() {
    // The data model is 32-bit seconds: keep the low 32 bits, as the stored files expect.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr))));
}
