// SPDX-License-Identifier: MIT
// The running helper's place on the desktop: its activation socket (a second start, and
// other programs telling it the store changed), its tray icon, and, where the session asks
// for it, the panels inside the cloud's window. Made once the cloud is on the screen.
#pragma once

#include <memory>
#include <vector>

#include <QIcon>
#include <QObject>
#include <QRect>

#include "desktop/activation_server.h"
#include "desktop/helper_tray.h"

class QWidget;
class TrayHostWatch;

struct HelperWindows {
    QWidget* cloud = nullptr;
    QWidget* searchPanel = nullptr;
    QRect searchPlace;  // in the cloud's coordinates
    QWidget* toolStrip = nullptr;
    QRect toolPlace;  // in the cloud's coordinates
    bool cloudIsLayerSurface = false;
};

class DesktopIntegration : public QObject {
    Q_OBJECT

public:
    // `commands.show` also answers a second start.
    DesktopIntegration(const HelperWindows& windows, const QIcon& icon, TrayCommands commands,
                       QObject* parent = nullptr);
    ~DesktopIntegration() override;

    // Null until the event loop has run once: the tray waits until the cloud is shown.
    HelperTray* Tray() const { return m_tray.get(); }
    bool TrayShown() const;
    // Whether the desktop has a tray to show the icon in. Natively Qt is not asked before a
    // tray is seen: it would keep its first answer for good.
    bool TrayAvailable() const;
    // The application's icon, which may come after the tray is made.
    void SetIcon(const QIcon& icon);

signals:
    // Another process wrote the reminder store.
    void storeChanged();
    // The tray icon was made or got its picture: TrayShown() may have changed.
    void trayChanged();

private:
    void MakeTray();
    // A Wayland desktop began or stopped showing tray icons.
    void OnTrayHost(bool present);

    // One in each folder where a start may look for the helper.
    std::vector<std::unique_ptr<ActivationServer>> m_activation;
    TrayCommands m_trayCommands;
    std::unique_ptr<TrayHostWatch> m_trayHost;  // natively only
    std::unique_ptr<HelperTray> m_tray;
    QIcon m_icon;
    bool m_saidNoTray = false;  // the start's notice said there was no tray
};
