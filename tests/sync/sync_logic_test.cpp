// SPDX-License-Identifier: MIT
// The sync's logic without a network: answers read, hrefs and redirects judged, the
// backoff, the calendar choice, the merge, and server objects read through the calendar
// mapping.
#include <gtest/gtest.h>

#include "sync/calendar_choice.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/password_source.h"
#include "sync/retry_after.h"
#include "sync/sync_schedule.h"
#include "sync/remote_todo.h"
#include "sync/sync_merge.h"

namespace {

// Tests the decisions of the sync with literal input, so no server, file or clock is involved: the
// parsers get text, the schedule and the backoff get the time as an argument, and the merge gets
// its sides as values. Table tests put the case into the failure message, so a broken row can be
// told from its neighbours. The schedule test is one long run through a single object, where each
// step builds on the state the step before it left; its lines can't be reordered.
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

// Whatever a server or a login page sends instead of a complete answer must fail with a reason
// that can be shown, and must leave no half-read responses for the caller to act on.
TEST(DavMultistatusTest, RefusesWhatIsNoWholeMultistatus) {
    // Well-formed apart from its size: the 10 MiB name exceeds the limit of 4 MiB, so only that
    // limit can refuse it.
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
        // The "cut short" case has already opened a response when the text ends, and even that one
        // must not be handed out.
        EXPECT_TRUE(answer.responses.empty()) << c.name;
    }
}

TEST(DavUrlTest, HrefsStayInsideTheCalendar) {
    // The slash at the end matters: it makes "three.ics" resolve to /alice/tasks/three.ics and not
    // to /alice/three.ics.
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
        // The href is resolved before it is judged. "/alice/tasks/../other/x.ics" begins with the
        // calendar's path as plain text but resolves to /alice/other/x.ics, which is outside.
        // Scheme, host and port have to match as well.
        EXPECT_EQ(IsInsideCollection(calendar, ResolveHref(calendar, QString::fromLatin1(c.href))), c.inside) << c.href;
    }
    // The same calendar with and without its last slash, as servers write it both ways.
    EXPECT_TRUE(IsSameCollection(calendar, QUrl("http://127.0.0.1:5232/alice/tasks")));
}

TEST(DavUrlTest, RedirectsAndPlainHttp) {
    const QUrl https("https://dav.example.org/.well-known/caldav");
    EXPECT_EQ(CheckRedirect(https, QUrl("https://dav.example.org/dav/"), 0), RedirectVerdict::Follow);
    EXPECT_EQ(CheckRedirect(https, QUrl("https://evil.example.net/"), 0), RedirectVerdict::OtherHost);
    EXPECT_EQ(CheckRedirect(https, QUrl("https://dav.example.org:443/dav/"), 0), RedirectVerdict::Follow);
    EXPECT_EQ(CheckRedirect(https, QUrl("https://dav.example.org:8443/"), 0), RedirectVerdict::OtherHost);
    const QUrl local("http://127.0.0.1:5232/.well-known/caldav");
    EXPECT_EQ(CheckRedirect(local, QUrl("http://127.0.0.1:5232/alice/"), 0), RedirectVerdict::Follow);
    EXPECT_EQ(CheckRedirect(local, QUrl("http://127.0.0.1:8000/"), 0), RedirectVerdict::OtherHost);
    EXPECT_EQ(CheckRedirect(local, QUrl("https://127.0.0.1:5233/"), 0), RedirectVerdict::Follow);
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
    // One minute, doubled for each failure after the first: 60, 120, 240, 480, 960.
    EXPECT_EQ(BackoffSeconds(5), 960);
    // The next doubling would be 1920, so the cap of 1800 takes over here.
    EXPECT_EQ(BackoffSeconds(6), 1800);
    // A long row of failures must stay at the cap and not overflow through the doubling.
    EXPECT_EQ(BackoffSeconds(100), 1800);

    // A fixed time makes the date form predictable: 12:05 less 12:00 is 300 seconds.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(ParseRetryAfter("120", now), 120);
    EXPECT_EQ(ParseRetryAfter("Sun, 01 Mar 2026 12:05:00 GMT", now), 300);
    // A date already past means no wait, not a negative one.
    EXPECT_EQ(ParseRetryAfter("Sun, 01 Mar 2026 11:00:00 GMT", now), 0);
    // No value is different from 0: the server's wish can't be read, so it gives no delay at all.
    EXPECT_FALSE(ParseRetryAfter("soon", now));
    EXPECT_FALSE(ParseRetryAfter("-5", now));
    // The longer of the backoff and the server's wish counts: 600 beats 60 here, and 1800 beats 5
    // in the next line.
    EXPECT_EQ(NextTryDelay(1, 600), 600);
    EXPECT_EQ(NextTryDelay(6, 5), 1800);
    // Ten days would be 864000 seconds; a server can hold the sync off for one day at most.
    EXPECT_EQ(NextTryDelay(1, 10 * 24 * 3600), 24 * 3600);
}

TEST(SyncScheduleTest, StartChangesPollsAndFailuresThatLast) {
    SyncSchedule s;
    EXPECT_FALSE(s.Next());  // nothing before the start: a helper without an account
    s.Start(1000);
    // The first sync comes three seconds after the start.
    EXPECT_EQ(s.Next(), 1003);
    EXPECT_FALSE(s.NextIsForChangesOnly());
    s.Began();
    // While a sync runs nothing is planned, so a second one can't begin beside it.
    EXPECT_FALSE(s.Next());
    s.ChangedHere(1004);  // during the sync: a short wait after it
    EXPECT_FALSE(s.Ended(1005, SyncEnd::Ok));
    // Five seconds counted from the end of the sync at 1005, not from the change at 1004.
    EXPECT_EQ(s.Next(), 1010);
    EXPECT_TRUE(s.NextIsForChangesOnly());
    s.Began();
    s.Ended(1010, SyncEnd::Ok);
    // 1010 plus 300 seconds.
    EXPECT_EQ(s.Next(), 1310);  // every five minutes
    s.ChangedHere(1100);
    s.ChangedHere(1103);  // joins the change before it
    // Five seconds after the first change at 1100. The second doesn't push the time back, so
    // steady editing can't put off the sync for ever.
    EXPECT_EQ(s.Next(), 1105);
    s.Began();
    s.Ended(1105, SyncEnd::NothingToSend);  // the pop-up's rescheduling: the poll stays
    // Still the poll planned at 1010. Counting anew from 1105 would give 1405, and frequent local
    // changes could then keep the server from being asked.
    EXPECT_EQ(s.Next(), 1310);
    EXPECT_FALSE(s.NextIsForChangesOnly());
    s.Began();
    s.Ended(1310, SyncEnd::Busy);  // tavro sync held the store
    // Thirty seconds after 1310. A busy store isn't a failure: the backoff below still begins at
    // its first step.
    EXPECT_EQ(s.Next(), 1340);

    // Offline: 1, 2, 4 minutes; told once, at the third failure; changes wait too.
    int64_t now = 2000;
    std::vector<bool> told;
    for (int i = 0; i < 5; ++i) {
        s.Began();
        told.push_back(s.Ended(now, SyncEnd::Failed));
        // Jumps to the planned time, so the failures fall at 2000, 2060, 2180, 2420 and 2900, and
        // `now` ends at 3860, the next try.
        now = *s.Next();
    }
    // Ended returns true when the user should be told: at the third failure in a row and not again
    // while the trouble lasts.
    EXPECT_EQ(told, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(s.Failures(), 5);
    s.ChangedHere(now - 100);
    // The change alone would be due five seconds after it was made, which is earlier than the
    // backoff allows.
    EXPECT_EQ(s.Next(), now);  // not before the backoff
    s.AskedNow(now - 50);      // the user asks: at once
    EXPECT_EQ(s.Next(), now - 50);
    EXPECT_FALSE(s.NextIsForChangesOnly());
    s.Began();
    s.Ended(now, SyncEnd::Ok);
    // One success clears the count, so the next trouble starts again from the short delay.
    EXPECT_EQ(s.Failures(), 0);
    s.Began();
    EXPECT_TRUE(s.Ended(now, SyncEnd::NeedsWord));  // needs the user: told at once
    s.Began();
    EXPECT_FALSE(s.Ended(now, SyncEnd::Failed, 3600));  // a server's wish is kept
    // The server's 3600 seconds are longer than the backoff after so few failures and therefore
    // win.
    EXPECT_EQ(s.Next(), now + 3600);
    s.Began();
    s.Ended(now, SyncEnd::NoAccount);
    // Without an account the schedule is empty again, as it was before Start.
    EXPECT_FALSE(s.Next());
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
        {"several", mixed, "", CalendarChoice::SeveralHoldTodos, ""},
        {"a name borne twice", {mixed[1], {"v/work/", "Work", true}}, "Work", CalendarChoice::SeveralNamed, ""},
        {"Tavro twice",
         {mixed[1], mixed[2], {"u/t/", "Tavro", true}, {"v/t/", "Tavro", true}},
         "",
         CalendarChoice::SeveralNamed,
         ""},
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
        if (c.kind == CalendarChoice::SeveralHoldTodos) {
            EXPECT_EQ(choice.candidates, (std::vector<size_t>{1, 2})) << c.name;
        }
        if (c.kind == CalendarChoice::SeveralNamed) {
            EXPECT_EQ(choice.candidates.size(), 2u) << c.name;
        }
    }
}

ReminderFields Fields(std::string text, int32_t due, int32_t interval, bool finished) {
    ReminderFields f;
    f.text = std::move(text);
    f.due = due;
    f.interval = interval;
    f.finished = finished;
    return f;
}

TEST(SyncMergeTest, FieldByFieldAgainstTheAgreedCopy) {
    const ReminderFields base = Fields("milk", 1000, 300, false);
    auto with = [&](auto change) {
        ReminderFields f = base;
        change(f);
        return f;
    };
    const ReminderFields oat = with([](ReminderFields& f) { f.text = "oat milk"; });
    const ReminderFields soy = with([](ReminderFields& f) { f.text = "soy milk"; });
    const ReminderFields later = with([](ReminderFields& f) { f.due = 2000; });
    const ReminderFields done = with([](ReminderFields& f) { f.finished = true; });
    const ChangedFields text = ChangedFields().set(ReminderField::Text);
    const ChangedFields when = ChangedFields().set(ReminderField::Due).set(ReminderField::Repeat);
    const ChangedFields status = ChangedFields().set(ReminderField::Finished), none{};
    const struct {
        const char* name;
        ReminderFields local;
        std::optional<SyncAgreedFields> agreed;
        ReminderFields remote;
        ChangedFields remoteChanged;
        ReminderFields merged;
        bool toSend;
        std::vector<ReminderField> conflicts;
    } cases[] = {
        {"different fields: both kept",
         oat,
         AgreedOf(base),
         later,
         when,
         Fields("oat milk", 2000, 300, false),
         true,
         {}},
        {"same field: the server's, ours reported", oat, AgreedOf(base), soy, text, soy, false, {ReminderField::Text}},
        {"finished here, edited there", done, AgreedOf(base), soy, text, Fields("soy milk", 1000, 300, true), true, {}},
        {"finished here, a newer revision there changing nothing", done, AgreedOf(base), base, none, done, true, {}},
        {"finished here, moved along there (IN-PROCESS)", done, AgreedOf(base), base, status, done, true, {}},
        {"reopened there after both agreed it was done", done, AgreedOf(done), base, status, base, false, {}},
        {"reopened here", base, AgreedOf(done), done, none, base, true, {}},
        {"first meeting: the server's values, finished stays",
         done,
         std::nullopt,
         soy,
         none,
         Fields("soy milk", 1000, 300, true),
         true,
         {ReminderField::Text}},
    };
    for (const auto& c : cases) {
        SyncSides sides{c.local, c.agreed, true, c.remote, c.remoteChanged};
        const SyncMerge m = MergeWithServer(sides);
        EXPECT_EQ(m.merged, c.merged) << c.name;
        EXPECT_EQ(AgreedOf(m.merged) != m.agreed, c.toSend) << c.name;
        EXPECT_EQ(m.conflicts, c.conflicts) << c.name;
    }
    // Nothing changed here: the server's changes come in and nothing is left to send.
    const SyncMerge quiet = MergeWithServer({base, AgreedOf(base), false, later, when});
    EXPECT_EQ(quiet.merged, later);
    EXPECT_EQ(AgreedOf(quiet.merged), quiet.agreed);
}

TEST(RemoteTodoTest, ReadsThroughTheCalendarMappingAndRefusesWhatItCannotTake) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
    const std::string tail = "END:VCALENDAR\r\n";
    RemoteTodo todo;
    std::string error;
    ASSERT_EQ(ReadRemoteTodo(head +
                                 "BEGIN:VTODO\r\nUID:phone-1\r\nSUMMARY:Water\\, plants\r\nDUE:20300301T080000Z\r\n"
                                 "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\n" +
                                 tail,
                             1800000000, todo, error),
              RemoteRead::Ok)
        << error;
    EXPECT_EQ(todo.uid, "phone-1");
    EXPECT_EQ(todo.reading.fields.text, "Water, plants");
    EXPECT_EQ(todo.reading.fields.due, 1898582400 - 900);  // at its alarm
    EXPECT_EQ(todo.reading.fields.interval, 300);
    ASSERT_EQ(ReadRemoteTodo(head + "BEGIN:VTODO\r\nUID:c\r\nSUMMARY:x\r\nSTATUS:CANCELLED\r\nEND:VTODO\r\n" + tail,
                             1800000000, todo, error),
              RemoteRead::Ok);
    EXPECT_EQ(todo.reading.fate, ItemFate::Skipped);
    EXPECT_EQ(todo.reading.skipReason, "cancelled");

    const struct {
        const char* name;
        std::string ics;
        RemoteRead read;
        const char* says;
    } cases[] = {
        {"no UID", head + "BEGIN:VTODO\r\nSUMMARY:a\r\nEND:VTODO\r\n" + tail, RemoteRead::Bad, "without UID"},
        {"two UIDs",
         head + "BEGIN:VTODO\r\nUID:a\r\nSUMMARY:a\r\nEND:VTODO\r\nBEGIN:VTODO\r\nUID:b\r\nSUMMARY:b\r\nEND:VTODO\r\n" +
             tail,
         RemoteRead::Bad, "two UIDs"},
        {"one VTODO naming two UIDs", head + "BEGIN:VTODO\r\nUID:a\r\nUID:b\r\nSUMMARY:a\r\nEND:VTODO\r\n" + tail,
         RemoteRead::Bad, "a VTODO with two UIDs"},
        {"an event", head + "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:party\r\nEND:VEVENT\r\n" + tail, RemoteRead::NotTodo, ""},
        {"not iCalendar", "<html>oops</html>", RemoteRead::Bad, "not iCalendar"},
        {"cut short", head + "BEGIN:VTODO\r\nUID:a\r\nSUMMARY:half a sen", RemoteRead::Bad, "cut short"},
        {"malformed", head + "BEGIN:VTODO\r\nUID:a\r\nDUE:tomorrow\r\nEND:VTODO\r\n" + tail, RemoteRead::Bad,
         "line 6: the DUE value cannot be read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadRemoteTodo(c.ics, 1800000000, todo, error), c.read) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// A password command is split into words without a shell, so quotes and backslashes follow fixed
// rules and nothing is expanded.
TEST(PasswordCommandTest, SplitsLikeADesktopEntry) {
    QStringList words;
    ASSERT_TRUE(SplitCommandLine(R"(pass show "dav/my server" --x\y)", words));
    // Quotes join words and vanish; outside them a backslash is an ordinary character and stays.
    EXPECT_EQ(words, (QStringList{"pass", "show", "dav/my server", "--x\\y"}));
    ASSERT_TRUE(SplitCommandLine(R"(printf "%s\n" "a \"b\" \\ c")", words));
    EXPECT_EQ(words, (QStringList{"printf", "%s\\n", R"(a "b" \ c)"}));
    ASSERT_TRUE(SplitCommandLine("  ", words));
    // Blank input succeeds with an empty list, and the words of the call before must be gone.
    EXPECT_TRUE(words.isEmpty());
    // A quote that is never closed is refused rather than guessed at.
    EXPECT_FALSE(SplitCommandLine(R"(echo "open)", words));
}

// A helper that quits must not wait for a command that would answer only later (a
// passphrase prompt, an agent that is slow to start).
TEST(PasswordCommandTest, AStopEndsACommandStillRunning) {
    const std::atomic<bool> stop{true};
    QString password;
    QString error;
    EXPECT_FALSE(RunPasswordCommand(R"(sh -c "sleep 5; echo late")", password, error, &stop));
    EXPECT_TRUE(password.isEmpty());
    EXPECT_TRUE(error.contains("stopped")) << error.toStdString();
    const std::atomic<bool> going{false};
    ASSERT_TRUE(RunPasswordCommand("echo secret", password, error, &going)) << error.toStdString();
    EXPECT_EQ(password, "secret");
}

}  // namespace
