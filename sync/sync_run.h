// SPDX-License-Identifier: MIT
// One sync of a store file: its lock, its account, the password, the client and the engine.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "sync/sync_report.h"

struct SyncRunOptions {
    std::string dbPath;
    bool allowMassDelete = false;
    int timeoutMs = 20000;
    int deadlineMs = 300000;  // for one whole exchange
    std::function<void(const std::string&)> progress;
    // Nothing is asked of the server unless something was changed here: the helper's sync
    // after a write of its own, which may have been the pop-up's rescheduling alone.
    bool onlyWhenChangedHere = false;
    const std::atomic<bool>* stop = nullptr;  // DavClient::SetStop
};

// Never two syncs of one store at once, from any process: a second one ends Busy at once.
SyncReport RunSync(const SyncRunOptions& options);
