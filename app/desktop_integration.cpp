// SPDX-License-Identifier: MIT
#include "app/desktop_integration.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QTimer>

#include "desktop/cloud_panels.h"
#include "env/helper_request.h"
#include "desktop/tray_host_watch.h"
#include "desktop/window_session.h"
#include "platform/warning.h"

DesktopIntegration::DesktopIntegration(const HelperWindows& windows, const QIcon& icon, TrayCommands commands,
                                       QObject* parent)
    : QObject(parent), m_trayCommands(std::move(commands)), m_icon(icon) {
    // A launcher's token was for the cloud, which is shown now; the programs the helper
    // starts (the stopwatch, the browser) must not present it as theirs.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    const WindowSession session =
        DescribeWindowSession(QGuiApplication::platformName().toStdString(), SessionEnvironment::FromProcess(),
                              windows.cloudIsLayerSurface);
    // Natively a tray is taken up only once the desktop shows tray icons, which it may start
    // to do after the helper started: Qt would keep the first answer.
    if (session.nativeWayland) {
        m_trayHost = std::make_unique<TrayHostWatch>();
        connect(m_trayHost.get(), &TrayHostWatch::hostPresentChanged, this, &DesktopIntegration::OnTrayHost);
    }
    // A tray is looked for only where the notice needs it (weston has none).
    const bool tray = session.holdUnseen && TrayAvailable();
    if (const std::string notice = UnavailableNotice(session, tray); !notice.empty()) {
        std::fputs(notice.c_str(), stderr);
        m_saidNoTray = !tray;
    }
    if (session.panelsInCloudWindow) {
        EmbedPanelsInCloud(windows.cloud, windows.searchPanel, windows.searchPlace, windows.toolStrip,
                           windows.toolPlace, session.nativeWayland && !session.layerSurface);
    }

    for (const std::string& dir : HelperRuntimeDirs()) {
        auto server = std::make_unique<ActivationServer>();
        connect(server.get(), &ActivationServer::showRequested, this, [show = m_trayCommands.show] {
            if (show) show();
        });
        connect(server.get(), &ActivationServer::storeChanged, this, &DesktopIntegration::storeChanged);
        connect(server.get(), &ActivationServer::quickAddRequested, this, [quickAdd = m_trayCommands.quickAdd] {
            if (quickAdd) quickAdd();
        });
        const std::string socket = HelperSocketIn(dir);
        if (!server->Listen(QString::fromStdString(socket))) {
            // tavro and a second start look in the other folders too; say which one is missing.
            platform::Warn("cannot listen on %s: %s", socket.c_str(), std::strerror(errno));
        }
        m_activation.push_back(std::move(server));
    }

    // A tray host's answer is not worth a delay in the cloud's first frame. On X a tray
    // that starts after the helper (both at login) still gets the icon.
    QTimer::singleShot(0, this, [this] {
        if (!m_trayHost || m_trayHost->HostPresent()) MakeTray();
    });
}

void DesktopIntegration::MakeTray() {
    m_tray = std::make_unique<HelperTray>(m_icon, m_trayCommands);
    emit trayChanged();
}

void DesktopIntegration::OnTrayHost(bool present) {
    if (present && !m_tray) {
        MakeTray();
        // The start said the cloud would not hide itself.
        if (m_saidNoTray) std::fputs(LateTrayNotice().c_str(), stderr);
        m_saidNoTray = false;
        return;
    }
    emit trayChanged();
}

bool DesktopIntegration::TrayAvailable() const {
    return m_trayHost ? m_trayHost->HostPresent() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool DesktopIntegration::TrayShown() const {
    return m_tray && m_tray->IsShown() && (!m_trayHost || m_trayHost->HostPresent());
}

void DesktopIntegration::SetIcon(const QIcon& icon) {
    m_icon = icon;
    if (!m_tray) return;
    m_tray->SetIcon(icon);
    emit trayChanged();
}

DesktopIntegration::~DesktopIntegration() = default;
