// SPDX-License-Identifier: MIT
// The sync engine as a module the helper loads once its store has an account (and the
// account dialog when it is used): Qt Network, the secret service's library and the
// engine stay out of a helper that has none. The command line links the engine directly.
#pragma once

#include "sync/followed_calendars.h"
#include "sync/sync_account.h"
#include "sync/sync_run.h"

// New calls are added at the end only, so a helper and a module of different builds
// still agree on the calls they both know. Each call blocks until done: the helper makes
// them beside its interface.
struct SyncModuleCalls {
    SyncReport (*run)(const SyncRunOptions& options);             // RunSync
    AccountOutcome (*addAccount)(const AccountRequest& request);  // AddAccount (and its check)
    void (*speakInterfaceLanguage)(bool yes);                     // sync/sync_text.h
    // SetFollowedCalendars (sync/followed_calendars.h)
    FollowedOutcome (*setFollowedCalendars)(const FollowedRequest& request, const std::vector<CalendarInfo>& follow);
};

// The module's file name, and the name of its one entry point, which returns the calls.
inline constexpr char kSyncModuleFile[] = "tavro-sync.so";
inline constexpr char kSyncModuleEntry[] = "tavro_sync_calls";
using SyncModuleEntry = const SyncModuleCalls* (*)();
