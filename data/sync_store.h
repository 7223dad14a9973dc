// SPDX-License-Identifier: MIT
// The sync state beside INFO, on a NoticeDb's connection so that a reminder and its
// state change in one transaction: per reminder its calendar UID, href, ETag, the last
// copy both sides agreed on and a change counter; per calendar its sync token; the
// account without its password. INFO itself is never changed here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/reminder_fields.h"

struct sqlite3_stmt;

class NoticeDb;

struct SyncAccount {
    std::string url;  // what the user gave
    std::string user;
    std::string passwordSource;  // "command:CMD" or "keyring"; never the password
    std::string calendarName;
    std::string calendarUrl;   // found by discovery
    std::string pinnedSha256;  // an accepted self-signed certificate, hex
};

struct SyncCalendarState {
    std::string token;    // RFC 6578 sync token; empty: list in full
    std::string ctag;     // for servers without sync-collection
    bool listed = false;  // one complete listing has been merged
};

// The reminder's fields as both sides last agreed on them: what was written here from the
// server's copy, or sent to it. A field that differs from these was changed here since.
// One column each (kFieldNames), the series kept by its calendar text.
using SyncAgreedFields = ReminderFields;

struct SyncItem {
    int64_t id = -1;   // the reminder's row in INFO (gone when `deleted`)
    std::string uid;   // empty until the first sync gives it one
    std::string href;  // empty: not on the server yet
    std::string etag;
    std::string agreed;  // the last calendar object both sides agreed on; empty: none yet
    SyncAgreedFields agreedFields;
    int32_t userDue = 0;  // the due time as the user last set it (the pop-up's rescheduling is not)
    int64_t changes = 0;  // bumped by every user change, by triggers on INFO and RECURRENCE
    int64_t synced = 0;   // `changes` as it was at the last agreement
    bool deleted = false;

    bool dirty() const { return changes != synced; }
    // Put back after a delete: uploaded even when no field differs from the agreed copy.
    bool mustUpload() const { return synced < 0; }
};

class SyncStore {
public:
    explicit SyncStore(NoticeDb& db) : m_db(db) {}

    // The tables and the triggers that count user changes (by the origin each write
    // declares, write_origin.h); idempotent, and brings an older store's up to date.
    bool Ensure();
    // Whether Ensure ran on this store (an account was added).
    bool Exists(bool& exists);
    // The account and all sync state; INFO stays as it is.
    bool Drop();

    bool ReadAccount(std::optional<SyncAccount>& account);
    bool WriteAccount(const SyncAccount& account);
    bool ReadCalendar(const std::string& url, SyncCalendarState& state);
    bool WriteCalendar(const std::string& url, const SyncCalendarState& state);

    // Gives every reminder without sync state its row (all of them after the account is
    // added), and every row without a UID one: the UID a calendar import gave it, else
    // `makeUid` of its ID.
    bool AdoptUntracked(const std::function<std::string(int64_t id)>& makeUid);
    bool Items(std::vector<SyncItem>& items);
    // Whether the user changed a reminder since the last sync, or made or deleted one.
    bool HasChanges(bool& changed);
    bool FindByUid(const std::string& uid, std::optional<SyncItem>& item);
    bool FindById(int64_t id, std::optional<SyncItem>& item);
    // Writes everything but the counters; `synced` is set to `syncedAt`, or to the
    // current counter when -1. Only inside the transaction that read `item` and wrote its
    // reminder (a pull's merge).
    bool Save(const SyncItem& item, int64_t syncedAt);
    // After an upload of the reminder as it stood at `changesSent`: only the server's side
    // (href, ETag, agreed copy and fields) and `synced` = `changesSent`, so whatever the
    // user did meanwhile is still to be sent. A reminder deleted meanwhile (its row gone
    // with a first upload) becomes a tombstone, so the server's copy goes too.
    bool RecordPushed(const SyncItem& sent, int64_t changesSent);
    // Removes the row only while its counter is still `changes` (nothing was done to it
    // since it was read); `removed` tells.
    bool RemoveIfUnchanged(int64_t id, int64_t changes, bool& removed);
    // The server has the item no more: its href and ETag go, the agreed copy stays as the
    // ground a new upload is written on.
    bool ForgetServerCopy(int64_t id);
    bool Remove(int64_t id);
    // A conflict line, kept in the merge's transaction: a sync cut short after the merge
    // still has it told by the next one.
    bool AddConflict(const std::string& line);
    // The conflicts not yet told, in their order, and forgotten.
    bool TakeConflicts(std::vector<std::string>& lines);
    // Forgets the server side of every item (the calendar changed or was emptied).
    bool ForgetServer();

private:
    bool FindItem(const char* sql, const std::function<void(sqlite3_stmt*)>& bind, std::optional<SyncItem>& item);

    NoticeDb& m_db;
};
