// SPDX-License-Identifier: MIT
// Edits that must never be lost, against Radicale: writes made while an upload is in
// flight (injected at the answer, before the engine reads it), the repeat rule as a field,
// the task list's undo, a listing with one member in error, the account saved again,
// tavro snooze kept local, weak ETags, a refused upload among others, a task the XML
// cannot carry, and an answer that trickles past its deadline. The lines that name a task
// are checked in English (tavro's) and in the interface's language (the helper's: Chinese
// here, where no translator is installed).
#include <sys/socket.h>

#include <netinet/in.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "alice_account.h"
#include "caldav_server.h"
#include "calendar/recurrence.h"
#include "cli/cli_io.h"
#include "cli/tavro_run.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "data/sync_store.h"
#include "reminders/task_list_undo.h"
#include "sync/dav_client.h"
#include "sync/sync_account.h"
#include "sync/sync_engine.h"
#include "sync/sync_run.h"
#include "sync/sync_text.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

namespace {

class SyncEditsTest : public ::testing::Test {
protected:
    static CaldavServer& Server() {
        static CaldavServer server(ServerKind::Radicale, FreshFolder("edits-radicale"));
        return server;
    }
    void SetUp() override { ASSERT_TRUE(Server().running()); }

    AccountRequest Request(const std::string& db, const std::string& calendar) {
        return AliceAccount(db, Server().url(), calendar);
    }

    std::string NewStore(const std::string& calendar) {
        const std::string db = dir.file(calendar + ".db");
        const AccountOutcome added = AddAccount(Request(db, calendar));
        EXPECT_TRUE(added.ok()) << added.error;
        calendarUrl = added.account.calendarUrl;
        return db;
    }

    SyncReport Sync(const std::string& db) {
        SyncRunOptions options;
        options.dbPath = db;
        options.timeoutMs = 10000;
        return RunSync(options);
    }

    // One sync whose client calls `hook` with every answer before the engine reads it.
    SyncReport SyncWithHook(const std::string& db, const std::function<void(const DavRequest&, DavReply&)>& hook) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        DavClient client("alice", "secret", 10000);
        client.SetAnswerHook(hook);
        SyncOptions options;
        options.now = NowSeconds32();
        options.allowMassDelete = true;
        return SyncStoreWithServer(*store, client, options);
    }

    int Tavro(const std::string& db, std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", db});
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = RunTavro(args, CliIo{stdin, out, err});
        std::fclose(out);
        std::fclose(err);
        return status;
    }

    int64_t AddHere(const std::string& db, const std::string& text) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        sNotice n;
        n.noticeContent = text;
        n.noticeTime = 1900000000;
        n.noticeInterval = 300;
        return store->Insert(n, WritePath::CliAdd);
    }

    std::optional<sNotice> Row(const std::string& db, int64_t id) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::optional<sNotice> row;
        store->Find(id, row);
        return row;
    }

    std::string Uid(const std::string& db, int64_t id) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::optional<SyncItem> item;
        SyncStore(*store).FindById(id, item);
        return item ? item->uid : "";
    }

    // The server's copy of `uid`, empty when it has none.
    std::string OnServer(const std::string& uid) {
        const PhoneRun run = Phone(Server().url(), calendarUrl, {"get", uid});
        return run.status == 0 ? run.output : "";
    }

    // `run` once in English and once in the interface's language; `said` picks the words.
    static void InBothLanguages(const std::function<void(bool chinese)>& run) {
        for (const bool chinese : {false, true}) {
            SCOPED_TRACE(chinese ? "in Chinese" : "in English");
            SpeakInterfaceLanguage(chinese);
            run(chinese);
        }
        SpeakInterfaceLanguage(false);
    }
    static std::string Said(bool chinese, const std::string& english, const std::string& zh) {
        return chinese ? zh : english;
    }

    void PhoneSet(const std::string& uid, const std::string& name, const std::string& value) {
        EXPECT_EQ(Phone(Server().url(), calendarUrl, {"set", uid, name, value}).status, 0);
    }

    TempDir dir;
    std::string calendarUrl;
};

bool IsPut(const DavRequest& r) { return r.method == "PUT"; }

// 1. An edit made while its upload is in flight.
TEST_F(SyncEditsTest, AnEditMadeWhileItsUploadIsInFlightGoesUpNext) {
    struct Case {
        const char* name;
        bool synced;  // the reminder is on the server before the edit
        std::function<void(const std::string& db, int64_t id)> during;
        std::function<void(const std::string& db, int64_t id, const std::string& server)> check;
    };
    const Case cases[] = {
        {"deleted during the upload of a change", true,
         [&](const std::string& db, int64_t id) { EXPECT_EQ(Tavro(db, {"delete", std::to_string(id)}), 0); },
         [](const std::string&, int64_t, const std::string& server) { EXPECT_EQ(server, ""); }},
        {"deleted during its first upload", false,
         [&](const std::string& db, int64_t id) { EXPECT_EQ(Tavro(db, {"delete", std::to_string(id)}), 0); },
         [](const std::string&, int64_t, const std::string& server) { EXPECT_EQ(server, ""); }},
        {"a new due time during the upload", true,
         [&](const std::string& db, int64_t id) {
             EXPECT_EQ(Tavro(db, {"edit", std::to_string(id), "--at", "2030-06-01T10:00Z"}), 0);
         },
         [&](const std::string& db, int64_t id, const std::string& server) {
             EXPECT_NE(server.find("20300601T100000Z"), std::string::npos) << server;
             EXPECT_EQ(Row(db, id)->noticeTime, 1906538400);
         }},
        {"a new text during the upload", true,
         [&](const std::string& db, int64_t id) {
             EXPECT_EQ(Tavro(db, {"edit", std::to_string(id), "--text", "during"}), 0);
         },
         [](const std::string&, int64_t, const std::string& server) {
             EXPECT_NE(server.find("SUMMARY:during"), std::string::npos) << server;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string db = NewStore("InFlight" + std::to_string(n++));
        const int64_t id = AddHere(db, "upload me");
        if (c.synced) {
            ASSERT_TRUE(Sync(db).ok());
            ASSERT_EQ(Tavro(db, {"edit", std::to_string(id), "--text", "changed"}), 0);
        }
        bool done = false;
        const SyncReport injected = SyncWithHook(db, [&](const DavRequest& request, DavReply&) {
            if (IsPut(request) && !done) {
                done = true;
                c.during(db, id);
            }
        });
        ASSERT_TRUE(injected.ok()) << injected.error;
        ASSERT_TRUE(Sync(db).ok());
        ASSERT_TRUE(Sync(db).ok());
        std::string error;
        auto store = NoticeDb::Open(db, error);
        bool changed = true;
        ASSERT_TRUE(SyncStore(*store).HasChanges(changed));
        EXPECT_FALSE(changed);
        // The UID is the one the store made for the reminder.
        std::string identity;
        store->ReadStoreIdentity(identity);
        c.check(db, id, OnServer("tavro-" + identity + "-" + std::to_string(id) + "@tavro"));
    }
}

// 2. The repeat rule is a field like the others.
TEST_F(SyncEditsTest, AChangedRepeatRuleReachesTheServerAndStays) {
    const std::string db = NewStore("Rule");
    ASSERT_EQ(Tavro(db, {"add", "Pay rent", "--at", "2030-03-01T09:00Z", "--repeat", "daily"}), 0);
    ASSERT_TRUE(Sync(db).ok());
    const std::string uid = Uid(db, 1);
    ASSERT_NE(OnServer(uid).find("FREQ=DAILY"), std::string::npos);
    {
        // As the repeat window stores it (reminders/repeat_store.cpp).
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::optional<sNotice> row;
        ASSERT_TRUE(store->Find(1, row) && row);
        RepeatSeries weekly;
        ASSERT_TRUE(SeriesForRuleFromDate("FREQ=WEEKLY;BYDAY=MO", row->noticeTime, weekly, error)) << error;
        bool changed = false;
        ASSERT_TRUE(store->Begin() && store->Update(*row, changed, WritePath::RepeatWindow) &&
                    store->SetSeries(1, weekly, WritePath::RepeatWindow) && store->Commit());
    }
    ASSERT_TRUE(Sync(db).ok());
    std::string server = OnServer(uid);
    EXPECT_NE(server.find("FREQ=WEEKLY"), std::string::npos) << server;
    // Another field changed later does not send the old rule back.
    ASSERT_EQ(Tavro(db, {"edit", "1", "--text", "Pay the rent"}), 0);
    ASSERT_TRUE(Sync(db).ok());
    server = OnServer(uid);
    EXPECT_NE(server.find("FREQ=WEEKLY"), std::string::npos) << server;
    EXPECT_EQ(server.find("FREQ=DAILY"), std::string::npos) << server;
    // tavro edit --repeat makes the same change, and none ends the series there too.
    ASSERT_EQ(Tavro(db, {"edit", "1", "--repeat", "daily"}), 0);
    ASSERT_TRUE(Sync(db).ok());
    EXPECT_NE(OnServer(uid).find("FREQ=DAILY"), std::string::npos) << OnServer(uid);
    ASSERT_EQ(Tavro(db, {"edit", "1", "--repeat", "none"}), 0);
    ASSERT_TRUE(Sync(db).ok());
    EXPECT_EQ(OnServer(uid).find("RRULE"), std::string::npos) << OnServer(uid);
}

// 3. The task list's undo, and (the same code) undo after Space on a repeating reminder.
TEST_F(SyncEditsTest, TheTaskListsUndoKeepsTheServersTask) {
    const std::string db = NewStore("Undo");
    const std::string file = dir.file("phone.ics");
    WriteFile(file,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:phone-undo\r\n"
              "DTSTAMP:20260101T000000Z\r\nSUMMARY:Water plants\r\nDUE:20300301T080000Z\r\n"
              "DESCRIPTION:the big ones\r\nCATEGORIES:home\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
              "DESCRIPTION:soon\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(Phone(Server().url(), calendarUrl, {"put", file}).status, 0);
    ASSERT_TRUE(Sync(db).ok());
    NoticeStore store(db);
    std::optional<sNotice> listed;
    ASSERT_TRUE(store.Find(1, listed) && listed);
    // 删除 (Delete), then 撤销 (Undo) before the next sync: nothing is deleted there, nothing made anew.
    ASSERT_EQ(store.DeleteIfUnchanged(*listed, WritePath::TaskList), NoticeStore::Written::Stored);
    sNotice stored;
    ASSERT_EQ(UndoInStore(store, {TaskListUndo::Kind::Deleted, *listed, {}}, stored), NoticeStore::Written::Stored);
    ASSERT_TRUE(Sync(db).ok());
    ASSERT_TRUE(Sync(db).ok());
    std::string server = OnServer("phone-undo");
    for (const char* kept : {"DESCRIPTION:the big ones", "CATEGORIES:home", "TRIGGER:-PT15M", "DUE:20300301T080000Z"}) {
        EXPECT_NE(server.find(kept), std::string::npos) << kept << "\n" << server;
    }
    // 完成任务 (Done), a rename from the phone, then 撤销: only the finish is taken back.
    ASSERT_TRUE(store.Find(1, listed) && listed);
    sNotice finished = *listed;
    finished.isOver = 1;
    ASSERT_EQ(store.UpdateIfUnchanged(*listed, finished, WritePath::TaskList), NoticeStore::Written::Stored);
    ASSERT_TRUE(Sync(db).ok());
    PhoneSet("phone-undo", "SUMMARY", "Water the plants");
    ASSERT_TRUE(Sync(db).ok());
    ASSERT_EQ(UndoInStore(store, {TaskListUndo::Kind::Finished, *listed, finished}, stored),
              NoticeStore::Written::Stored);
    EXPECT_EQ(stored.noticeContent, "Water the plants");
    ASSERT_TRUE(Sync(db).ok());
    server = OnServer("phone-undo");
    EXPECT_NE(server.find("SUMMARY:Water the plants"), std::string::npos) << server;
    EXPECT_EQ(server.find("COMPLETED"), std::string::npos) << server;
}

// Found by the schedule explorer: the task list's undo of a delete after a sync did something
// with the delete. The phone's edit beat it (the task came back here under a new ID), or the
// delete reached the server and its answer never came (the client killed, the connection
// lost). Either way the store syncs on and the task is on the server once.
TEST_F(SyncEditsTest, AnUndoneDeleteIsPutBackWhateverTheSyncDidWithIt) {
    struct Case {
        const char* name;
        std::function<void(const std::string& db, const std::string& uid)> meanwhile;
        const char* summary;
    };
    const Case cases[] = {
        {"the phone's edit brought it back",
         [&](const std::string& db, const std::string& uid) {
             PhoneSet(uid, "SUMMARY", "from the phone");
             ASSERT_TRUE(Sync(db).ok());
         },
         "SUMMARY:from the phone"},
        {"the delete's answer was lost",
         [&](const std::string& db, const std::string& uid) {
             const SyncReport cut = SyncWithHook(db, [](const DavRequest& request, DavReply& reply) {
                 if (request.method != "DELETE") return;
                 reply.status = 0;
                 reply.error = QStringLiteral("the connection was lost");
             });
             ASSERT_FALSE(cut.ok());
             ASSERT_EQ(OnServer(uid), "");  // the server took the delete
         },
         "SUMMARY:put back"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string db = NewStore("UndoDelete" + std::to_string(n++));
        const int64_t id = AddHere(db, "put back");
        ASSERT_TRUE(Sync(db).ok());
        const std::string uid = Uid(db, id);
        NoticeStore store(db);
        std::optional<sNotice> listed;
        ASSERT_TRUE(store.Find(id, listed) && listed);
        ASSERT_EQ(store.DeleteIfUnchanged(*listed, WritePath::TaskList), NoticeStore::Written::Stored);
        c.meanwhile(db, uid);
        sNotice stored;
        ASSERT_EQ(UndoInStore(store, {TaskListUndo::Kind::Deleted, *listed, {}}, stored),
                  NoticeStore::Written::Stored);
        const SyncReport report = Sync(db);
        ASSERT_TRUE(report.ok()) << report.error;
        ASSERT_TRUE(Sync(db).ok());
        EXPECT_NE(OnServer(uid).find(c.summary), std::string::npos) << OnServer(uid);
        const PhoneRun list = Phone(Server().url(), calendarUrl, {"list"});
        EXPECT_EQ(list.output.find(uid), list.output.rfind(uid)) << list.output;
        EXPECT_TRUE(Row(db, id).has_value());
    }
}

TEST_F(SyncEditsTest, UndoAfterSpaceOnARepeatingReminderLeavesOneRowAsStored) {
    const std::string db = NewStore("UndoRepeat");
    ASSERT_EQ(Tavro(db, {"add", "Pay rent", "--at", "2030-02-01T09:00Z", "--repeat", "monthly"}), 0);
    NoticeStore store(db);
    store.SetNextOccurrence(&NextOccurrence);
    std::optional<sNotice> listed;
    ASSERT_TRUE(store.Find(1, listed) && listed);
    sNotice moved = *listed;
    store.Finish(moved, listed->noticeTime);
    ASSERT_EQ(store.UpdateIfUnchanged(*listed, moved, WritePath::TaskList), NoticeStore::Written::Stored);
    ASSERT_EQ(moved.isOver, 0);
    sNotice stored;
    ASSERT_EQ(UndoInStore(store, {TaskListUndo::Kind::Finished, *listed, moved}, stored),
              NoticeStore::Written::Stored);
    std::optional<sNotice> now;
    ASSERT_TRUE(store.Find(1, now) && now);
    EXPECT_EQ(*now, stored);  // what the list shows is what the store holds
    EXPECT_EQ(now->noticeTime, listed->noticeTime);
    // So the next edit made from the list is stored, not refused as changed elsewhere.
    sNotice edited = stored;
    edited.noticeContent = "Pay the rent";
    EXPECT_EQ(store.UpdateIfUnchanged(stored, edited, WritePath::Dialog), NoticeStore::Written::Stored);
}

// 4. One member of a full listing with an error of its own.
TEST_F(SyncEditsTest, AListingMemberWithAnErrorIsNotDeletedHere) {
    const std::string db = NewStore("Listing");
    AddHere(db, "first");
    AddHere(db, "second");
    ASSERT_TRUE(Sync(db).ok());
    const std::string uid = Uid(db, 1);
    InBothLanguages([&](bool chinese) {
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        sqlite3_exec(raw, "UPDATE SYNC_CALENDAR SET TOKEN = 'http://radicale.org/ns/sync/00';", nullptr, nullptr,
                     nullptr);
        sqlite3_close(raw);
        const SyncReport report = SyncWithHook(db, [&](const DavRequest& request, DavReply& reply) {
            if (request.method != "PROPFIND" || request.depth != 1) return;
            const QRegularExpression member(
                QStringLiteral("(<((?:\\w+:)?)response>\\s*<((?:\\w+:)?)href>[^<]*%1[^<]*</\\3href>)"
                               ".*?(</\\2response>)")
                    .arg(QRegularExpression::escape(
                        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(uid))))),
                QRegularExpression::DotMatchesEverythingOption);
            QString body = QString::fromUtf8(reply.body);
            body.replace(member, QStringLiteral("\\1<\\3status>HTTP/1.1 500 Internal Server Error</\\3status>\\4"));
            reply.body = body.toUtf8();
        });
        ASSERT_TRUE(report.ok()) << report.error;
        EXPECT_TRUE(report.fullListing);
        ASSERT_EQ(report.skipped.size(), 1u);  // the member in error, named
        EXPECT_NE(report.skipped[0].find(uid + ".ics" +
                                         Said(chinese, ": the server listed it with status 500; left as it is",
                                              "：服务器列出它时给了状态 500；保持原样")),
                  std::string::npos)
            << report.skipped[0];
        EXPECT_EQ(report.deletedHere, 0);
        EXPECT_TRUE(Row(db, 1).has_value());
    });
    EXPECT_TRUE(Sync(db).ok());
    EXPECT_TRUE(Row(db, 1).has_value());
}

// 5. The account saved again with a new password source.
TEST_F(SyncEditsTest, SavingTheAccountAgainKeepsItsSyncState) {
    const std::string db = NewStore("Again");
    const int64_t id = AddHere(db, "kept");
    ASSERT_TRUE(Sync(db).ok());
    ASSERT_EQ(Tavro(db, {"edit", std::to_string(id), "--text", "edited here"}), 0);
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_exec(raw, "UPDATE SYNC_ACCOUNT SET PINNED_SHA256 = 'abcd';", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    for (bool replace : {false, true}) {  // tavro account add; the dialog's save
        AccountRequest request = Request(db, "Again");
        request.passwordCommand = replace ? "printf secret" : "echo  secret";
        request.replace = replace;
        const AccountOutcome again = AddAccount(request);
        ASSERT_TRUE(again.ok()) << again.error;
        EXPECT_EQ(again.account.pinnedSha256, "abcd");
    }
    std::string error;
    auto store = NoticeDb::Open(db, error);
    bool changed = false;
    ASSERT_TRUE(SyncStore(*store).HasChanges(changed));
    EXPECT_TRUE(changed);  // the edit is still to be sent, not lost to a first sync
    sqlite3_open(db.c_str(), &raw);
    sqlite3_exec(raw, "UPDATE SYNC_ACCOUNT SET PINNED_SHA256 = '';", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_TRUE(Sync(db).ok());
    EXPECT_NE(OnServer(Uid(db, id)).find("SUMMARY:edited here"), std::string::npos);
    // Another calendar is another account: tavro refuses it, the dialog starts afresh.
    EXPECT_FALSE(AddAccount(Request(db, "AgainElsewhere")).ok());
}

// Found by the schedule explorer: a conflict met by a sync that dies before it can tell it
// is told by the next sync.
TEST_F(SyncEditsTest, AConflictOfASyncCutShortIsToldByTheNext) {
    const std::string db = NewStore("Told");
    const int64_t id = AddHere(db, "told");
    ASSERT_TRUE(Sync(db).ok());
    ASSERT_EQ(Tavro(db, {"edit", std::to_string(id), "--text", "told here"}), 0);
    PhoneSet(Uid(db, id), "SUMMARY", "told there");
    struct Killed {};
    bool merged = false;
    EXPECT_THROW(SyncWithHook(db,
                              [&](const DavRequest& request, DavReply&) {
                                  if (merged && request.method == "REPORT") throw Killed{};
                                  merged = merged || request.method == "GET";
                              }),
                 Killed);
    const SyncReport next = Sync(db);
    ASSERT_TRUE(next.ok()) << next.error;
    ASSERT_EQ(next.conflicts.size(), 1u);
    EXPECT_NE(next.conflicts[0].find("text"), std::string::npos) << next.conflicts[0];
    EXPECT_TRUE(Sync(db).conflicts.empty());  // told once
}

// 11. tavro snooze reschedules like the pop-up: locally.
TEST_F(SyncEditsTest, SnoozeStaysLocal) {
    const std::string db = NewStore("Snooze");
    const int64_t id = AddHere(db, "later");
    ASSERT_TRUE(Sync(db).ok());
    ASSERT_EQ(Tavro(db, {"snooze", std::to_string(id), "10m"}), 0);
    const SyncReport report = Sync(db);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report.uploaded, 0);
    EXPECT_NE(OnServer(Uid(db, id)).find("DUE:20300317T174640Z"), std::string::npos);
}

// 12. Weak ETags, and a refused upload among others.
TEST_F(SyncEditsTest, WeakEtagsAndOneRefusedUploadStopNothing) {
    const std::string db = NewStore("Weak");
    const int64_t a = AddHere(db, "a");
    const int64_t b = AddHere(db, "b");
    auto weaken = [](const DavRequest&, DavReply& reply) {
        if (!reply.etag.isEmpty() && !reply.etag.startsWith("W/")) reply.etag = "W/" + reply.etag;
        reply.body.replace("etag>\"", "etag>W/\"");
    };
    ASSERT_TRUE(SyncWithHook(db, weaken).ok());
    // A conflict, then edits on both: every later sync goes through.
    PhoneSet(Uid(db, a), "SUMMARY", "a from the phone");
    ASSERT_EQ(Tavro(db, {"edit", std::to_string(a), "--every", "10"}), 0);
    ASSERT_TRUE(SyncWithHook(db, weaken).ok());
    ASSERT_EQ(Tavro(db, {"edit", std::to_string(a), "--text", "a again"}), 0);
    ASSERT_EQ(Tavro(db, {"edit", std::to_string(b), "--text", "b again"}), 0);
    SyncReport report = SyncWithHook(db, weaken);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_NE(OnServer(Uid(db, a)).find("SUMMARY:a again"), std::string::npos);
    EXPECT_NE(OnServer(Uid(db, b)).find("SUMMARY:b again"), std::string::npos);
    // The server refuses one task: the other still goes, and the refused one stays to send.
    InBothLanguages([&](bool chinese) {
        const int64_t refused = AddHere(db, "to refuse");
        ASSERT_TRUE(Sync(db).ok());
        const std::string refusedUid = Uid(db, refused);
        ASSERT_EQ(Tavro(db, {"edit", std::to_string(refused), "--text", "refused"}), 0);
        ASSERT_EQ(Tavro(db, {"edit", std::to_string(b), "--text", chinese ? "b 已发送" : "b sent"}), 0);
        report = SyncWithHook(db, [&](const DavRequest& request, DavReply& reply) {
            if (IsPut(request) && request.url.path().contains(QString::fromStdString(refusedUid))) reply.status = 403;
        });
        ASSERT_TRUE(report.ok()) << report.error;
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_EQ(report.skipped[0].find(Said(chinese, "not sent: uploading http://", "未发送：上传 http://")), 0u)
            << report.skipped[0];
        EXPECT_NE(report.skipped[0].find(refusedUid + ".ics" +
                                         Said(chinese, ": the server forbids it (403)", "：服务器不允许这样做（403）")),
                  std::string::npos)
            << report.skipped[0];
        EXPECT_NE(OnServer(Uid(db, b)).find(chinese ? "SUMMARY:b 已发送" : "SUMMARY:b sent"), std::string::npos);
        ASSERT_TRUE(Sync(db).ok());
        EXPECT_NE(OnServer(refusedUid).find("SUMMARY:refused"), std::string::npos);
    });
}

// 12. Behind a proxy that changes the tag as it weakens it (W/"x-gzip" for the server's "x",
// as a deflating Apache does), the server takes no form of it: a task still as agreed is
// fetched, then changed or deleted without a condition, which a warning says.
TEST_F(SyncEditsTest, AWeakEtagTheServerTakesInNoFormIsComparedAndSaidSo) {
    const std::string db = NewStore("Deflate");
    auto deflate = [](const DavRequest&, DavReply& reply) {
        if (reply.etag.startsWith('"')) reply.etag = "W/" + reply.etag.chopped(1) + "-gzip\"";
        static const QRegularExpression tag(QStringLiteral("(etag>)\"([^\"<]*)\""));
        reply.body = QString::fromUtf8(reply.body).replace(tag, QStringLiteral("\\1W/\"\\2-gzip\"")).toUtf8();
    };
    InBothLanguages([&](bool chinese) {
        const int64_t changed = AddHere(db, "changed");
        const int64_t deleted = AddHere(db, "deleted");
        ASSERT_TRUE(SyncWithHook(db, deflate).ok());
        const std::string changedUid = Uid(db, changed);
        const std::string deletedUid = Uid(db, deleted);
        ASSERT_EQ(Tavro(db, {"edit", std::to_string(changed), "--text", "changed again"}), 0);
        ASSERT_EQ(Tavro(db, {"delete", std::to_string(deleted)}), 0);
        const SyncReport report = SyncWithHook(db, deflate);
        ASSERT_TRUE(report.ok()) << report.error;
        EXPECT_TRUE(report.skipped.empty()) << report.skipped[0];
        EXPECT_NE(OnServer(changedUid).find("SUMMARY:changed again"), std::string::npos);
        EXPECT_EQ(OnServer(deletedUid), "");
        EXPECT_FALSE(Row(db, deleted).has_value());
        ASSERT_EQ(report.warnings.size(), 2u);
        const std::string said = Said(chinese,
                                      ": the server's ETags are weak; the task was compared and its change sent "
                                      "without a condition",
                                      "：服务器的 ETag 是弱的；这个任务比较过后，更改不带条件地发送了");
        EXPECT_NE(report.warnings[0].find(changedUid + ".ics" + said), std::string::npos) << report.warnings[0];
        EXPECT_NE(report.warnings[1].find(deletedUid + ".ics" + said), std::string::npos) << report.warnings[1];
    });
}

// 13. A task the XML cannot carry is skipped by name; the rest syncs.
TEST_F(SyncEditsTest, AControlCharacterSkipsOnlyItsTask) {
    const std::string db = NewStore("Control");
    AddHere(db, "bell");
    AddHere(db, "plain");
    ASSERT_TRUE(Sync(db).ok());
    const std::string bellUid = Uid(db, 1);
    // A second store takes the calendar, one task of it with a raw U+0007.
    InBothLanguages([&](bool chinese) {
        const std::string fresh = dir.file(chinese ? "fresh-zh.db" : "fresh-en.db");
        ASSERT_TRUE(AddAccount(Request(fresh, "Control")).ok());
        const SyncReport report = SyncWithHook(fresh, [](const DavRequest& request, DavReply& reply) {
            if (request.method == "REPORT") reply.body.replace("SUMMARY:bell", "SUMMARY:be\x07ll");
        });
        ASSERT_TRUE(report.ok()) << report.error;
        EXPECT_EQ(report.downloaded, 1);
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_NE(
            report.skipped[0].find(bellUid + ".ics" +
                                   Said(chinese, ": the server sent a control character XML cannot carry; left alone",
                                        "：服务器发来了 XML 容纳不了的控制字符；没有动它")),
            std::string::npos)
            << report.skipped[0];
    });
}

// 14. An answer that drips a byte at a time ends at the exchange's deadline.
TEST_F(SyncEditsTest, AServerThatDripsEndsAtTheDeadline) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener, 1);
    std::thread drip([listener] {
        const int peer = ::accept(listener, nullptr, nullptr);
        const char head[] = "HTTP/1.1 207 Multi-Status\r\nContent-Length: 100000\r\n\r\n";
        ::send(peer, head, sizeof head - 1, MSG_NOSIGNAL);
        for (int i = 0; i < 40 && ::send(peer, "<", 1, MSG_NOSIGNAL) == 1; ++i) ::usleep(200 * 1000);
        ::close(peer);
    });
    DavClient client("alice", "secret", 1000, 2000);
    const auto started = std::chrono::steady_clock::now();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    const DavReply reply = client.Send({"PROPFIND", url, {}, {}, 0, {}, false});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_LT(seconds, 5.0);  // the drip lasts 8 s, each byte well within the 1 s timeout
    drip.join();
    ::close(listener);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
