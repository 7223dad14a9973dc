// SPDX-License-Identifier: MIT
#include "env/helper_request.h"

#include "platform/platform.h"

namespace {
constexpr std::string_view kShowLine = "show\n";
constexpr std::string_view kChangedLine = "changed\n";
}  // namespace

std::string_view RequestLine(HelperRequest request) {
    return request == HelperRequest::Show ? kShowLine : kChangedLine;
}

std::optional<HelperRequest> ParseRequestLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (HelperRequest r : {HelperRequest::Show, HelperRequest::StoreChanged}) {
        std::string_view known = RequestLine(r);
        known.remove_suffix(1);
        if (line == known) return r;
    }
    return std::nullopt;
}

std::string HelperSocketPath() {
    const std::string dir = platform::RuntimeDir();
    return dir.empty() ? std::string() : dir + "/tavro_helper.socket";
}

bool AskRunningHelper(HelperRequest request) {
    return platform::SendToLocalSocket(HelperSocketPath(), RequestLine(request));
}
