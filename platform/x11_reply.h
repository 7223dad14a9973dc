// SPDX-License-Identifier: MIT
// The X server's replies and errors, which xcb hands over malloc'd, owned.
#pragma once

#include <cstdlib>
#include <memory>

namespace platform {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace platform
