// SPDX-License-Identifier: MIT
// The part of a start that needs no window: --help and --version, the single-instance
// test, the uninstall verb and the check for a display. No Qt windows here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "env/helper_request.h"

inline constexpr const char* kInstanceMutexName = "tavro_helper_mutex";

// The exit status when the start ends here, or nothing when the helper goes on to run;
// `instance` then holds the single-instance lock.
std::optional<int> StartWithoutInterface(const std::vector<std::string>& args, HelperInstanceLock& instance);
