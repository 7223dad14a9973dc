// SPDX-License-Identifier: MIT
// The tray's reminder export and import, on the offscreen platform: where the entries
// sit, the file dialog, the transfer beside the interface and its report.
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "data/notice_db.h"
#include "desktop/calendar_actions.h"
#include "desktop/helper_tray.h"
#include "desktop/calendar_module_loader.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_steps.h"

// Drives the tray's calendar entries through the real dialog, the transfer and its message box,
// using databases and files in a temporary folder. A transfer is started by an action or a direct
// call and reports through the finished signal, so a spy is created before each start and the
// outcome is read from its arguments. Stores are seeded and read back through separate database
// connections, which checks what was really saved. Dialogs and reports are found among the visible
// windows, so those left open must be removed between tests.
class TrayCalendarTest : public QObject {
    Q_OBJECT

private slots:
    void entriesSitBeforeTheRunAtLoginSwitch();
    void exportThroughTheDialogThenImportIntoAnotherStore();
    void failuresAreReportedAndChangeNothing();
    void theModuleMovesRepeatingRemindersOn();
    void cleanup();
};

namespace {
// Gives null both for no window and for several, so a non-null answer also proves that exactly one
// of the kind is open.
template <typename Window>
Window* ShownWindow() {
    const QList<Window*> shown = VisibleWindows<Window>();
    return shown.size() == 1 ? shown.front() : nullptr;
}

// A store that cannot be opened reads as no rows. Callers therefore compare the size before
// indexing; a failed QCOMPARE leaves the test before the index is used.
std::vector<sNotice> Rows(const std::string& store) {
    std::string error;
    std::vector<sNotice> rows;
    auto db = NoticeDb::Open(store, error);
    if (db) db->List(true, rows);
    return rows;
}

void AddReminder(const std::string& store, const std::string& text, int32_t interval) {
    std::string error;
    auto db = NoticeDb::Open(store, error);
    QVERIFY2(db, error.c_str());
    sNotice notice;
    notice.noticeTime = 1893578700;
    notice.noticeInterval = interval;
    notice.noticeContent = text;
    QVERIFY(db->Insert(notice, WritePath::CliAdd) > 0);
}
}  // namespace

// Qt Test runs this after each test function, also after a failed one. The list of top-level
// widgets is a copy, so deleting while walking it is fine.
void TrayCalendarTest::cleanup() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) || qobject_cast<QFileDialog*>(widget)) delete widget;
    }
}

void TrayCalendarTest::entriesSitBeforeTheRunAtLoginSwitch() {
    TempDir dir;
    TrayCommands commands;
    commands.reminderStore = dir.file("notice.db");
    HelperTray tray(QIcon(), commands);
    QVERIFY(tray.Calendar() != nullptr);

    // 秒表 | 导出提醒… 导入提醒… | 设置… 开机启动 | 退出
    // (Stopwatch | Export reminders… Import reminders… | Settings… Start at login | Quit)
    const QList<QAction*> actions = tray.Menu().actions();
    const qsizetype at = actions.indexOf(tray.Calendar()->ExportAction());
    QVERIFY(at > 0);
    QCOMPARE(actions[at - 1]->isSeparator(), true);
    QCOMPARE(actions[at]->text(), QStringLiteral("导出提醒…"));
    QCOMPARE(actions[at + 1]->text(), QStringLiteral("导入提醒…"));
    QCOMPARE(actions[at + 2], tray.CalendarPlace());
    QCOMPARE(actions[at + 3]->objectName(), QStringLiteral("traySettings"));
    QCOMPARE(actions[at + 4], tray.RunAtLoginAction());

    HelperTray withoutStore(QIcon(), TrayCommands{});
    QVERIFY(withoutStore.Calendar() == nullptr);
    QCOMPARE(withoutStore.Menu().actions().size(), actions.size() - 3);
}

void TrayCalendarTest::exportThroughTheDialogThenImportIntoAnotherStore() {
    TempDir dir;
    const std::string source = dir.file("source.db");
    AddReminder(source, "买牛奶", 300);
    AddReminder(source, "second", -1);

    int imported = 0;
    // The callback is passed to the exporter too, to show further down that an export never calls
    // it.
    CalendarActions exporter(source, [&] { ++imported; });
    QSignalSpy exported(&exporter, &CalendarActions::finished);
    exporter.ExportAction()->trigger();
    QFileDialog* dialog = ShownWindow<QFileDialog>();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("iCalendar (*.ics)")});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // A second click raises the same dialog.
    exporter.ImportAction()->trigger();
    // Had the import action opened a window of its own, two dialogs would be visible and
    // ShownWindow() would give null.
    QCOMPARE(ShownWindow<QFileDialog>(), dialog);

    dialog->selectFile(QString::fromStdString(dir.file("out")));  // the dialog adds ".ics"
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));         // as its Save button does
    QVERIFY(exported.wait());
    const QString file = QString::fromStdString(dir.file("out.ics"));
    QCOMPARE(exported[0][0].toBool(), true);
    QCOMPARE(exported[0][1].toString(), QStringLiteral("已导出 2 条提醒到 %1。").arg(file));
    const std::string calendar = ReadFile(dir.file("out.ics"));
    QCOMPARE(calendar.substr(0, 15), std::string("BEGIN:VCALENDAR"));
    QVERIFY(calendar.find("SUMMARY:买牛奶") != std::string::npos);
    QMessageBox* report = ShownWindow<QMessageBox>();
    QVERIFY(report != nullptr);
    QCOMPARE(report->text(), exported[0][1].toString());
    QCOMPARE(imported, 0);

    const std::string target = dir.file("target.db");
    CalendarActions importer(target, [&] { ++imported; });
    QSignalSpy done(&importer, &CalendarActions::finished);
    // This skips the dialog. The transfer reports back through the event loop, which does not run
    // until done.wait(), so the disabled state can be checked without a race.
    importer.ImportFrom(file);
    // No second transfer while one runs.
    QVERIFY(!importer.ImportAction()->isEnabled());
    QVERIFY(!importer.ExportAction()->isEnabled());
    QVERIFY(done.wait());
    QCOMPARE(done[0][1].toString(),
             QStringLiteral(
                 "已导入 2 条提醒：新增 2 条，更新 0 条，未变 0 条。 其中 1 条会弹出提醒，1 条只列出，0 条已完成。"));
    QVERIFY(importer.ImportAction()->isEnabled());
    QCOMPARE(imported, 1);
    const std::vector<sNotice> rows = Rows(target);
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].noticeContent, std::string("买牛奶"));
    QCOMPARE(rows[0].noticeInterval, 300);
    QCOMPARE(rows[0].noticeTime, 1893578700);
    QCOMPARE(rows[1].noticeInterval, -1);

    // Importing the same file again must recognise both reminders: none added, two unchanged,
    // still two rows. The callback runs nevertheless, so it follows a successful import, not a
    // changed row.
    importer.ImportFrom(file);
    QVERIFY(done.wait());
    QCOMPARE(done[1][1].toString(),
             QStringLiteral(
                 "已导入 2 条提醒：新增 0 条，更新 0 条，未变 2 条。 其中 1 条会弹出提醒，1 条只列出，0 条已完成。"));
    QCOMPARE(Rows(target).size(), size_t(2));
    QCOMPARE(imported, 2);
}

// The scheduler's "完成任务" on a repeating reminder goes through the loaded module.
void TrayCalendarTest::theModuleMovesRepeatingRemindersOn() {
    // Two daily events at 09:00 UTC from 2030-01-01, each reminded of 600 seconds earlier, at
    // 08:50.
    const std::string series =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20300101T090000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
        "X-TAVRO-OFFSET:-600\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    int32_t next = 0;
    // The starting point is 2030-01-01 09:00 UTC, ten minutes past the first reminder, so the
    // answer is the second. Asking again from that one finds the count of two used up.
    QCOMPARE(NextOccurrenceThroughModule(series, 1893488400, next), OccurrenceAnswer::Found);
    QCOMPARE(next, 1893574200);  // 2030-01-02 08:50 UTC
    QCOMPARE(NextOccurrenceThroughModule(series, next, next), OccurrenceAnswer::Ended);
}

void TrayCalendarTest::failuresAreReportedAndChangeNothing() {
    TempDir dir;
    const std::string store = dir.file("notice.db");
    AddReminder(store, "kept", 300);
    // The unreadable DUE stands on the fourth line of the file, which is where the "bad.ics:4: "
    // expected below comes from.
    WriteFile(dir.file("bad.ics"), "BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:x\nDUE:never\nEND:VTODO\nEND:VCALENDAR\n");
    WriteFile(dir.file("not-a-db"), std::string(4096, 'x'));

    // Two imports and two exports, failing on content, on a missing file, on a folder that was
    // never created, and on a store that is no database. "cause" is only a piece of the report, so
    // the rest of the wording may change.
    const struct {
        bool import;
        std::string store;
        std::string file;
        const char* cause;
    } cases[] = {
        {true, store, dir.file("bad.ics"), "bad.ics:4: "},
        {true, store, dir.file("missing.ics"), "cannot read"},
        {false, store, dir.file("missing/out.ics"), "cannot write"},
        {false, dir.file("not-a-db"), dir.file("out.ics"), "not a database"},
    };
    for (const auto& c : cases) {
        int imported = 0;
        CalendarActions actions(c.store, [&] { ++imported; });
        QSignalSpy done(&actions, &CalendarActions::finished);
        const QString file = QString::fromStdString(c.file);
        c.import ? actions.ImportFrom(file) : actions.ExportTo(file);
        QVERIFY(done.wait());
        QCOMPARE(done[0][0].toBool(), false);
        const QString text = done[0][1].toString();
        QVERIFY2(text.contains(QString::fromUtf8(c.cause)), qPrintable(text));
        QVERIFY(text.startsWith(c.import ? QStringLiteral("导入失败") : QStringLiteral("导出失败")));
        QCOMPARE(imported, 0);
        QMessageBox* report = ShownWindow<QMessageBox>();
        QVERIFY(report != nullptr);
        QCOMPARE(report->icon(), QMessageBox::Warning);
        // The next round looks for exactly one message box, so this one cannot wait for cleanup().
        delete report;
    }
    QCOMPARE(Rows(store).size(), size_t(1));
    // The export from the broken store names this path; its failure must not leave a file behind.
    QVERIFY(!QFile::exists(QString::fromStdString(dir.file("out.ics"))));
}

QTEST_MAIN(TrayCalendarTest)
#include "tray_calendar_test.moc"
