// SPDX-License-Identifier: MIT
// The one account of a store: added once its server and calendar answered, listed,
// removed with all its sync state (the reminders stay).
#pragma once

#include <QString>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "data/sync_store.h"
#include "sync/calendar_choice.h"
#include "sync/sync_report.h"

struct AccountRequest {
    std::string dbPath;
    std::string url;              // as typed: a user name in it is taken (and not kept there), a password refused
    std::string user;             // empty: the one in `url`
    std::string calendar;         // empty: the usual choice
    std::string passwordCommand;  // one of these two
    std::optional<std::string> password;  // given once, kept in the secret service
    std::string certificateSha256;        // a self-signed certificate the user accepted (NormalizeFingerprint)
    int timeoutMs = 20000;
    bool checkOnly = false;                   // the server, password and calendar checked; nothing made or stored
    // Takes the place of the store's account, and of its sync state unless it is the same
    // server, user and calendar. Without it only that same account may be saved again.
    bool replace = false;
    const std::atomic<bool>* stop = nullptr;  // DavClient::SetStop
};

// What a front end may offer when an account cannot be added as asked.
enum class AccountHint {
    None,
    TrustTheCertificate,  // `untrustedSha256` is the server's certificate, which nobody vouches for
    NameACalendar,        // several calendars could hold the reminders
    GiveTheCalendarUrl,   // several calendars bear the name given
};

struct AccountOutcome {
    SyncFailure failure = SyncFailure::None;
    std::string error;
    AccountHint hint = AccountHint::None;
    std::string untrustedSha256;
    SyncAccount account;
    bool createdCalendar = false;
    bool calendarAbsent = false;          // with checkOnly: the calendar would be made
    std::vector<CalendarInfo> calendars;  // the account's calendars, to follow their events
    bool ok() const { return failure == SyncFailure::None; }
};

AccountOutcome AddAccount(const AccountRequest& request);
// The refusal of a fingerprint that is not 64 hex digits.
std::string MalformedFingerprint(const std::string& given);
// An account's server address as it may be shown: never with a password.
QString ShownAddress(const std::string& url);
// The account, or nothing; false with `error` when the store failed.
bool ReadStoreAccount(const std::string& dbPath, std::optional<SyncAccount>& account, std::string& error);
// False with `error` when there is none or the store failed. The secret service's entry
// goes too; when that fails `warning` says so and the account is removed all the same.
bool RemoveAccount(const std::string& dbPath, std::string& error, std::string& warning);
