// SPDX-License-Identifier: MIT
// Random bytes from the kernel, in lower-case hex: names no two stores share by chance.
#pragma once

#include <cstddef>
#include <string>

std::string RandomHex(size_t bytes);
