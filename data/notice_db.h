// SPDX-License-Identifier: MIT
// A connection to "notice.db" for tools and file imports: unlike NoticeStore it
// prints nothing, never ends the process, and says why a call failed, so a
// command-line caller can tell a locked store from a read-only one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/notice.h"
#include "data/sqlite_statement.h"
#include "data/write_origin.h"

struct sqlite3;
struct sqlite3_stmt;

// A repeating reminder's series: the rule as people read it, and the iCalendar text
// the calendar code takes its occurrences from (table RECURRENCE beside INFO).
struct RepeatSeries {
    std::string rule;
    std::string series;
    bool operator==(const RepeatSeries&) const = default;
};

// A row of a listing read a page at a time, with its series when it repeats.
struct ListedNotice {
    sNotice notice;
    std::optional<RepeatSeries> repeat;
};

class NoticeDb {
public:
    // Opens (and creates when missing) the store at `path` with table INFO as the
    // helper makes it. Null with `error` set when that fails.
    static std::unique_ptr<NoticeDb> Open(const std::string& path, std::string& error);
    // The same, but a store that does not exist yet is not made: `missing` is set and
    // an empty store in memory stands in for it, so reading verbs find nothing.
    static std::unique_ptr<NoticeDb> OpenExisting(const std::string& path, bool& missing, std::string& error);
    ~NoticeDb();
    NoticeDb(const NoticeDb&) = delete;
    NoticeDb& operator=(const NoticeDb&) = delete;

    // Every call returns false on failure, with Error() saying why.
    // Rows in row-id order; finished ones too when `includeFinished`.
    bool List(bool includeFinished, std::vector<sNotice>& rows);
    // The rows after ID `afterId` in row-id order, at most `limit` of them; empty past the
    // last. Read a page at a time, a listing of any size neither holds the whole store
    // nor keeps it locked while the page is written out.
    bool ListPage(bool includeFinished, int64_t afterId, int limit, std::vector<ListedNotice>& page);
    // `row` stays empty when no row has that ID.
    bool Find(int64_t id, std::optional<sNotice>& row);
    // Every write names its path (write_origin.h); one whose origin is not the user's
    // must run inside Begin()..Commit(). The new row's ID, or -1 on failure.
    int64_t Insert(const sNotice& notice, WritePath path);
    // `changed` tells whether a row had that ID.
    bool Update(const sNotice& notice, bool& changed, WritePath path);
    bool Delete(int64_t id, bool& changed, WritePath path);

    // Whether a store exists at `path`.
    static bool Exists(const std::string& path);

    // One write transaction, its lock taken at once so a busy store fails before any change.
    // The origin a write declared lasts until its end.
    bool Begin();
    // A read transaction: what is read until Commit or Rollback comes from one moment.
    bool BeginRead();
    bool Commit();
    void Rollback();

    // The tables beside INFO that calendars and repeating reminders use, and the store's
    // identity (`identityIfNew`, else a new random one); made when missing. Call inside a
    // write transaction.
    bool EnsureCalendarTables(const std::string& identityIfNew = {});
    // 128 random bits in hex: two stores never share one by chance.
    static std::string NewIdentity();

    // The store's own random identity (table STORE_IDENTITY), which the UIDs it exports
    // carry; empty while nothing has made it yet.
    bool ReadStoreIdentity(std::string& identity);

    // Calendar UIDs imported before and the reminder each became (table CALENDAR_UID).
    // `id` is -1 when the UID is unknown.
    bool FindUid(const std::string& uid, int64_t& id);
    bool RememberUid(const std::string& uid, int64_t id);
    // Reminder ID -> the UID it was imported as, for every imported reminder.
    bool ListUids(std::map<int64_t, std::string>& uids);
    // What a calendar said of a UID the last time it was imported (table CALENDAR_COPY),
    // and a fingerprint of the item as the file had it then (empty: not known), by which
    // an import tells an item that is still the same to the byte without reading it.
    bool FindCopy(const std::string& uid, std::optional<std::string>& copy);
    bool FindCopyPrint(const std::string& uid, std::string& filePrint);
    bool RememberCopy(const std::string& uid, const std::string& copy, const std::string& filePrint = {});

    // Repeating reminders (table RECURRENCE); `series` stays empty for any other.
    bool FindSeries(int64_t id, std::optional<RepeatSeries>& series);
    bool ListSeries(std::map<int64_t, RepeatSeries>& all);
    bool SetSeries(int64_t id, const RepeatSeries& series, WritePath path);
    bool ForgetSeries(int64_t id, WritePath path);

    // Why the last call failed, in one line naming the cause.
    const std::string& Error() const { return m_error; }

private:
    friend class SyncStore;      // its tables live beside INFO, on this connection
    friend class FollowedStore;  // as do these
    NoticeDb(sqlite3* db, std::string path) : m_db(db), m_path(std::move(path)) {}
    static std::unique_ptr<NoticeDb> OpenWith(const std::string& path, int flags, std::string& error);
    bool EnsureInfoTable();
    bool EnsureCopyPrints();
    // Whether a table beside INFO exists yet; readers of a store that never had one find nothing.
    bool HasTable(const char* name, bool& exists);
    bool Exec(const char* sql);
    bool Fail(int rc);
    // Tells the sync state's triggers where the next writes come from.
    bool Declare(WritePath path);
    // The statement of `sql` (a string constant), prepared once per connection: an
    // import runs the same few statements for every reminder. Null after Fail.
    sqlite3_stmt* Kept(const char* sql);
    // Runs `sql` (a string constant, kept as above), which returns no rows, with `values` bound
    // to ?1, ?2, …
    template <typename... Values>
    bool Run(const char* sql, const Values&... values) {
        sqlite3_stmt* stmt = Kept(sql);
        if (stmt == nullptr) return false;
        StatementUse use(stmt);
        BindValues(stmt, values...);
        const int rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE || Fail(rc);
    }

    sqlite3* m_db;
    std::map<const char*, sqlite3_stmt*> m_kept;
    std::set<std::string> m_tables;
    std::string m_path;
    std::string m_error;
    WriteOrigin m_declared = WriteOrigin::User;
};
