// SPDX-License-Identifier: MIT
// The running helper's place on the desktop: its activation socket (a second start, and
// other programs telling it the store changed), its tray icon, and, where the session asks
// for it, the panels inside the cloud's window. Made once the cloud is on the screen.
#pragma once

#include <memory>

#include <QIcon>
#include <QObject>
#include <QRect>

#include "desktop/activation_server.h"
#include "desktop/helper_tray.h"

class QWidget;

struct HelperWindows {
    QWidget* cloud = nullptr;
    QWidget* searchPanel = nullptr;
    QRect searchPlace;  // in the cloud's coordinates
    QWidget* toolStrip = nullptr;
    QRect toolPlace;  // in the cloud's coordinates
};

class DesktopIntegration : public QObject {
    Q_OBJECT

public:
    // `commands.show` also answers a second start.
    DesktopIntegration(const HelperWindows& windows, const QIcon& icon, TrayCommands commands,
                       QObject* parent = nullptr);
    ~DesktopIntegration() override;

    ActivationServer& Activation() { return m_activation; }
    // Null until the event loop has run once: the tray waits until the cloud is shown.
    HelperTray* Tray() const { return m_tray.get(); }
    // The application's icon, which may come after the tray is made.
    void SetIcon(const QIcon& icon);

signals:
    // Another process wrote the reminder store.
    void storeChanged();
    // The tray icon is there (Tray() no longer null).
    void trayMade();

private:
    ActivationServer m_activation;
    std::unique_ptr<HelperTray> m_tray;
    QIcon m_icon;
};
