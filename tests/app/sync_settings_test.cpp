// SPDX-License-Identifier: MIT
// 同步设置 (Sync settings) as a user meets it, in the language of the test's locale (CTest runs it in
// English and in Chinese), against Radicale behind nginx with TLS and a self-signed
// certificate: what the engine says comes in the interface's language, an untrusted
// certificate shows its fingerprint and is trusted only when the user ticks it (then
// stored as the pin), and Tab and assistive technology run through the controls in the
// order they are seen, each with its name.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/helper_sync.h"
#include "caldav_server.h"
#include "data/followed_store.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "desktop/sync_account_dialog.h"
#include "i18n/translations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

namespace {
bool English() { return qEnvironmentVariable("TAVRO_EXPECTED_LANGUAGE") == QLatin1String("en"); }

QString Expected(const char* chinese, const char* english) { return QString::fromUtf8(English() ? english : chinese); }

bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) return true;
    }
    return false;
}

// Says whether `text` is in the interface's language: no Chinese in English, and in Chinese
// none of the engine's English words.
bool InTheLanguage(const QString& text) {
    return English() ? !HasChinese(text) : !text.contains(QLatin1String("the server")) && HasChinese(text);
}

constexpr int kWait = 20000;
}  // namespace

class SyncSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void engineLinesComeInTheInterfaceLanguage();
    void anUntrustedCertificateIsTrustedOnlyWhenTicked();
    void tabAndAssistiveTechnologyFollowTheScreen();
    void anEventCalendarTickedIsFollowed();
    void cleanupTestCase();

private:
    SyncAccountDialog* Open();
    void Fill(SyncAccountDialog& dialog, const QString& url, const QString& password);
    QString Tested(SyncAccountDialog& dialog);

    TempDir m_dir;
    std::unique_ptr<CaldavServer> m_server;
    std::string m_store;
    std::unique_ptr<NoticeStore> m_connection;
    std::unique_ptr<HelperSync> m_sync;
};

void SyncSettingsTest::initTestCase() {
    InstallTranslations(*QCoreApplication::instance());
    m_server = std::make_unique<CaldavServer>(ServerKind::RadicaleProxied, FreshFolder("settings-proxied"));
    QVERIFY2(m_server->running(), m_server->failure().c_str());
    m_store = m_dir.file("notice.db");
    m_connection = std::make_unique<NoticeStore>(m_store);
    m_sync = std::make_unique<HelperSync>(m_store, m_connection.get());
    m_sync->Start();
}

SyncAccountDialog* SyncSettingsTest::Open() {
    m_sync->ShowSettings();
    return m_sync->SettingsDialog();
}

void SyncSettingsTest::Fill(SyncAccountDialog& dialog, const QString& url, const QString& password) {
    dialog.findChild<QLineEdit*>("syncUrl")->setText(url);
    dialog.findChild<QLineEdit*>("syncUser")->setText("alice");
    dialog.findChild<QLineEdit*>("syncPassword")->setText(password);
}

QString SyncSettingsTest::Tested(SyncAccountDialog& dialog) {
    auto* test = dialog.findChild<QPushButton*>("syncTest");
    test->click();
    if (!QTest::qWaitFor([&] { return test->isEnabled(); }, kWait)) return {};
    return dialog.Status();
}

void SyncSettingsTest::engineLinesComeInTheInterfaceLanguage() {
    SyncAccountDialog* dialog = Open();
    QVERIFY(dialog);
    dialog->findChild<QCheckBox*>("syncTrust")->setChecked(false);
    QString root = QString::fromStdString(m_server->root());
    QString plain = QString::fromStdString(m_server->url()).replace(QLatin1String("https:"), QLatin1String("http:"));
    const struct {
        QString url;
        QString password;
        QString says;
    } cases[] = {
        {"dav.example.org", "secret", Expected("前面缺少 https://", "it lacks https://")},
        {"https://alice:secret@dav.example.org/", "secret", Expected("地址中含有密码", "the address holds a password")},
        {plain, "secret", Expected("使用 https：请改用", "speaks https: use")},
        {QString::fromStdString(m_server->url()), "secret", Expected("证书不受信任", "is not trusted")},
    };
    for (const auto& c : cases) {
        Fill(*dialog, c.url, c.password);
        const QString line = Tested(*dialog);
        QVERIFY2(line.contains(c.says), qPrintable(line));
        QVERIFY2(InTheLanguage(line), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
    }
    // The host's root in front of the server at /dav/, with the certificate trusted.
    dialog->findChild<QCheckBox*>("syncTrust")->setChecked(true);
    Fill(*dialog, root, "secret");
    QString line = Tested(*dialog);
    QVERIFY2(line.contains(QString::fromStdString(m_server->url())) && InTheLanguage(line), qPrintable(line));
    Fill(*dialog, QString::fromStdString(m_server->url()), "wrong");
    line = Tested(*dialog);
    QVERIFY2(line.contains(QLatin1String("401")) && InTheLanguage(line), qPrintable(line));
    dialog->close();
}

void SyncSettingsTest::anUntrustedCertificateIsTrustedOnlyWhenTicked() {
    QPointer<SyncAccountDialog> dialog = Open();
    QVERIFY(dialog);
    auto* trust = dialog->findChild<QCheckBox*>("syncTrust");
    auto* fingerprint = dialog->findChild<QLabel*>("syncFingerprint");
    trust->setChecked(false);
    Fill(*dialog, QString::fromStdString(m_server->url()), "secret");
    QString line = Tested(*dialog);
    QVERIFY2(line.contains(Expected("信任这个证书", "Trust this certificate")), qPrintable(line));
    QVERIFY(trust->isVisible() && !trust->isChecked());
    // Shown as openssl prints it, for the user to compare.
    const QString sha = QString::fromStdString(m_server->sha256()).toUpper();
    QString colons;
    for (int i = 0; i < sha.size(); i += 2) colons += (i ? ":" : "") + sha.mid(i, 2);
    QVERIFY2(fingerprint->isVisible() && fingerprint->text().contains(colons), qPrintable(fingerprint->text()));

    // Saving without the tick is refused as the test was; with it, the account is kept pinned.
    dialog->findChild<QPushButton*>("syncSave")->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QPushButton*>("syncSave")->isEnabled(), kWait);
    QVERIFY(dialog && !m_sync->HasAccount());
    trust->setChecked(true);
    line = Tested(*dialog);
    QVERIFY2(line.contains(QLatin1String("Tavro")), qPrintable(line));
    dialog->findChild<QPushButton*>("syncSave")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, kWait);
    QVERIFY(m_sync->HasAccount());
    std::string error;
    auto db = NoticeDb::Open(m_store, error);
    std::optional<SyncAccount> account;
    QVERIFY(db && SyncStore(*db).ReadAccount(account) && account);
    QCOMPARE(account->pinnedSha256, m_server->sha256());

    // Opened again, the trusted certificate shows ticked.
    dialog = Open();
    QVERIFY(dialog->findChild<QCheckBox*>("syncTrust")->isChecked());
    dialog->close();
}

void SyncSettingsTest::tabAndAssistiveTechnologyFollowTheScreen() {
    SyncAccountDialog* dialog = Open();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* url = dialog->findChild<QLineEdit*>("syncUrl");
    url->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), url);
    QList<QWidget*> stops;
    for (QWidget* w = url; stops.size() < 20;) {
        stops << w;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == url) break;
    }
    QStringList names;
    for (QWidget* w : stops) {
        QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        QVERIFY2(w->isVisible(), qPrintable(w->accessibleName()));
        names << w->objectName();
    }
    const QStringList expected = {"syncUrl",   "syncUser", "syncPassword", "syncCalendar",
                                  "syncTrust", "syncTest", "syncSave",     "syncCancel"};
    QCOMPARE(names, expected);
    // Assistive technology reads the controls in the same order, which is the screen's:
    // top to bottom, then left to right along the buttons.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog);
    QStringList read;
    QPoint last(-1, -1);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (widget == nullptr || !expected.contains(widget->objectName())) continue;
        read << widget->objectName();
        const QPoint at = widget->mapTo(dialog, QPoint(0, 0));
        const bool below = at.y() > last.y() + 2;
        const bool besideToTheRight = std::abs(at.y() - last.y()) <= 2 && at.x() > last.x();
        QVERIFY2(below || besideToTheRight, qPrintable(widget->objectName()));
        last = at;
    }
    QCOMPARE(read, expected);
    dialog->close();
}

// The account's event calendars are offered after a test; the one ticked is followed once
// saved, and shown ticked again.
void SyncSettingsTest::anEventCalendarTickedIsFollowed() {
    const PhoneRun made = Phone(m_server->url(), "-", {"make-calendar", "Team"}, "alice", m_server->certificate());
    QVERIFY2(made.status == 0, made.output.c_str());
    QPointer<SyncAccountDialog> dialog = Open();
    Fill(*dialog, QString::fromStdString(m_server->url()), "secret");
    const QString line = Tested(*dialog);
    QVERIFY2(line.contains(QLatin1String("Tavro")), qPrintable(line));
    QCheckBox* team = nullptr;
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>("syncEvent")) {
        QVERIFY(!box->accessibleName().isEmpty() && InTheLanguage(box->toolTip()));
        if (box->text() == QLatin1String("Team")) team = box;
    }
    QVERIFY2(team != nullptr && team->isVisible() && !team->isChecked(), "no box for the event calendar");
    team->setChecked(true);
    // A save while a sync of the store runs (the one the last save started, or the one that
    // follows it) is refused as busy, with "try again in a moment": the user's way, again.
    for (int attempt = 0; attempt < 5 && dialog; ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_sync->Syncing(), kWait);
        dialog->findChild<QPushButton*>("syncSave")->click();
        QVERIFY(QTest::qWaitFor([&] { return !dialog || dialog->findChild<QPushButton*>("syncSave")->isEnabled(); },
                                kWait));
    }
    QVERIFY2(!dialog, dialog ? qPrintable(dialog->Status()) : "");
    std::string error;
    {
        auto db = NoticeDb::Open(m_store, error);
        std::vector<FollowedSource> sources;
        QVERIFY(db && FollowedStore(*db).Sources(sources));
        QCOMPARE(sources.size(), size_t(1));
        QCOMPARE(sources.front().name, std::string("Team"));
        QVERIFY(sources.front().kind == FollowedKind::AccountCalendar);
    }
    dialog = Open();
    bool ticked = false;
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>("syncEvent")) ticked = ticked || box->isChecked();
    QVERIFY(ticked);
    dialog->close();
}

void SyncSettingsTest::cleanupTestCase() {
    m_sync.reset();
    m_server.reset();
}

QTEST_MAIN(SyncSettingsTest)
#include "sync_settings_test.moc"
