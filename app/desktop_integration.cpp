// SPDX-License-Identifier: MIT
#include "app/desktop_integration.h"

#include <cstdio>
#include <string>

#include <QGuiApplication>
#include <QTimer>

#include "desktop/cloud_panels.h"
#include "env/helper_request.h"
#include "desktop/window_session.h"

DesktopIntegration::DesktopIntegration(const HelperWindows& windows, const QIcon& icon, TrayCommands commands,
                                       QObject* parent)
    : QObject(parent), m_icon(icon) {
    const WindowSession session =
        DescribeWindowSession(QGuiApplication::platformName().toStdString(), SessionEnvironment::FromProcess());
    if (const std::string notice = UnavailableNotice(session); !notice.empty()) {
        std::fputs(notice.c_str(), stderr);
    }
    if (session.panelsInCloudWindow) {
        EmbedPanelsInCloud(windows.cloud, windows.searchPanel, windows.searchPlace, windows.toolStrip,
                           windows.toolPlace, session.nativeWayland);
    }

    connect(&m_activation, &ActivationServer::showRequested, this, [show = commands.show] {
        if (show) show();
    });
    connect(&m_activation, &ActivationServer::storeChanged, this, &DesktopIntegration::storeChanged);
    m_activation.Listen(QString::fromStdString(HelperSocketPath()));

    // A tray host's answer is not worth a delay in the cloud's first frame. On X a tray
    // that starts after the helper (both at login) still gets the icon; Wayland has only
    // the StatusNotifierItem host that is there or not.
    QTimer::singleShot(0, this, [this, wayland = session.nativeWayland, commands = std::move(commands)]() mutable {
        if (wayland && !QSystemTrayIcon::isSystemTrayAvailable()) return;
        m_tray = std::make_unique<HelperTray>(m_icon, std::move(commands));
        emit trayMade();
    });
}

void DesktopIntegration::SetIcon(const QIcon& icon) {
    m_icon = icon;
    if (m_tray) m_tray->SetIcon(icon);
}

DesktopIntegration::~DesktopIntegration() = default;
