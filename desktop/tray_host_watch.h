// SPDX-License-Identifier: MIT
// Whether a Wayland desktop shows tray icons now: a StatusNotifierItem host (Plasma's panel,
// a GNOME Shell extension) registered with the org.kde.StatusNotifierWatcher service on the
// session bus. Qt asks once per process and keeps the answer, so a tray that comes up
// after the helper would never be used; this follows the watcher and its hosts coming and
// going, and the tray icon is made only once a host is there.
#pragma once

#include <QObject>

class QDBusServiceWatcher;

class TrayHostWatch : public QObject {
    Q_OBJECT

public:
    // Asks at once, and again whenever the watcher or one of its hosts comes or goes.
    explicit TrayHostWatch(QObject* parent = nullptr);

    bool HostPresent() const { return m_present; }

signals:
    void hostPresentChanged(bool present);

private slots:
    void Ask();

private:
    void Set(bool present);

    QDBusServiceWatcher* m_watcher;
    bool m_present = false;
};
