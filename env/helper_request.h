// SPDX-License-Identifier: MIT
// What other processes ask of the running helper over its local socket: one request per
// line. The lock file stays the single-instance test; the socket only carries requests.
// No Qt here, so a second start and the command-line program can ask before, or without,
// any GUI.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class HelperRequest {
    Show,          // bring the cloud and its panels back, as the held left button does
    StoreChanged,  // another process wrote the reminder store
};

// The line that carries `request`, newline included.
std::string_view RequestLine(HelperRequest request);

// The request of one line (without its newline); nothing for an unknown one.
std::optional<HelperRequest> ParseRequestLine(std::string_view line);

// The helper's socket in the per-user runtime folder; empty when there is none.
std::string HelperSocketPath();

// Sends `request` to the running helper. False when none listens.
bool AskRunningHelper(HelperRequest request);
