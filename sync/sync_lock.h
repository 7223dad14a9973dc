// SPDX-License-Identifier: MIT
// The lock that keeps two syncs of one store apart, whichever process runs them.
#pragma once

#include <string>

#include "data/named_lock.h"

// False when another sync of the store at `dbPath` holds it.
bool TakeSyncLock(CLockNamedMutex& lock, const std::string& dbPath);
