// SPDX-License-Identifier: MIT
// The settings window and its file: defaults without a file, what "确定" (OK) keeps and
// "取消" (Cancel) leaves, a damaged file read as far as it is sound, a file that cannot be
// written, and the tray's new reminder with the chosen interval.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "data/data_paths.h"
#include "env/module_paths.h"
#include "reminders/about_window.h"
#include "reminders/dlg_notice.h"
#include "reminders/reminder_windows.h"
#include "reminders/settings_window.h"
#include "reminders/user_settings.h"
#include "tests/support/window_steps.h"

namespace {
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<bool> Checked(const SettingsWindow& window) {
    std::vector<bool> checked;
    for (const QCheckBox* box : window.m_snooze) checked.push_back(box->isChecked());
    return checked;
}
}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A folder, or the file an earlier test put in its place.
        const QString folder = QFileInfo(UserSettingsPath()).path();
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        RemoveStartupShortcut();
    }
    void cleanup() { CloseReminderWindows(); }

    void opensWithTheDefaultsAndKeepsWhatOkKeeps() {
        {
            SettingsWindow window;
            QVERIFY(window.m_sound->isChecked());
            // 5 分钟后, 10 分钟后, 30 分钟后, 1 小时后, 明天 9:00 (In 5 minutes, … Tomorrow 9:00)
            QCOMPARE(Checked(window), (std::vector<bool>{false, true, false, true, true}));
            QCOMPARE(window.m_trayInterval->currentText(), QStringLiteral("5分钟"));
            QCOMPARE(window.m_trayInterval->accessibleName(), QStringLiteral("托盘新建提醒的频率"));
            QVERIFY(!window.m_runAtLogin->isChecked());

            window.m_sound->setChecked(false);
            window.m_snooze[0]->setChecked(true);
            window.m_snooze[3]->setChecked(false);
            window.m_trayInterval->setCurrentIndex(4);  // 30分钟 (30 minutes)
            window.m_runAtLogin->setChecked(true);
            window.m_buttons->button(QDialogButtonBox::Ok)->click();
        }
        UserSettings expected;
        expected.sound = false;
        expected.snoozeChoices = {SnoozeChoice::FiveMinutes, SnoozeChoice::TenMinutes, SnoozeChoice::TomorrowNine};
        expected.trayReminderInterval = 1800;
        QVERIFY(LoadUserSettings() == expected);
        QVERIFY(HasStartupShortcut());
        QVERIFY(ReadFile(UserSettingsPath()).contains("snooze=5m, 10m, tomorrow-9"));

        // Cancel leaves the file and the entry alone, and the next window shows them.
        const QByteArray before = ReadFile(UserSettingsPath());
        {
            SettingsWindow window;
            QVERIFY(!window.m_sound->isChecked());
            QCOMPARE(window.m_trayInterval->currentText(), QStringLiteral("30分钟"));
            QVERIFY(window.m_runAtLogin->isChecked());
            window.m_sound->setChecked(true);
            window.m_runAtLogin->setChecked(false);
            window.m_buttons->button(QDialogButtonBox::Cancel)->click();
        }
        QCOMPARE(ReadFile(UserSettingsPath()), before);
        QVERIFY(HasStartupShortcut());
    }

    void aDamagedFileGivesDefaultsWhereItIsUnsound() {
        WriteFile(UserSettingsPath(), "[reminders]\nsound=false\nsnooze=1h, bogus, 5m, 1h\ntrayInterval=7\n");
        UserSettings settings = LoadUserSettings();
        QCOMPARE(settings.sound, false);
        QVERIFY(settings.snoozeChoices ==
                (std::vector<SnoozeChoice>{SnoozeChoice::FiveMinutes, SnoozeChoice::OneHour}));
        QCOMPARE(settings.trayReminderInterval, 300);

        const QByteArray garbage = "\xff\xfe garbage [[[\n=\n";
        WriteFile(UserSettingsPath(), garbage);
        QVERIFY(LoadUserSettings() == UserSettings{});
        // Every choice turned off is kept as such, not read as "none chosen yet"; the file
        // that could not be read is kept aside, not lost, and no longer blocks a save.
        UserSettings none;
        none.snoozeChoices.clear();
        QVERIFY(SaveUserSettings(none));
        QVERIFY(LoadUserSettings().snoozeChoices.empty());
        QCOMPARE(ReadFile(UserSettingsPath() + QStringLiteral(".bad")), garbage);
    }

    void aFileThatCannotBeWrittenIsSaidAndTheWindowStays() {
        // A file where the folder should be: no settings file can be made there.
        WriteFile(QFileInfo(UserSettingsPath()).path(), "not a folder");
        SettingsWindow window;
        window.show();
        window.m_sound->setChecked(false);
        window.m_buttons->button(QDialogButtonBox::Ok)->click();
        QVERIFY(window.isVisible());
        const QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
        QVERIFY(!boxes.isEmpty() && boxes.first()->text().contains(UserSettingsPath()));
        QVERIFY(LoadUserSettings().sound);
    }

    // The ring: the theme's alarm-like sounds by name and a file of the user's; the quick
    // add's keys, or none. A hand-edited name or a relative path is not taken.
    void theRingAndTheQuickAddKeysAreKept() {
        {
            SettingsWindow window;
            QCOMPARE(window.m_ring->currentText(), QStringLiteral("闹钟"));
            QCOMPARE(window.m_ring->accessibleName(), QStringLiteral("铃声"));
            // 闹钟 (Alarm clock), the theme's others installed here, 自选文件… (Choose a file…)
            QVERIFY(window.m_ring->count() >= 3);
            QCOMPARE(window.m_ring->itemText(window.m_ring->count() - 1), QStringLiteral("自选文件…"));
            QCOMPARE(window.m_quickAddKeys->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
            // No helper holds the keys in this test: OK will.
            QVERIFY(window.m_quickAddState->text().contains(QStringLiteral("Ctrl+Alt+R")));
            window.ChooseRingFile(QStringLiteral("/home/u/铃 声.oga"));
            QCOMPARE(window.m_ring->currentText(), QStringLiteral("文件：铃 声.oga"));
            window.ChooseRingFile(QStringLiteral("/home/u/other.wav"));
            QCOMPARE(window.m_ring->count(), window.findChild<QComboBox*>(QStringLiteral("ring"))->count());
            QCOMPARE(window.m_ring->findText(QStringLiteral("文件：铃 声.oga")), -1);  // one file entry
            window.m_quickAddKeys->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
            window.m_buttons->button(QDialogButtonBox::Ok)->click();
        }
        UserSettings settings = LoadUserSettings();
        QCOMPARE(settings.ring.file, std::string("/home/u/other.wav"));
        QCOMPARE(settings.quickAddKeys, QStringLiteral("Ctrl+Alt+Q"));
        {
            SettingsWindow window;
            QCOMPARE(window.m_ring->currentText(), QStringLiteral("文件：other.wav"));
            QCOMPARE(window.ChosenRing().file, std::string("/home/u/other.wav"));
            const int bell = window.m_ring->findData(QStringLiteral("bell"), Qt::UserRole);
            QVERIFY2(bell >= 0, "the sound theme's bell is installed where the tests run");
            window.m_ring->setCurrentIndex(bell);
            window.m_quickAddKeys->clear();
            window.m_buttons->button(QDialogButtonBox::Ok)->click();
        }
        settings = LoadUserSettings();
        QVERIFY(settings.ring == (ReminderSound{"bell", ""}));
        QVERIFY(settings.quickAddKeys.isEmpty());
        QVERIFY(SettingsWindow().m_quickAddState->text().contains(QStringLiteral("托盘菜单")));

        WriteFile(UserSettingsPath(),
                  "[reminders]\nsoundName=../../x\nsoundFile=relative.oga\n[quickAdd]\nshortcut=NoSuchKey+++\n");
        settings = LoadUserSettings();
        QVERIFY(settings.ring == ReminderSound{});
        QCOMPARE(settings.quickAddKeys, QStringLiteral("Ctrl+Alt+R"));
    }

    // In a Wayland session nothing is grabbed: the window says what to bind in the desktop.
    void onWaylandTheWindowSaysHowToBindTheCommand() {
        qputenv("XDG_SESSION_TYPE", "wayland");
        SettingsWindow window;
        qunsetenv("XDG_SESSION_TYPE");
        QVERIFY(window.m_quickAddState->text().contains(QStringLiteral("TavroHelper --quick-add")));
        QVERIFY(!window.m_quickAddKeys->isEnabled());
    }

    // 关于 (About): the version, the ways back this desktop has, where the data and settings are.
    void theAboutWindowSaysTheWaysBackAndWhereThingsAre() {
        const AboutWindow withTray({true, true});
        const QString text = withTray.m_text->text();
        for (const QString& part :
             {QStringLiteral("TavroHelper 1."), QStringLiteral("按住鼠标左键"), QStringLiteral("托盘"),
              QStringLiteral("再启动一次"), QStringLiteral("man TavroHelper"), QFileInfo(UserSettingsPath()).path(),
              QFileInfo(QString::fromStdString(GetNoticeDbPath())).path()}) {
            QVERIFY2(text.contains(part), qPrintable(part));
        }
        // Where the held button is not seen, and there is no tray, only a second start is said.
        const QString bare = AboutWindow({false, false}).m_text->text();
        QVERIFY(!bare.contains(QStringLiteral("按住")) && !bare.contains(QStringLiteral("托盘里")));
        QVERIFY(bare.contains(QStringLiteral("再启动一次")));
    }

    void theTraysNewReminderPreselectsTheChosenInterval() {
        QVERIFY(OpenNewNoticeDialog({}, 1800));
        const QList<CDlgNotice*> dialogs = VisibleWindows<CDlgNotice>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->m_cbInterval->currentText(), QStringLiteral("30分钟"));
        CloseReminderWindows();
        QVERIFY(OpenNewNoticeDialog());
        QCOMPARE(VisibleWindows<CDlgNotice>().first()->m_cbInterval->currentText(), QStringLiteral("5分钟"));
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
