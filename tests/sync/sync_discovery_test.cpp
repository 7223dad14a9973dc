// SPDX-License-Identifier: MIT
// Setting up an account as people do, against four set-ups: Radicale, Xandikos, DAViCal
// (with its scheduling inbox and outbox, and Bob's calendar shared with Alice) and Radicale
// behind nginx with TLS at /dav/, the proxy doing the login. Each server starts once for
// the whole binary.
#include <map>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "caldav_server.h"
#include "data/notice_db.h"
#include "data/sync_store.h"
#include "sync/dav_bodies.h"
#include "sync/dav_client.h"
#include "sync/dav_discovery.h"
#include "sync/sync_account.h"
#include "sync/sync_run.h"
#include "sync/sync_text.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

namespace {

CaldavServer& ServerOf(ServerKind kind) {
    static std::map<ServerKind, std::unique_ptr<CaldavServer>> servers;
    auto& server = servers[kind];
    if (!server)
        server = std::make_unique<CaldavServer>(kind, FreshFolder(std::string("discovery-") + ServerName(kind)));
    return *server;
}

int g_store = 0;

class DiscoveryTest : public ::testing::TestWithParam<ServerKind> {
protected:
    CaldavServer& Server() { return ServerOf(GetParam()); }

    void SetUp() override { ASSERT_TRUE(Server().running()) << Server().failure(); }

    AccountRequest Request(const std::string& url, const std::string& calendar, const std::string& user = "alice") {
        AccountRequest request;
        request.dbPath = dir.file("store-" + std::to_string(++g_store) + ".db");
        request.url = url;
        request.user = user;
        request.passwordCommand = "echo secret";
        request.calendar = calendar;
        request.certificateSha256 = Server().sha256();
        request.timeoutMs = 10000;
        return request;
    }

    AccountOutcome Add(const std::string& url, const std::string& calendar, const std::string& user = "alice") {
        return AddAccount(Request(url, calendar, user));
    }

    std::vector<CalendarInfo> Calendars() {
        DavClient client("alice", "secret", 10000);
        client.SetPinnedCertificate(QByteArray::fromStdString(Server().sha256()));
        std::vector<CalendarInfo> calendars;
        DiscoveryFailure failure;
        EXPECT_TRUE(DiscoverCalendars(client, QUrl(QString::fromStdString(Server().url())), calendars, failure))
            << failure.text.toStdString();
        return calendars;
    }

    TempDir dir;
};

TEST_P(DiscoveryTest, WithoutACalendarNameTheOneThatHoldsToDosOrTavro) {
    // On DAViCal Bob, whose home holds no calendar bound from elsewhere.
    const std::string user = GetParam() == ServerKind::Davical ? "bob" : "alice";
    const AccountOutcome first = Add(Server().url(), "", user);
    ASSERT_TRUE(first.ok()) << first.error;
    // DAViCal's inbox and outbox take to-dos too, but only its calendar is the user's.
    const std::map<ServerKind, std::string> expected = {{ServerKind::Radicale, "Tavro"},
                                                        {ServerKind::Xandikos, "calendar"},
                                                        {ServerKind::Davical, "Bob calendar"},
                                                        {ServerKind::RadicaleProxied, "Tavro"}};
    EXPECT_EQ(first.account.calendarName, expected.at(GetParam()));
    for (const CalendarInfo& c : Calendars()) {
        EXPECT_NE(c.name, "Alice Inbox");
        EXPECT_EQ(c.url.find("/.in/"), std::string::npos) << c.url;
        EXPECT_EQ(c.url.find("/.out/"), std::string::npos) << c.url;
    }
    const AccountOutcome again = Add(Server().url(), "", user);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_FALSE(again.createdCalendar);
    EXPECT_EQ(again.account.calendarUrl, first.account.calendarUrl);
}

TEST_P(DiscoveryTest, ACalendarNamedIsMadeOnceAndItsOwnAddressIsThatCalendar) {
    const AccountOutcome made = Add(Server().url(), "Work 工作");
    ASSERT_TRUE(made.ok()) << made.error;
    EXPECT_TRUE(made.createdCalendar);
    const size_t calendars = Calendars().size();

    const AccountOutcome found = Add(Server().url(), "Work 工作");
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_FALSE(found.createdCalendar);
    EXPECT_EQ(found.account.calendarUrl, made.account.calendarUrl);

    // The calendar's own address, with its name or none: that calendar, nothing made.
    for (const std::string name : {"", "Work 工作"}) {
        const AccountOutcome byUrl = Add(made.account.calendarUrl, name);
        ASSERT_TRUE(byUrl.ok()) << byUrl.error;
        EXPECT_FALSE(byUrl.createdCalendar);
        EXPECT_EQ(byUrl.account.calendarUrl, made.account.calendarUrl);
        EXPECT_EQ(byUrl.account.calendarName, "Work 工作");
    }
    const AccountOutcome otherName = Add(made.account.calendarUrl, "Home");
    EXPECT_FALSE(otherName.ok());
    EXPECT_NE(otherName.error.find("is the calendar \"Work 工作\" itself, not \"Home\""), std::string::npos)
        << otherName.error;
    EXPECT_EQ(Calendars().size(), calendars);
}

TEST_P(DiscoveryTest, ANameThatSeveralCalendarsBearIsAnErrorNamingTheirAddresses) {
    const AccountOutcome made = Add(Server().url(), "Twice");
    ASSERT_TRUE(made.ok()) << made.error;
    DavClient client("alice", "secret", 10000);
    client.SetPinnedCertificate(QByteArray::fromStdString(Server().sha256()));
    QUrl second(QString::fromStdString(made.account.calendarUrl));
    second.setPath(second.path().chopped(1) + QStringLiteral("-again/"));
    ASSERT_EQ(client.Send({"MKCALENDAR", second, MakeTodoCalendar("Twice"), "application/xml", -1, {}, false}).status,
              201);

    const AccountOutcome twice = Add(Server().url(), "Twice");
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.hint, AccountHint::GiveTheCalendarUrl);
    EXPECT_NE(twice.error.find(made.account.calendarUrl), std::string::npos) << twice.error;
    EXPECT_NE(twice.error.find(second.toString().toStdString()), std::string::npos) << twice.error;
}

INSTANTIATE_TEST_SUITE_P(Servers, DiscoveryTest,
                         ::testing::Values(ServerKind::Radicale, ServerKind::Xandikos, ServerKind::Davical,
                                           ServerKind::RadicaleProxied),
                         [](const auto& info) { return std::string(ServerName(info.param)); });

class SetUpTest : public ::testing::Test {
protected:
    AccountRequest Request(const std::string& url) {
        AccountRequest request;
        request.dbPath = dir.file("store-" + std::to_string(++g_store) + ".db");
        request.url = url;
        request.user = "alice";
        request.passwordCommand = "echo secret";
        request.timeoutMs = 10000;
        return request;
    }
    TempDir dir;
};

// Bob's calendar, shared with Alice, by its address; then bound into her own home.
TEST_F(SetUpTest, ASharedCalendarByItsAddressAndByDavicalsBind) {
    CaldavServer& davical = ServerOf(ServerKind::Davical);
    ASSERT_TRUE(davical.running()) << davical.failure();
    const std::string bobs = davical.url() + "caldav.php/bob/calendar/";
    AccountRequest request = Request(bobs);
    request.calendar = "Bob calendar";
    const AccountOutcome shared = AddAccount(request);
    ASSERT_TRUE(shared.ok()) << shared.error;
    EXPECT_FALSE(shared.createdCalendar);
    EXPECT_EQ(shared.account.calendarUrl, bobs);
    {
        std::string error;
        auto db = NoticeDb::Open(request.dbPath, error);
        sNotice n;
        n.noticeContent = "for Bob";
        n.noticeTime = 1900000000;
        n.noticeInterval = 300;
        ASSERT_GT(db->Insert(n, WritePath::CliAdd), 0);
    }
    SyncRunOptions sync;
    sync.dbPath = request.dbPath;
    const SyncReport report = RunSync(sync);
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(report.uploaded, 1);
    const PhoneRun bobSees = Phone(davical.url(), bobs, {"list"}, "bob");
    EXPECT_NE(bobSees.output.find("\tfor Bob\t"), std::string::npos) << bobSees.output;

    // Bound into Alice's home, it is one of her calendars, found by its name.
    DavClient client("alice", "secret", 10000);
    const QByteArray bind =
        "<?xml version=\"1.0\"?><D:bind xmlns:D=\"DAV:\"><D:segment>bobs</D:segment>"
        "<D:href>/caldav.php/bob/calendar/</D:href></D:bind>";
    ASSERT_EQ(client
                  .Send({"BIND",
                         QUrl(QString::fromStdString(davical.url() + "caldav.php/alice/")),
                         bind,
                         "application/xml",
                         -1,
                         {},
                         false})
                  .status,
              201);
    AccountRequest bound = Request(davical.url());
    bound.calendar = "Bob calendar";
    const AccountOutcome home = AddAccount(bound);
    ASSERT_TRUE(home.ok()) << home.error;
    EXPECT_FALSE(home.createdCalendar);
    EXPECT_EQ(home.account.calendarUrl, davical.url() + "caldav.php/alice/bobs/");
    // Now two of Alice's calendars take to-dos, and none is named Tavro.
    const AccountOutcome unnamed = AddAccount(Request(davical.url()));
    ASSERT_FALSE(unnamed.ok());
    EXPECT_EQ(unnamed.hint, AccountHint::NameACalendar);
    EXPECT_NE(unnamed.error.find("several calendars hold to-dos (\"Bob calendar\", \"Alice calendar\""),
              std::string::npos)
        << unnamed.error;
}

// The messages of a set-up that cannot be used as typed, in English (tavro) and Chinese
// (the helper's interface without a catalogue).
TEST_F(SetUpTest, WhatCannotBeUsedSaysWhatToDoInBothLanguages) {
    CaldavServer& proxied = ServerOf(ServerKind::RadicaleProxied);
    ASSERT_TRUE(proxied.running()) << proxied.failure();
    const std::string root = proxied.root();
    std::string colons;
    for (size_t i = 0; i < proxied.sha256().size(); i += 2) {
        colons += (i ? ":" : "") + proxied.sha256().substr(i, 2);
    }
    for (char& c : colons) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string plain = proxied.url();
    plain.replace(0, 5, "http");

    const struct {
        const char* name;
        std::string url;
        std::string pin;
        std::string english;
        std::string chinese;
        AccountHint hint;
    } cases[] = {
        {"no scheme", "dav.example.org/dav/", "", "\"dav.example.org/dav/\" is not a server address: it lacks https://",
         "“dav.example.org/dav/”不是服务器地址：前面缺少 https://", AccountHint::None},
        {"host and port", "localhost:5232", "", "\"localhost:5232\" is not a server address",
         "“localhost:5232”不是服务器地址", AccountHint::None},
        {"a password in it", "https://alice:hunter2@dav.example.org/", "", "the address holds a password",
         "地址中含有密码", AccountHint::None},
        {"untrusted", proxied.url(), "", "the certificate of 127.0.0.1 is not trusted (SHA-256 " + proxied.sha256(),
         "127.0.0.1 的证书不受信任", AccountHint::TrustTheCertificate},
        {"malformed pin", proxied.url(), "6F:31", "\"6F:31\" is not a certificate's SHA-256 fingerprint",
         "“6F:31”不是证书的 SHA-256 指纹", AccountHint::None},
        {"a web root before it", root, colons,
         "there is no CalDAV server at " + root +
             ": give the address of the "
             "CalDAV server itself, such as " +
             root + "dav/",
         "上没有 CalDAV 服务器", AccountHint::None},
        {"http to the https port", plain, colons, "speaks https: use " + proxied.url(), "使用 https：请改用",
         AccountHint::None},
        {"wrong password", proxied.url(), colons, "the server refused the user name or password (401)",
         "服务器拒绝了用户名或密码（401）", AccountHint::None},
    };
    for (bool chinese : {false, true}) {
        SpeakInterfaceLanguage(chinese);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chinese ? " (zh)" : " (en)"));
            AccountRequest request = Request(c.url);
            request.certificateSha256 = c.pin;
            if (std::string(c.name) == "wrong password") request.passwordCommand = "echo wrong";
            const AccountOutcome outcome = AddAccount(request);
            ASSERT_FALSE(outcome.ok());
            EXPECT_NE(outcome.error.find(chinese ? c.chinese : c.english), std::string::npos) << outcome.error;
            EXPECT_EQ(outcome.error.find("hunter2"), std::string::npos);
            EXPECT_EQ(outcome.hint, c.hint);
            if (c.hint == AccountHint::TrustTheCertificate) {
                EXPECT_EQ(outcome.untrustedSha256, proxied.sha256());
            }
        }
    }
    SpeakInterfaceLanguage(false);
    // The fingerprint in the form openssl prints it is taken.
    AccountRequest pinned = Request(proxied.url());
    pinned.certificateSha256 = colons;
    const AccountOutcome outcome = AddAccount(pinned);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(outcome.account.pinnedSha256, proxied.sha256());
}

// A principal or calendar home named on another port gets no request, and so no password.
TEST_F(SetUpTest, HrefsToAnotherHostOrPortAreNotFollowed) {
    CaldavServer& radicale = ServerOf(ServerKind::Radicale);
    ASSERT_TRUE(radicale.running()) << radicale.failure();
    const int front = FreeLoopbackPort();
    const int elsewhere = FreeLoopbackPort();
    const std::string rules = dir.file("rules");
    const std::string otherRules = dir.file("other-rules");
    WriteFile(rules, "");
    WriteFile(otherRules, "");
    const pid_t proxy = StartProcess(
        "/usr/bin/python3", {TAVRO_FAULT_PROXY, std::to_string(front), std::to_string(radicale.port()), rules});
    const pid_t other = StartProcess("/usr/bin/python3", {TAVRO_FAULT_PROXY, std::to_string(elsewhere),
                                                          std::to_string(radicale.port()), otherRules});
    ASSERT_TRUE(WaitUntil([&] { return PortAnswers(front) && PortAnswers(elsewhere); }, 30s));
    const std::string away = "http://127.0.0.1:" + std::to_string(elsewhere) + "/alice/";
    for (const bool principal : {true, false}) {
        SCOPED_TRACE(principal ? "the principal" : "the calendar home");
        const std::string href = "<d:href>" + away + "</d:href>";
        const std::string props = principal ? "<d:current-user-principal>" + href + "</d:current-user-principal>"
                                            : "<C:calendar-home-set>" + href + "</C:calendar-home-set>";
        WriteFile(dir.file("answer.xml"),
                  "<d:multistatus xmlns:d=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
                  "<d:href>/alice/</d:href><d:propstat><d:prop>" +
                      props +
                      "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>");
        // The first answer (what the address is), or the one after it (the principal's).
        WriteFile(rules, principal ? "PROPFIND body:207:answer.xml 1\n"
                                   : "PROPFIND delay:0 1\nPROPFIND body:207:answer.xml 1\n");
        const AccountOutcome outcome = AddAccount(Request("http://127.0.0.1:" + std::to_string(front) + "/alice/"));
        ASSERT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find("the server points to " + away +
                                     ", on another host or port; the password goes "
                                     "only to http://127.0.0.1:" +
                                     std::to_string(front)),
                  std::string::npos)
            << outcome.error;
    }
    EXPECT_EQ(ReadFile(otherRules + ".log"), "");
    StopProcess(proxy);
    StopProcess(other);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
