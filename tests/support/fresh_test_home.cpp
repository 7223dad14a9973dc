// SPDX-License-Identifier: MIT
// Linked into test binaries that use the process-wide objects: removes the data
// files of an earlier run before the store opens, so every run starts fresh.
// The folders themselves come from CTest's environment (see TavroTesting.cmake).
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {
struct FreshTestHome {
    FreshTestHome() {
        std::string dir = platform::DataHome() + "/tavro";
        std::remove((dir + "/notice.db").c_str());
        std::remove((dir + "/config.db").c_str());
    }
};
__attribute__((init_priority(101))) FreshTestHome g_freshTestHome;
}  // namespace
