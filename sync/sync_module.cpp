// SPDX-License-Identifier: MIT
#include "sync/sync_module.h"

#include "sync/sync_text.h"

extern "C" __attribute__((visibility("default"))) const SyncModuleCalls* tavro_sync_calls() {
    static const SyncModuleCalls calls{&RunSync, &AddAccount, &SpeakInterfaceLanguage, &SetFollowedCalendars};
    return &calls;
}
