// SPDX-License-Identifier: MIT
// One sync of a store file: its lock, its account, the password, the client and the engine.
#pragma once

#include <functional>
#include <string>

#include "sync/sync_report.h"

struct SyncRunOptions {
    std::string dbPath;
    bool allowMassDelete = false;
    int timeoutMs = 20000;
    std::function<void(const std::string&)> progress;
};

// Never two syncs of one store at once, from any process: a second one ends Busy at once.
SyncReport RunSync(const SyncRunOptions& options);
