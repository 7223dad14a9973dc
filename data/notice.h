// SPDX-License-Identifier: MIT
// One reminder, a plain value record whose fields are the columns of table INFO.
#pragma once

#include <cstdint>
#include <string>

// The current time in seconds since the epoch, cut to its low 32 bits.
int32_t NowSeconds32();

struct sNotice {
    int64_t ID = -1;                         // row id; -1 = not stored
    int32_t isOver = 0;                      // 0 pending, 1 finished
    int32_t noticeAddTime = NowSeconds32();  // creation time
    int32_t noticeTime = 0;                  // next due time
    int32_t noticeInterval = 0;              // repeat interval in seconds; -1 none
    std::string noticeContent;               // narrow text (UTF-8 here), stored byte for byte

    bool operator==(const sNotice&) const = default;
};
