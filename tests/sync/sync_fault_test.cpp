// SPDX-License-Identifier: MIT
// The sync through a proxy of our own that fails on demand, in front of Radicale:
// errors, timeouts, cut and dropped answers, refused credentials, 429. Each failed sync
// says why in one line, keeps the sync token where it was when the pull broke, makes no
// retry storm, and the next sync delivers everything.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "alice_account.h"
#include "caldav_server.h"
#include "data/notice_db.h"
#include "data/sync_store.h"
#include "sync/dav_url.h"
#include "sync/sync_account.h"
#include "sync/sync_run.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

namespace {

// Runs the real sync against Radicale through a proxy with scripted faults and checks what each
// fault leaves behind. The fixture starts server and proxy, adds an account that points at the
// proxy, and uploads one reminder. A test injects a fault by writing to the rules file, syncs,
// empties the file and syncs again. The proxy's log shows how many requests were made, and the
// sync token is read straight from SQLite. The phone talks to the server directly, so the faults
// never touch its changes.
std::string Token(const std::string& db) {
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT TOKEN FROM SYNC_CALENDAR;", -1, &stmt, nullptr);
    std::string token;
    if (sqlite3_step(stmt) == SQLITE_ROW) token = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return token;
}

// A self-signed certificate for 127.0.0.1, made once, and its SHA-256 fingerprint in hex.
struct Certificate {
    // `cert` and `key` are paths of PEM files; `sha256` is the fingerprint itself, 64 lowercase
    // digits when openssl succeeded.
    std::string cert, key, sha256;
};
const Certificate& SelfSigned() {
    // The static makes the certificate once per process, so the tests share it and pay for the RSA
    // key only once.
    static const Certificate made = [] {
        const std::string folder = FreshFolder("fault-tls");
        Certificate c{folder + "/cert.pem", folder + "/key.pem", {}};
        RunCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", c.key, "-out",
                    c.cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        std::string print =
            RunCommand({"/usr/bin/openssl", "x509", "-in", c.cert, "-noout", "-fingerprint", "-sha256"}).output;
        // openssl prints a label, "=" and pairs such as "AB:0C"; the loop below turns that into
        // "ab0c", leaving out the colons and the line end.
        print = print.substr(print.find('=') + 1);
        for (char ch : print) {
            if (std::isxdigit(static_cast<unsigned char>(ch))) c.sha256 += static_cast<char>(std::tolower(ch));
        }
        return c;
    }();
    return made;
}

const auto Request = AliceAccount;

class SyncFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        const Certificate& tls = SelfSigned();
        ASSERT_EQ(tls.sha256.size(), 64u) << "openssl made no certificate";
        proxyPort = FreeLoopbackPort();
        tlsPort = FreeLoopbackPort();
        proxy = StartProcess("/usr/bin/python3",
                             {TAVRO_FAULT_PROXY, std::to_string(proxyPort), std::to_string(server.port()), rules,
                              std::to_string(tlsPort), tls.cert, tls.key},
                             {}, dir.file("proxy.out"));
        ASSERT_TRUE(WaitUntil([this] { return PortAnswers(proxyPort) && PortAnswers(tlsPort); }, 30s));
        const AccountOutcome added =
            AddAccount(Request(db, "http://127.0.0.1:" + std::to_string(proxyPort) + "/", "Faults"));
        ASSERT_TRUE(added.ok()) << added.error;
        calendar = added.account.calendarUrl;
        // The phone talks to the server itself, past the proxy.
        phoneCalendar = calendar;
        phoneCalendar.replace(phoneCalendar.find(std::to_string(proxyPort)), std::to_string(proxyPort).size(),
                              std::to_string(server.port()));
        std::string error;
        auto store = NoticeDb::Open(db, error);
        sNotice n;
        n.noticeContent = "ours";
        n.noticeTime = 1900000000;
        n.noticeInterval = 300;
        id = store->Insert(n, WritePath::CliAdd);
        store.reset();
        ASSERT_TRUE(Sync().ok());
    }
    void TearDown() override { StopProcess(proxy); }

    SyncReport Sync(const std::string& store = {}) {
        SyncRunOptions options;
        options.dbPath = store.empty() ? db : store;
        // Short enough to keep the tests quick, and below the four seconds of the "delay:4" rule,
        // which must run into it.
        options.timeoutMs = 2000;
        return RunSync(options);
    }

    // Opens the database anew, so the rows are those in the file and not some cached state.
    std::vector<sNotice> Rows() {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::vector<sNotice> rows;
        store->List(true, rows);
        return rows;
    }

    // The UID doubles as the summary, so a test can find the downloaded reminder by its text. The
    // assertion ends only this helper, not the test that called it.
    void PhonePuts(const std::string& uid) {
        WriteFile(dir.file("task.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:" + uid +
                                            "\r\nSUMMARY:" + uid +
                                            "\r\nDUE:20300101T080000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        ASSERT_EQ(Phone(server.url(), phoneCalendar, {"put", dir.file("task.ics")}).status, 0);
    }

    // Counts the log lines that begin with the method. A match in the middle of a line, for
    // instance inside a path, has no line break before it and adds nothing.
    int Logged(const std::string& method) {
        const std::string log = ReadFile(rules + ".log");
        int count = 0;
        for (size_t at = log.find(method + " "); at != std::string::npos; at = log.find(method + " ", at + 1)) {
            count += at == 0 || log[at - 1] == '\n' ? 1 : 0;
        }
        return count;
    }

    // Must stay ahead of `rules` and `db`: members are initialised in the order of declaration,
    // and both ask `dir` for their paths.
    TempDir dir;
    CaldavServer server{ServerKind::Radicale, FreshFolder("fault-radicale")};
    std::string rules = dir.file("rules");
    std::string db = dir.file("here.db");
    int proxyPort = 0;
    int tlsPort = 0;
    pid_t proxy = -1;
    std::string calendar;
    std::string phoneCalendar;
    // The row of the reminder "ours" that SetUp inserts, kept so that a test can edit it.
    int64_t id = -1;
};

TEST_F(SyncFaultTest, AFailedSyncLosesNothingAndTheNextOneDeliversAll) {
    const struct {
        const char* rule;
        const char* says;  // null: the sync copes and succeeds
    } cases[] = {
        {"PUT status:500", "answered 500"},
        {"PUT status:412 1", nullptr},
        {"REPORT status:500 2", nullptr},  // a tokened sync that keeps failing lists the calendar instead
        {"REPORT delay:4", "did not answer within 2 s"},
        {"REPORT drop", "cannot reach"},
        {"REPORT truncate", ""},                     // refused whole, whichever layer sees it first
        {"PUT status:412 1;GET truncate", nullptr},  // the copy fetched after a 412 is not taken
        {"* status:401", "refused the user name or password (401)"},
        {"* status:429:120", "asks to wait (429)"},
        // A web page that says 200 to anything: the upload it seems to take is not agreed.
        {"PUT body:200:page.html;PROPFIND body:200:page.html", "answered 200"},
        // The changes are listed, then not sent: the token stays for the next sync to ask again.
        {"REPORT delay:0 1;REPORT body:207:nothing.xml 1", nullptr},
    };
    WriteFile(dir.file("page.html"), "<!DOCTYPE html><html><body>Please sign in</body></html>");
    WriteFile(dir.file("nothing.xml"), "<d:multistatus xmlns:d=\"DAV:\"/>");
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string text = "ours " + std::to_string(++round);
        {
            std::string error;
            auto store = NoticeDb::Open(db, error);
            std::optional<sNotice> row;
            ASSERT_TRUE(store->Find(id, row) && row);
            row->noticeContent = text;
            bool changed = false;
            ASSERT_TRUE(store->Update(*row, changed, WritePath::CliEdit));
        }
        const std::string uid = "phone-" + std::to_string(round);
        WriteFile(dir.file("task.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:" + uid +
                                            "\r\nSUMMARY:" + uid +
                                            "\r\nDUE:20300101T080000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        ASSERT_EQ(Phone(server.url(), phoneCalendar, {"put", dir.file("task.ics")}).status, 0);
        const std::string tokenBefore = Token(db);

        std::string lines = c.rule;
        std::replace(lines.begin(), lines.end(), ';', '\n');
        WriteFile(rules, lines + "\n");
        WriteFile(rules + ".log", "");
        const SyncReport failed = Sync();
        WriteFile(rules, "");
        if (c.says == nullptr) {
            EXPECT_TRUE(failed.ok()) << failed.error;
        } else {
            EXPECT_FALSE(failed.ok());
            EXPECT_NE(failed.error.find(c.says), std::string::npos) << failed.error;
            EXPECT_EQ(failed.error.find('\n'), std::string::npos);
            if (std::string(c.rule).starts_with("REPORT")) {
                EXPECT_EQ(Token(db), tokenBefore);
            }
        }
        if (std::string(c.rule).starts_with("*")) {
            // Refused at once: one request, no retries.
            const std::string log = ReadFile(rules + ".log");
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            if (std::string(c.rule).ends_with(":120")) {
                EXPECT_EQ(failed.retryAfterSeconds.value_or(0), 120);
            }
        }

        const SyncReport next = Sync();
        ASSERT_TRUE(next.ok()) << next.error;
        const std::string list = Phone(server.url(), phoneCalendar, {"list"}).output;
        EXPECT_NE(list.find("\t" + text + "\t"), std::string::npos) << list;
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::vector<sNotice> rows;
        store->List(true, rows);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const sNotice& n) { return n.noticeContent == uid; }));
        EXPECT_EQ(rows.size(), static_cast<size_t>(round + 1));
    }
}

TEST_F(SyncFaultTest, RedirectsInALoopOrToAnotherHostAreRefused) {
    const struct {
        std::string rule;
        const char* says;
        // In the loop the first request is followed by kMaxDavRedirects more before the sync gives
        // up. The other host is refused on the first answer, so nothing is sent after it.
        int reports;  // asked before refusing
    } cases[] = {
        {"REPORT redirect:/loop/", "redirects in a loop", 1 + kMaxDavRedirects},
        {"REPORT redirect:http://127.0.0.2:" + std::to_string(proxyPort) + "/alice/", "another host (", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The expected count serves as a suffix that differs between the two cases, which gives
        // each its own task.
        PhonePuts("phone-" + std::to_string(c.reports));
        const std::string tokenBefore = Token(db);
        WriteFile(rules, c.rule + "\n");
        WriteFile(rules + ".log", "");
        const SyncReport refused = Sync();
        WriteFile(rules, "");
        EXPECT_FALSE(refused.ok());
        EXPECT_NE(refused.error.find(c.says), std::string::npos) << refused.error;
        EXPECT_EQ(refused.error.find('\n'), std::string::npos);
        // Has to be read before the next sync, whose own requests land in the same log.
        EXPECT_EQ(Logged("REPORT"), c.reports);
        EXPECT_EQ(Token(db), tokenBefore);
        const SyncReport next = Sync();
        ASSERT_TRUE(next.ok()) << next.error;
        // Exactly the task put before the refusal: it wasn't lost with the failed sync, and the
        // one from the case before isn't fetched again.
        EXPECT_EQ(next.downloaded, 1);
    }
}

TEST_F(SyncFaultTest, ASelfSignedCertificateOnlyOnceItsFingerprintIsPinned) {
    // Our proxy's TLS and Radicale's own.
    CaldavServer tlsServer{ServerKind::Radicale, FreshFolder("fault-radicale-tls"), SelfSigned().cert,
                           SelfSigned().key};
    ASSERT_TRUE(tlsServer.running());
    int round = 0;
    for (const std::string& url : {"https://127.0.0.1:" + std::to_string(tlsPort) + "/", tlsServer.url()}) {
        SCOPED_TRACE(url);
        const std::string pinnedDb = dir.file("pinned-" + std::to_string(++round) + ".db");
        AccountRequest request = Request(pinnedDb, url, "Pinned");
        const AccountOutcome refused = AddAccount(request);
        EXPECT_FALSE(refused.ok());
        EXPECT_NE(refused.error.find("is not trusted (SHA-256 " + SelfSigned().sha256 + ")"), std::string::npos)
            << refused.error;
        bool missing = false;
        std::string error;
        {
            auto store = NoticeDb::OpenExisting(pinnedDb, missing, error);
            std::optional<SyncAccount> account;
            EXPECT_TRUE(missing || (SyncStore(*store).ReadAccount(account) && !account));
        }

        request.certificateSha256 = SelfSigned().sha256;
        const AccountOutcome pinned = AddAccount(request);
        ASSERT_TRUE(pinned.ok()) << pinned.error;
        {
            auto store = NoticeDb::Open(pinnedDb, error);
            sNotice n;
            n.noticeContent = "over TLS";
            n.noticeTime = 1900000000;
            n.noticeInterval = 300;
            ASSERT_GT(store->Insert(n, WritePath::CliAdd), 0);
        }
        const SyncReport synced = Sync(pinnedDb);
        ASSERT_TRUE(synced.ok()) << synced.error;
        EXPECT_EQ(synced.uploaded, 1);

        // Another certificate in its place is refused again.
        {
            auto store = NoticeDb::Open(pinnedDb, error);
            std::optional<SyncAccount> account;
            ASSERT_TRUE(SyncStore(*store).ReadAccount(account) && account);
            account->pinnedSha256 = std::string(64, '0');
            ASSERT_TRUE(SyncStore(*store).WriteAccount(*account));
        }
        const SyncReport other = Sync(pinnedDb);
        EXPECT_EQ(other.failure, SyncFailure::Unreachable);
        EXPECT_NE(other.error.find("is not trusted"), std::string::npos) << other.error;
    }
}

TEST_F(SyncFaultTest, FiftyThousandEventsAreLeftAlone) {
    // Radicale takes minutes to index so many objects of its own; the proxy adds them to
    // its answers instead: to the list of changes, then to the calendar's download.
    PhonePuts("phone-among-events");
    // The closing 2 covers two answers: the list of changes and the download after it.
    WriteFile(rules, "REPORT events:50000 2\n");
    std::vector<std::string> progress;
    SyncRunOptions options;
    options.dbPath = db;
    options.timeoutMs = 2000;
    // The list is captured by reference and has to outlive RunSync, which reports into it.
    options.progress = [&progress](const std::string& line) { progress.push_back(line); };
    const SyncReport report = RunSync(options);
    WriteFile(rules, "");
    // The 50000 events and the phone's one task. At this point the sync knows only the names of
    // the objects, not which of them are events.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "downloading 50001 changes"), progress.end())
        << testing::PrintToString(progress);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.downloaded, 1);
    // Events are passed over silently; reporting each as skipped would give 50000 lines.
    EXPECT_TRUE(report.skipped.empty());
    // Our reminder and the phone's task; no event became a row.
    EXPECT_EQ(Rows().size(), 2u);
    const SyncReport next = Sync();
    ASSERT_TRUE(next.ok()) << next.error;
    EXPECT_EQ(next.downloaded, 0);
    // The token has moved past the events, so a quiet sync stays at two requests at most instead
    // of going through the calendar again.
    EXPECT_LE(next.requests, 2);
}

TEST_F(SyncFaultTest, ATaskTooLargeToTakeKeepsNoOtherFromComing) {
    // A 10 MB attachment stored inline, as some clients do.
    const std::string attach = "ATTACH;VALUE=BINARY;ENCODING=BASE64:" + std::string(10 << 20, 'A');
    std::string folded;
    for (size_t at = 0; at < attach.size(); at += 74) folded += (at ? "\r\n " : "") + attach.substr(at, 74);
    WriteFile(dir.file("big.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:phone-big\r\n"
              "SUMMARY:big\r\n" +
                  folded + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(Phone(server.url(), phoneCalendar, {"put", dir.file("big.ics")}).status, 0);
    PhonePuts("phone-small");
    const SyncReport report = Sync();
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.downloaded, 1);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_NE(report.skipped[0].find("MiB, left alone"), std::string::npos) << report.skipped[0];
    EXPECT_EQ(Rows().size(), 2u);
    const SyncReport next = Sync();
    EXPECT_TRUE(next.ok()) << next.error;
}

TEST_F(SyncFaultTest, AListingUnderAnotherHostNameDeletesNothingHere) {
    // The token is refused and the listing that follows names every member under another
    // host: ours is among them, spelled otherwise, and not gone.
    const std::string path = QUrl(QString::fromStdString(calendar)).path().toStdString();
    const std::string ok = "<d:status>HTTP/1.1 200 OK</d:status>";
    WriteFile(dir.file("listing.xml"),
              "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>" + path +
                  "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype></d:prop>" + ok +
                  "</d:propstat></d:response><d:response><d:href>http://localhost:" + std::to_string(proxyPort) + path +
                  "ours.ics</d:href><d:propstat><d:prop><d:getetag>\"x\"</d:getetag></d:prop>" + ok +
                  "</d:propstat></d:response></d:multistatus>");
    WriteFile(rules, "REPORT status:410 1\nPROPFIND body:207:listing.xml\n");
    const SyncReport report = Sync();
    WriteFile(rules, "");
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.deletedHere, 0);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_NE(report.skipped[0].find("outside the calendar"), std::string::npos) << report.skipped[0];
    const SyncReport next = Sync();
    ASSERT_TRUE(next.ok()) << next.error;
    const std::vector<sNotice> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, id);
}

TEST_F(SyncFaultTest, AStoppedServerIsOneLineWithinTheTimeout) {
    server.Stop();
    const SyncReport report = Sync();  // the proxy takes the connection, the server behind it is gone
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.error.find('\n'), std::string::npos);
    StopProcess(proxy);
    // The process is collected already; -1 keeps TearDown from sending a signal to a pid that may
    // have been reused.
    proxy = -1;
    const SyncReport unreachable = Sync();
    // With the proxy gone too, the connection itself fails, which is a different path from the
    // silent server above.
    EXPECT_EQ(unreachable.failure, SyncFailure::Unreachable);
    EXPECT_NE(unreachable.error.find("cannot reach 127.0.0.1"), std::string::npos) << unreachable.error;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's event loop needs an application object, so it is created before the first test and
    // lives until the last has ended.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
