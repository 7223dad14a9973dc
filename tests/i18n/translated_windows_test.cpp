// SPDX-License-Identifier: MIT
// Both programs' windows in the language the test's locale asks for (CTest runs this under
// an English, a Chinese and the C locale): their texts, Qt's own buttons, and the names and
// tooltips that assistive technology and the pointer give every control.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "desktop/reminder_actions.h"
#include "i18n/translations.h"
#include "reminders/dialog_task_list.h"
#include "reminders/about_window.h"
#include "reminders/dlg_notice.h"
#include "reminders/quick_add_window.h"
#include "reminders/repeat_window.h"
#include "reminders/settings_window.h"
#include "data/notice_time.h"
#include "search/dlg_main.h"
#include "stopwatch/about_dlg.h"
#include "stopwatch/lapsa_dlg.h"
#include "tests/reminders/store_fixture.h"

namespace {

// Set by CTest beside the locale: "en" or "zh".
bool EnglishExpected() { return qEnvironmentVariable("TAVRO_EXPECTED_LANGUAGE") == QLatin1String("en"); }

// Takes both texts at each call, so a test reads the same under either language; the source
// literals are UTF-8.
QString Expected(const char* chinese, const char* english) {
    return QString::fromUtf8(EnglishExpected() ? english : chinese);
}

// Looks for CJK punctuation, the main block of ideographs and the full-width forms, so a lone "，"
// (U+FF0C) already counts. It goes by UTF-16 units: ideographs beyond the basic plane arrive as
// surrogate pairs and are not noticed.
bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// What the window and its widgets show or give assistive technology.
QStringList TextsOf(QWidget& window) {
    QStringList texts{window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren returns descendants only, so the window is added by hand to have its own
    // tooltip, name and actions read.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        texts << w->toolTip() << w->accessibleName();
        // Menu entries are actions rather than widgets, and are reached through the widget that
        // holds them.
        for (const QAction* action : w->actions()) texts << action->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* menu = qobject_cast<QMenu*>(w)) texts << menu->title();
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        }
        // Vertical headers are left out; only column titles are collected. Without a model the
        // count is 0, so the loop does not touch the model pointer.
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->orientation() == Qt::Horizontal) {
            for (int i = 0; i < header->count(); ++i) {
                texts << header->model()->headerData(i, Qt::Horizontal).toString();
            }
        }
    }
    return texts;
}

// The controls a user works: buttons and fields, not the parts Qt builds into a spin box,
// a combo box or a table.
QList<QWidget*> ControlsOf(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // Only the direct parent is looked at. The line edit inside a date field has the spin box
        // as its parent and is dropped, while the date field itself is kept. A null parent makes
        // each cast null, so it does not count as a part.
        const bool part = qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent) ||
                          qobject_cast<QAbstractItemView*>(parent);
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w);
        if (control && !part) controls << w;
    }
    return controls;
}

// Every control named and explained; under English nothing left in Chinese.
void VerifySpeaksTheLanguage(QWidget& window) {
    const QList<QWidget*> controls = ControlsOf(window);
    // Without this, a window in which no control was found would pass the loop below unchecked. A
    // failing QVERIFY returns from this helper only; the calling test goes on.
    QVERIFY(!controls.isEmpty());
    for (const QWidget* control : controls) {
        // Held in a variable because the failure messages below use its raw data.
        const QByteArray which = control->objectName().toUtf8() + " in " + window.metaObject()->className();
        QVERIFY2(!control->accessibleName().isEmpty(), which.constData());
        QVERIFY2(!control->toolTip().isEmpty(), which.constData());
    }
    // The check runs one way only: Chinese windows may rightly hold Latin text, such as the title
    // "lapsa".
    if (!EnglishExpected()) return;
    for (const QString& text : TextsOf(window)) QVERIFY2(!HasChinese(text), qPrintable(text));
}

QString ButtonText(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    // A missing button gives a text with its name in it, so the caller's comparison fails and says
    // which one was not found, instead of following a null pointer.
    return button ? button->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// Reads from the model with the default display role, so it gets the text as the table shows it,
// without depending on scrolling or selection.
QString Cell(CDialogTaskList& list, int row, int column) {
    QAbstractItemModel* model = list.m_listTasks->model();
    return model->data(model->index(row, column)).toString();
}

}  // namespace

class TranslatedWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // With the variable unset, EnglishExpected would return false and the run would silently
        // pass for a Chinese one.
        QVERIFY(qEnvironmentVariableIsSet("TAVRO_EXPECTED_LANGUAGE"));
        // Done before any test builds a window, so that texts set during construction already go
        // through the translators.
        const InterfaceLanguage language = InstallTranslations(*qApp);
        QCOMPARE(language == InterfaceLanguage::English, EnglishExpected());
        // Qt's calendars and formats follow the interface, the C locale included.
        QCOMPARE(QLocale().language(), EnglishExpected() ? QLocale::English : QLocale::Chinese);
    }
    // Gives taskList a store with no rows but its own, which lets it address them as 0 and 1.
    void init() { ClearStore(); }

    void qtsOwnButtonsSpeakTheInterfaceLanguage() {
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        // A button text may hold an '&' that marks its shortcut letter; it is removed so that only
        // the words are compared.
        QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), Expected("确定", "OK"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), Expected("取消", "Cancel"));
    }

    void reminderDialog() {
        CDlgNotice dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));  // the same in every language
        QCOMPARE(dialog.m_btnSubmit->text(), Expected("提交", "Submit"));
        QCOMPARE(dialog.m_btnFinish->text(), Expected("完成任务", "Done"));
        QCOMPARE(dialog.m_btnContinue->text(), Expected("继续执行", "Continue"));
        auto* startLabel = dialog.findChild<QLabel*>(QStringLiteral("labelStartTime"));
        auto* intervalLabel = dialog.findChild<QLabel*>(QStringLiteral("labelInterval"));
        // Both lookups are by object name and give null if the label was renamed, so they are
        // checked before use.
        QVERIFY(startLabel && intervalLabel);
        QCOMPARE(startLabel->text(), Expected("开始提醒时间", "Start time"));
        QCOMPARE(intervalLabel->text(), Expected("提醒频率", "Repeat"));
        // QCOMPARE wants the same type on both sides, hence the cast to QWidget*. The buddy ties
        // the label to its field, for the keyboard and for assistive technology.
        QCOMPARE(startLabel->buddy(), static_cast<QWidget*>(dialog.m_dtDate));
        QCOMPARE(intervalLabel->buddy(), static_cast<QWidget*>(dialog.m_cbInterval));
        QCOMPARE(dialog.m_cbInterval->itemText(0), Expected("5分钟", "5 minutes"));
        QCOMPARE(dialog.m_cbInterval->itemText(6), Expected("不提醒", "No reminder"));
        VerifySpeaksTheLanguage(dialog);

        // An empty text: the message and its button, which Qt's catalogue names.
        dialog.m_btnSubmit->click();
        // The click has returned while the message is still open, so it can be found as a child of
        // the dialog; a box that blocked until closed would hold the test up here.
        QMessageBox* message = dialog.findChild<QMessageBox*>(QStringLiteral("messageBox"));
        QVERIFY(message);
        QCOMPARE(message->text(), Expected("数据为空", "The reminder text is empty."));
        QCOMPARE(message->button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), Expected("确定", "OK"));
        message->close();
    }

    void taskList() {
        // The two rows cover both forms of the interval column: -1 is shown as words, 300 as the
        // plain number of seconds. Both are due an hour ahead, and both exist before the list is
        // built.
        AddNotice("a", NowSeconds32() + 3600, -1);
        AddNotice("b", NowSeconds32() + 3600, 300);
        CDialogTaskList list;
        list.show();
        QCOMPARE(list.windowTitle(), Expected("任务列表", "Task list"));
        const QStringList columns = {Expected("添加提醒时间", "Added"), Expected("下次提醒时间", "Next reminder"),
                                     Expected("提醒时间间隔", "Interval (s)"), Expected("提醒内容", "Reminder")};
        for (int column = 0; column < columns.size(); ++column) {
            QCOMPARE(list.m_listTasks->model()->headerData(column, Qt::Horizontal).toString(), columns[column]);
        }
        QCOMPARE(Cell(list, 0, 2), Expected("不提醒", "No reminder"));
        QCOMPARE(Cell(list, 1, 2), QStringLiteral("300"));
        QCOMPARE(Cell(list, 1, 3), QStringLiteral("b"));
        QCOMPARE(ButtonText(list, "m_radioStartup"), Expected("开机启动", "Start at login"));
        // The menu is found as a child by name, so its entries can be read without opening it.
        auto* menu = list.findChild<QMenu*>(QStringLiteral("m_menuTask"));
        QVERIFY(menu);
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionEdit"))->text(), Expected("编辑", "Edit"));
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionDelete"))->text(), Expected("删除", "Delete"));
        VerifySpeaksTheLanguage(list);
    }

    void quickAddRepeatSettingsAndAbout() {
        QuickAddWindow quick(300);
        quick.show();
        QCOMPARE(quick.windowTitle(), Expected("快速添加", "Quick add"));
        quick.m_line->setText(QStringLiteral("+10m water"));
        QVERIFY2(quick.m_preview->text().contains(Expected("每5分钟", "every 5 minutes")),
                 qPrintable(quick.m_preview->text()));
        VerifySpeaksTheLanguage(quick);

        RepeatWindow repeat;
        repeat.show();
        QCOMPARE(repeat.m_end->itemText(2), Expected("重复几次后", "After a number of times"));
        VerifySpeaksTheLanguage(repeat);

        SettingsWindow settings;
        settings.show();
        QCOMPARE(settings.m_ring->itemText(0), Expected("闹钟", "Alarm clock"));
        VerifySpeaksTheLanguage(settings);

        AboutWindow about({true, true});
        QCOMPARE(about.windowTitle(), Expected("关于 TavroHelper", "About TavroHelper"));
        if (EnglishExpected()) QVERIFY(!HasChinese(about.m_text->text()));
    }

    void searchPanelAndToolStrip() {
        CDlgMain panel;
        panel.Create();
        // These buttons are checked by accessible name or tooltip, the texts that
        // VerifySpeaksTheLanguage requires of each control.
        QCOMPARE(panel.m_btnGo.accessibleName(), Expected("搜索", "Search"));
        QCOMPARE(panel.m_btnTaobao.accessibleName(), Expected("淘宝", "Taobao"));
        QCOMPARE(panel.m_dlgClose.m_btnBizhi.accessibleName(), Expected("新建提醒", "New reminder"));
        QCOMPARE(panel.m_dlgClose.m_btnMore.toolTip(), Expected("查看和编辑所有提醒", "See and change every reminder"));
        VerifySpeaksTheLanguage(panel);
        // The strip is a window object of its own inside the panel and is passed separately, so
        // that its controls are checked whether or not it is the panel's child.
        VerifySpeaksTheLanguage(panel.m_dlgClose);
        panel.m_dlgClose.StopScheduler();
    }

    // A late reminder's notification says how late it is, and one whose pop-up waits says
    // what it waits behind and how many wait.
    void notificationTextsOfLateAndWaitingReminders() {
        const int32_t due = NowSeconds32() - 3 * 86400;
        QVERIFY(ReminderSummary(due, due + 12 * 60 + 30).endsWith(Expected("到期，12 分钟前", ", 12 minutes ago")));
        QVERIFY(ReminderSummary(due, due + 61).endsWith(Expected("到期，1 分钟前", ", 1 minute ago")));
        QVERIFY(ReminderSummary(due, due + 3 * 3600 + 59).endsWith(Expected("到期，3 小时前", ", 3 hours ago")));
        QVERIFY(ReminderSummary(due, due + 2 * 86400).endsWith(Expected("到期，2 天前", ", 2 days ago")));
        QVERIFY(!ReminderSummary(due, due + 59).contains(QLatin1Char(',')));
        QVERIFY(ReminderSummary(due, due + 59).startsWith(Expected("提醒：", "Reminder: due ")));
        QCOMPARE(WaitingLine(false, 2),
                 Expected("弹窗排在另一条提醒之后，共 2 条在等", "Its pop-up waits behind another reminder; 2 waiting"));
        QCOMPARE(WaitingLine(true, 1), Expected("弹窗等提醒窗口关闭后出现，共 1 条在等",
                                                 "Its pop-up comes once the reminder window is closed; 1 waiting"));
    }

    void stopwatch() {
        ClapsaDlg lapsa;
        QCOMPARE(lapsa.windowTitle(), QStringLiteral("lapsa"));  // the program's name
        QCOMPARE(ButtonText(lapsa, "m_btnReset"), Expected("重置", "Reset"));
        // The '&' stays in this comparison: the Chinese text adds the shortcut letter in brackets,
        // "(&A)", while the English one marks a letter of its own word.
        QCOMPARE(lapsa.findChild<QAction*>(QStringLiteral("m_actAbout"))->text(),
                 Expected("关于 lapsa(&A)...", "&About lapsa..."));
        VerifySpeaksTheLanguage(lapsa);

        CAboutDlg about;
        QCOMPARE(about.windowTitle(), Expected("关于 lapsa", "About lapsa"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("m_staticVersion"))->text(),
                 Expected("lapsa 1.0 版", "lapsa version 1.0"));
        QCOMPARE(ButtonText(about, "m_btnOk"), Expected("确定", "OK"));
        VerifySpeaksTheLanguage(about);
    }
};

// Creates the application object that qApp refers to. The moc file is included below because the
// class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TranslatedWindowsTest)
#include "translated_windows_test.moc"
