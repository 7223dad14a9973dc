// SPDX-License-Identifier: MIT
// The helper's tray icon where the desktop has a tray (an XEmbed tray or a
// StatusNotifierItem panel): a left click brings the cloud back, and its menu reaches
// what the tool strip does, for when the cloud is hidden or out of reach. Without a tray
// it shows nothing and changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

struct TrayCommands {
    std::function<void()> show;          // the cloud and its panels
    std::function<void()> quickAdd;      // the quick add's one line
    std::function<void()> newReminder;   // as the tool strip's "bizhi"
    std::function<void()> newRepeating;  // the repeat window
    std::function<void()> taskList;      // as "more"
    std::function<void()> stopwatch;     // as "time"
    std::function<bool()> runsAtLogin;   // whether the autostart entry exists
    std::function<void(bool)> setRunAtLogin;
    std::function<void()> settings;  // the settings window
    std::function<void()> about;     // the version, the ways back to the cloud, where things are
    std::function<void()> quit;      // the same stop as the close button
    // The reminder store that the import and export entries work on; without one the
    // menu has no such entries.
    std::string reminderStore;
    std::function<void()> remindersImported;
    // "立即同步" (Sync now) and "同步设置…" (Sync settings…); without them the menu has no sync entries.
    std::function<void()> syncNow;
    std::function<void()> syncSettings;
};

class CalendarActions;

class HelperTray : public QObject {
    Q_OBJECT

public:
    HelperTray(const QIcon& icon, TrayCommands commands, QObject* parent = nullptr);
    // The icon shows once it has a picture: a tray entry without one is an empty slot.
    void SetIcon(const QIcon& icon);
    // Whether the icon is on a tray now, where a click can bring the cloud back.
    bool IsShown() const;
    ~HelperTray() override;

    QMenu& Menu() { return m_menu; }
    // Where the reminder import and export entries go: they are inserted before it.
    QAction* CalendarPlace() const { return m_calendarPlace; }
    QAction* RunAtLoginAction() const { return m_runAtLogin; }
    // Null without a reminder store.
    CalendarActions* Calendar() const { return m_calendar.get(); }
    // Whether a sync account is set up ("立即同步" works only then), and how the last sync
    // went, one line under the name in the icon's tooltip (empty: none).
    void SetSyncState(bool hasAccount, const QString& line);
    QAction* SyncNowAction() const { return m_syncNow; }
    // The quick add's key combination beside its entry; empty for none.
    void SetQuickAddKeys(const QKeySequence& keys);

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    TrayCommands m_commands;
    QMenu m_menu;
    QAction* m_runAtLogin = nullptr;
    QAction* m_calendarPlace = nullptr;
    QAction* m_syncNow = nullptr;
    QAction* m_quickAdd = nullptr;
    std::unique_ptr<CalendarActions> m_calendar;
    QSystemTrayIcon m_icon;
};
