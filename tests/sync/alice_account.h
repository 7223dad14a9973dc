// SPDX-License-Identifier: MIT
// The account the sync tests add: user alice of the test's server, her password from a
// command, the calendar named.
#pragma once

#include <string>

#include "sync/sync_account.h"

inline AccountRequest AliceAccount(const std::string& db, const std::string& url, const std::string& calendar) {
    AccountRequest request;
    request.dbPath = db;
    request.url = url;
    request.user = "alice";
    request.passwordCommand = "echo secret";
    request.calendar = calendar;
    return request;
}
