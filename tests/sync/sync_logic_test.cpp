// SPDX-License-Identifier: MIT
// The sync's logic without a network: answers read, hrefs and redirects judged, the
// backoff, the calendar choice, the merge and the VTODO mapping.
#include <gtest/gtest.h>

#include "sync/calendar_choice.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/password_source.h"
#include "sync/sync_backoff.h"
#include "sync/todo_fields.h"
#include "sync/todo_mapping.h"

namespace {

TEST(DavMultistatusTest, ReadsResponsesStatusesAndTheToken) {
    const QByteArray xml = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:cs="http://calendarserver.org/ns/">
 <d:response><d:href>/alice/tasks/</d:href>
  <d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
   <d:displayname>Tasks</d:displayname><cs:getctag>c1</cs:getctag><d:sync-token>t1</d:sync-token>
   <c:supported-calendar-component-set><c:comp name="VTODO"/></c:supported-calendar-component-set>
  </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <d:response><d:href>/alice/tasks/a%20b.ics</d:href>
  <d:propstat><d:prop><d:getetag>"e1"</d:getetag><c:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/alice/tasks/gone.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
 <d:sync-token>t2</d:sync-token>
</d:multistatus>)";
    DavMultistatus answer;
    QString error;
    ASSERT_TRUE(ParseMultistatus(xml, answer, error)) << error.toStdString();
    ASSERT_EQ(answer.responses.size(), 3u);
    const DavResource& calendar = answer.responses[0];
    EXPECT_TRUE(calendar.isCalendar);
    EXPECT_EQ(calendar.displayName, "Tasks");
    EXPECT_EQ(calendar.ctag, "c1");
    EXPECT_EQ(calendar.syncToken, "t1");
    EXPECT_EQ(calendar.components, QStringList{"VTODO"});
    EXPECT_TRUE(calendar.etag.isEmpty());  // from the 404 propstat: not there
    EXPECT_EQ(answer.responses[1].etag, "\"e1\"");
    EXPECT_TRUE(answer.responses[1].calendarData.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_EQ(answer.responses[2].status, 404);
    EXPECT_EQ(answer.syncToken, "t2");
}

TEST(DavMultistatusTest, RefusesWhatIsNoWholeMultistatus) {
    const QByteArray huge =
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/x</d:href><d:propstat><d:prop>"
        "<d:displayname>" +
        QByteArray(10 * 1024 * 1024, 'a') + "</d:displayname></d:prop></d:propstat></d:response></d:multistatus>";
    const struct {
        const char* name;
        QByteArray xml;
        const char* says;
    } cases[] = {
        {"html", "<html><body>Login</body></html>", "not a WebDAV multistatus"},
        {"empty", "", "not a WebDAV multistatus"},
        {"cut short", "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a", "malformed XML"},
        {"unclosed tags", "<d:multistatus xmlns:d=\"DAV:\"><d:response></d:multistatus>", "malformed XML"},
        {"huge property", huge, "more than 4 MiB"},
    };
    for (const auto& c : cases) {
        DavMultistatus answer;
        QString error;
        EXPECT_FALSE(ParseMultistatus(c.xml, answer, error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(answer.responses.empty()) << c.name;
    }
}

TEST(DavUrlTest, HrefsStayInsideTheCalendar) {
    const QUrl calendar("http://127.0.0.1:5232/alice/tasks/");
    const struct {
        const char* href;
        bool inside;
    } cases[] = {
        {"/alice/tasks/one.ics", true},
        {"http://127.0.0.1:5232/alice/tasks/two.ics", true},
        {"/alice/tasks/with%20space.ics", true},
        {"three.ics", true},
        {"/alice/other/one.ics", false},
        {"/alice/tasks/../other/x.ics", false},
        {"http://127.0.0.1:5233/alice/tasks/x.ics", false},
        {"http://example.invalid/alice/tasks/x.ics", false},
        {"https://127.0.0.1:5232/alice/tasks/x.ics", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInsideCollection(calendar, ResolveHref(calendar, QString::fromLatin1(c.href))), c.inside) << c.href;
    }
    EXPECT_TRUE(IsSameCollection(calendar, QUrl("http://127.0.0.1:5232/alice/tasks")));
}

TEST(DavUrlTest, RedirectsAndPlainHttp) {
    const QUrl https("https://dav.example.org/.well-known/caldav");
    EXPECT_EQ(CheckRedirect(https, QUrl("https://dav.example.org/dav/"), 0), RedirectVerdict::Follow);
    EXPECT_EQ(CheckRedirect(https, QUrl("https://evil.example.net/"), 0), RedirectVerdict::OtherHost);
    EXPECT_EQ(CheckRedirect(https, QUrl("http://dav.example.org/"), 0), RedirectVerdict::Downgrade);
    EXPECT_EQ(CheckRedirect(https, QUrl("https://dav.example.org/"), kMaxDavRedirects), RedirectVerdict::TooMany);
    EXPECT_EQ(CheckRedirect(https, QUrl("ftp://dav.example.org/"), 0), RedirectVerdict::Invalid);

    EXPECT_TRUE(CheckServerUrl(QUrl("http://127.0.0.1:8080/")).isEmpty());
    EXPECT_TRUE(CheckServerUrl(QUrl("http://[::1]:8080/")).isEmpty());
    EXPECT_TRUE(CheckServerUrl(QUrl("http://localhost/")).isEmpty());
    EXPECT_TRUE(CheckServerUrl(QUrl("https://dav.example.org/")).isEmpty());
    EXPECT_FALSE(CheckServerUrl(QUrl("http://dav.example.org/")).isEmpty());
    EXPECT_FALSE(CheckServerUrl(QUrl("file:///etc/passwd")).isEmpty());
    EXPECT_FALSE(CheckServerUrl(QUrl("not a url")).isEmpty());
}

TEST(SyncBackoffTest, DoublesToThirtyMinutesAndHonoursRetryAfter) {
    EXPECT_EQ(BackoffSeconds(1), 60);
    EXPECT_EQ(BackoffSeconds(2), 120);
    EXPECT_EQ(BackoffSeconds(5), 960);
    EXPECT_EQ(BackoffSeconds(6), 1800);
    EXPECT_EQ(BackoffSeconds(100), 1800);

    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(ParseRetryAfter("120", now), 120);
    EXPECT_EQ(ParseRetryAfter("Sun, 01 Mar 2026 12:05:00 GMT", now), 300);
    EXPECT_EQ(ParseRetryAfter("Sun, 01 Mar 2026 11:00:00 GMT", now), 0);
    EXPECT_FALSE(ParseRetryAfter("soon", now));
    EXPECT_FALSE(ParseRetryAfter("-5", now));
    EXPECT_EQ(NextTryDelay(1, 600), 600);
    EXPECT_EQ(NextTryDelay(6, 5), 1800);
    EXPECT_EQ(NextTryDelay(1, 10 * 24 * 3600), 24 * 3600);
}

TEST(CalendarChoiceTest, NamedOnlyTodoOrTavro) {
    const std::vector<CalendarInfo> mixed = {
        {"u/home/", "Home", false}, {"u/work/", "Work", true}, {"u/chores/", "Chores", true}};
    const struct {
        const char* name;
        std::vector<CalendarInfo> calendars;
        const char* wanted;
        CalendarChoice::Kind kind;
        std::string pick;  // Use: the URL; Create: the name
    } cases[] = {
        {"named", mixed, "Chores", CalendarChoice::Use, "u/chores/"},
        {"named but absent", mixed, "Shopping", CalendarChoice::Create, "Shopping"},
        {"only to-do calendar", {mixed[0], mixed[1]}, "", CalendarChoice::Use, "u/work/"},
        {"no to-do calendar", {mixed[0]}, "", CalendarChoice::Create, "Tavro"},
        {"none at all", {}, "", CalendarChoice::Create, "Tavro"},
        {"several, one is Tavro", {mixed[1], mixed[2], {"u/t/", "Tavro", true}}, "", CalendarChoice::Use, "u/t/"},
        {"several", mixed, "", CalendarChoice::Ambiguous, ""},
    };
    for (const auto& c : cases) {
        const CalendarChoice choice = ChooseCalendar(c.calendars, c.wanted);
        ASSERT_EQ(choice.kind, c.kind) << c.name;
        if (c.kind == CalendarChoice::Use) {
            EXPECT_EQ(c.calendars[choice.index].url, c.pick) << c.name;
        }
        if (c.kind == CalendarChoice::Create) {
            EXPECT_EQ(choice.name, c.pick) << c.name;
        }
        if (c.kind == CalendarChoice::Ambiguous) {
            EXPECT_NE(choice.error.find("\"Work\", \"Chores\""), std::string::npos) << choice.error;
        }
    }
}

TEST(TodoMergeTest, FieldByFieldAgainstTheAgreedCopy) {
    const TodoFields base{"milk", 1000, 300, false};
    auto with = [&](auto change) {
        TodoFields f = base;
        change(f);
        return f;
    };
    const TodoFields localText = with([](TodoFields& f) { f.summary = "oat milk"; });
    const TodoFields remoteDue = with([](TodoFields& f) { f.due = 2000; });
    const TodoFields remoteText = with([](TodoFields& f) { f.summary = "soy milk"; });
    const TodoFields done = with([](TodoFields& f) { f.completed = true; });

    TodoMerge m = MergeTodo(base, localText, remoteDue);  // different fields: both kept
    EXPECT_EQ(m.merged, (TodoFields{"oat milk", 2000, 300, false}));
    EXPECT_EQ(m.conflicts, 0u);

    m = MergeTodo(base, localText, remoteText);  // same field: the server's, ours reported
    EXPECT_EQ(m.merged.summary, "soy milk");
    EXPECT_EQ(m.conflicts, unsigned{kSummary});
    EXPECT_EQ(m.localLost.summary, "oat milk");

    m = MergeTodo(base, done, remoteText);  // finished here, edited there
    EXPECT_EQ(m.merged, (TodoFields{"soy milk", 1000, 300, true}));

    m = MergeTodo(done, base, done);  // reopened here after both agreed it was done
    EXPECT_FALSE(m.merged.completed);

    m = MergeTodo(std::nullopt, done, remoteText);  // first sync: server's values, finished wins
    EXPECT_EQ(m.merged, (TodoFields{"soy milk", 1000, 300, true}));
    EXPECT_EQ(m.conflicts, unsigned{kSummary});
}

const char* const kForeignTodo =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n"
    "BEGIN:VTODO\r\nUID:phone-1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Water\\, plants\r\n"
    "DUE;TZID=Europe/Berlin:20260301T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
    "DESCRIPTION:the big ones\r\nCATEGORIES:home,garden\r\nX-PHONE-COLOR:green\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:soon\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
    "END:VTODO\r\nEND:VCALENDAR\r\n";

TEST(TodoMappingTest, ReadsAForeignTaskAndKeepsWhatItDoesNotOwn) {
    const TodoMapping& mapping = LibicalTodoMapping();
    TodoObject todo;
    std::string error;
    ASSERT_EQ(mapping.Read(kForeignTodo, todo, error), TodoRead::Ok) << error;
    EXPECT_EQ(todo.uid, "phone-1");
    EXPECT_EQ(todo.fields.summary, "Water, plants");
    EXPECT_EQ(todo.fields.due, 1772352000);  // 08:00 UTC
    EXPECT_EQ(todo.fields.interval, 300);    // it has an alarm to show
    EXPECT_FALSE(todo.fields.completed);

    TodoFields edited = todo.fields;
    edited.summary = "Water, all plants";
    edited.completed = true;
    std::string ics;
    ASSERT_TRUE(mapping.Apply(kForeignTodo, edited, kSummary | kCompleted, 1800000000, ics, error)) << error;
    for (const char* kept :
         {"RRULE:FREQ=WEEKLY;BYDAY=MO", "DESCRIPTION:the big ones", "CATEGORIES:home", "CATEGORIES:garden",
          "X-PHONE-COLOR:green", "TRIGGER:-PT15M", "TRIGGER:-PT1H", "DUE;TZID=Europe/Berlin:20260301T090000"}) {
        EXPECT_NE(ics.find(kept), std::string::npos) << kept << "\n" << ics;
    }
    EXPECT_NE(ics.find("SUMMARY:Water\\, all plants"), std::string::npos) << ics;  // the comma escaped
    EXPECT_NE(ics.find("STATUS:COMPLETED"), std::string::npos);
    EXPECT_NE(ics.find("SEQUENCE:1"), std::string::npos);
    TodoObject back;
    ASSERT_EQ(mapping.Read(ics, back, error), TodoRead::Ok);
    EXPECT_EQ(back.fields, edited);
}

TEST(TodoMappingTest, OurOwnObjectsGoBothWays) {
    const TodoMapping& mapping = LibicalTodoMapping();
    const TodoFields fields{"买牛奶; \"quoted\", and\nmore", 1800000300, 900, false};
    const std::string ics = mapping.Create("tavro-sync-1@tavro", fields, 1800000000);
    TodoObject todo;
    std::string error;
    ASSERT_EQ(mapping.Read(ics, todo, error), TodoRead::Ok) << error;
    EXPECT_EQ(todo.uid, "tavro-sync-1@tavro");
    EXPECT_EQ(todo.fields, fields);
    EXPECT_NE(ics.find("DUE:20270115T080500Z"), std::string::npos) << ics;
    EXPECT_NE(ics.find("X-TAVRO-INTERVAL:900"), std::string::npos);

    // No interval: our alarm goes, the property says so.
    TodoFields quiet = fields;
    quiet.interval = -1;
    std::string changed;
    ASSERT_TRUE(mapping.Apply(ics, quiet, kInterval, 1800000000, changed, error));
    EXPECT_EQ(changed.find("BEGIN:VALARM"), std::string::npos) << changed;
    ASSERT_EQ(mapping.Read(changed, todo, error), TodoRead::Ok);
    EXPECT_EQ(todo.fields.interval, -1);
}

TEST(TodoMappingTest, RefusesObjectsItCannotTake) {
    const TodoMapping& mapping = LibicalTodoMapping();
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
    const std::string tail = "END:VCALENDAR\r\n";
    const struct {
        const char* name;
        std::string ics;
        TodoRead read;
        const char* says;
    } cases[] = {
        {"no UID", head + "BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\n" + tail, TodoRead::Bad, "without UID"},
        {"two UIDs", head + "BEGIN:VTODO\r\nUID:a\r\nEND:VTODO\r\nBEGIN:VTODO\r\nUID:b\r\nEND:VTODO\r\n" + tail,
         TodoRead::Bad, "two UIDs"},
        {"an event", head + "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:party\r\nEND:VEVENT\r\n" + tail, TodoRead::NotTodo, ""},
        {"not iCalendar", "<html>oops</html>", TodoRead::Bad, "not iCalendar"},
        {"cut short", head + "BEGIN:VTODO\r\nUID:a\r\nSUMMARY:half a sen", TodoRead::Bad, "cut short"},
        {"after 2038", head + "BEGIN:VTODO\r\nUID:a\r\nDUE:20400101T000000Z\r\nEND:VTODO\r\n" + tail, TodoRead::Bad,
         "1901 to 2038"},
    };
    for (const auto& c : cases) {
        TodoObject todo;
        std::string error;
        EXPECT_EQ(mapping.Read(c.ics, todo, error), c.read) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PasswordCommandTest, SplitsLikeADesktopEntry) {
    QStringList words;
    ASSERT_TRUE(SplitCommandLine(R"(pass show "dav/my server" --x\y)", words));
    EXPECT_EQ(words, (QStringList{"pass", "show", "dav/my server", "--x\\y"}));
    ASSERT_TRUE(SplitCommandLine(R"(printf "%s\n" "a \"b\" \\ c")", words));
    EXPECT_EQ(words, (QStringList{"printf", "%s\\n", R"(a "b" \ c)"}));
    ASSERT_TRUE(SplitCommandLine("  ", words));
    EXPECT_TRUE(words.isEmpty());
    EXPECT_FALSE(SplitCommandLine(R"(echo "open)", words));
}

}  // namespace
