// SPDX-License-Identifier: MIT
// One sync of a store with its account's calendar: what the user changed goes up,
// every write conditional on the ETag; then what changed on the server comes down,
// merged field by field against the last agreed copy. The first sync downloads first,
// links equal UIDs, then uploads the rest. Each batch is one transaction and the sync
// token is saved last, so a sync cut short anywhere resumes without loss.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sync/sync_report.h"

class DavClient;
class NoticeDb;

struct SyncOptions {
    int32_t now = 0;
    // Deleting here more than half of a calendar of over 20 tasks needs the user's word.
    bool allowMassDelete = false;
    int batch = 100;
    std::function<void(const std::string&)> progress;  // one line at a time
};

inline constexpr int kMassDeleteFloor = 20;

SyncReport SyncStoreWithServer(NoticeDb& db, DavClient& client, const SyncOptions& options);
