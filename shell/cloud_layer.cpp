// SPDX-License-Identifier: MIT
#include "shell/cloud_layer.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include "env/session_platform.h"
#include "env/toolkit_variables.h"
#include "platform/wayland_layer.h"

namespace {

// Qt's Wayland windows that carry this hint get no shell role of their own, which leaves
// their surface free for the layer role; and toplevel windows keep the places they are given
// instead of being taken to be at their screen's corner.
constexpr char kNoShellRole[] = "QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT";
constexpr char kOwnPlaces[] = "QT_WAYLAND_DISABLE_FIXED_POSITIONS";
constexpr char kPurpose[] = "tavro-helper";

bool g_prepared = false;

QPlatformNativeInterface* Native() { return QGuiApplication::platformNativeInterface(); }

// Where `window` stands on its screen, as the layer surface's distances from the top and
// right edges.
platform::LayerPlace PlaceOf(const QWidget& window) {
    const QRect at = window.geometry();
    const QRect screen = window.screen() != nullptr ? window.screen()->geometry() : QRect();
    return {at.width(), at.height(), at.top() - screen.top(), screen.x() + screen.width() - (at.x() + at.width())};
}

// One window's layer surface. Qt makes the window's Wayland surface when the window is
// made and again at each show after a hide, and destroys it at each hide: the role follows.
class LayerRole : public QObject {
    Q_OBJECT

public:
    LayerRole(platform::LayerShell& shell, QWidget* window, bool popup)
        : QObject(window), m_shell(shell), m_window(window), m_popup(popup) {
        window->installEventFilter(this);
    }

    // Follows Qt's surface of the window, whose native window must exist.
    bool Follow() {
        QWindow* handle = m_window->windowHandle();
        auto* surfaces = handle != nullptr ? dynamic_cast<QObject*>(handle->handle()) : nullptr;
        // Qt's Wayland window says when it makes and destroys its surface.
        if (surfaces == nullptr || !connect(surfaces, SIGNAL(wlSurfaceCreated()), this, SLOT(SurfaceMade()),
                                            Qt::DirectConnection) ||
            !connect(surfaces, SIGNAL(wlSurfaceDestroyed()), this, SLOT(SurfaceGone()), Qt::DirectConnection)) {
            return false;
        }
        connect(handle, &QWindow::screenChanged, this, &LayerRole::ShowAgainSoon);
        handle->installEventFilter(this);
        // The surface made with the native window is there already.
        SurfaceMade();
        return m_surface != nullptr;
    }

public slots:
    void SurfaceMade() {
        QWindow* handle = m_window->windowHandle();
        auto* surface = static_cast<wl_surface*>(Native()->nativeResourceForWindow("surface", handle));
        QScreen* screen = handle->screen();
        auto* output =
            static_cast<wl_output*>(screen != nullptr ? Native()->nativeResourceForScreen("output", screen) : nullptr);
        m_surface = platform::LayerSurface::Create(
            m_shell, surface, output, m_popup ? platform::LayerLevel::Overlay : platform::LayerLevel::Top,
            PlaceOf(*m_window), kPurpose, [this] { ShowAgainSoon(); });
    }

    void SurfaceGone() { m_surface.reset(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_surface) return false;
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) m_surface->Place(PlaceOf(*m_window));
        // Some compositors (sway 1.7) give a surface that takes the keyboard on a click the
        // keyboard as soon as it asks for that, clicked or not: the cloud asks when it is
        // clicked, which is seen on its window whatever panel or button takes the press.
        if (event->type() == QEvent::MouseButtonPress && !m_popup) {
            m_surface->SetKeyboard(platform::LayerKeyboard::OnClick);
        }
        return false;
    }

private:
    // A layer surface stays on its output: on another screen, or when its output went, the
    // window is shown anew, which gives it a new surface there.
    void ShowAgainSoon() {
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(m_window)] {
            if (!window || !window->isVisible()) return;
            window->hide();
            window->show();
        });
    }

    platform::LayerShell& m_shell;
    QWidget* m_window;
    bool m_popup;
    std::unique_ptr<platform::LayerSurface> m_surface;
};

// The top-level window `window` stands over, through the windows it is transient for.
bool StandsOver(QWindow* window, QWindow* owner) {
    for (QWindow* w = window != nullptr ? window->transientParent() : nullptr; w != nullptr; w = w->transientParent()) {
        if (w == owner) return true;
    }
    return false;
}

}  // namespace

void CloudLayer::PrepareProcess(const SessionEnvironment& env, const std::vector<std::string>& qtArguments) {
    if (!MayRunOnWayland(env, qtArguments) || !platform::CompositorOffersLayerShell()) return;
    SetToolkitVariable(kNoShellRole, "1");
    SetToolkitVariable(kOwnPlaces, "1");
    g_prepared = true;
}

CloudLayer::CloudLayer(std::unique_ptr<platform::LayerShell> shell, QWidget* cloud)
    : m_shell(std::move(shell)), m_cloud(cloud) {}

CloudLayer::~CloudLayer() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::unique_ptr<CloudLayer> CloudLayer::Start(QWidget* cloud) {
    if (!g_prepared || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    std::unique_ptr<platform::LayerShell> shell =
        platform::LayerShell::Bind(static_cast<wl_display*>(Native()->nativeResourceForIntegration("wl_display")));
    if (!shell) return nullptr;
    std::unique_ptr<CloudLayer> layer(new CloudLayer(std::move(shell), cloud));
    if (!layer->Adopt(cloud, false)) return nullptr;
    QCoreApplication::instance()->installEventFilter(layer.get());
    // A menu in the layer has no grab of the compositor's to end it when the user turns to
    // another window: it ends when the helper loses the keyboard.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, layer.get(), [](QWindow* focus) {
        if (focus != nullptr) return;
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (popup->findChild<LayerRole*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) break;
            popup->close();
        }
    });
    return layer;
}

bool CloudLayer::FollowPointer(std::function<void(QPoint)> moveBy) {
    m_dragRest = QPointF();
    m_drag = platform::PointerMotion::Follow(
        *m_shell, static_cast<wl_pointer*>(Native()->nativeResourceForIntegration("wl_pointer")),
        [this, moveBy = std::move(moveBy)](double dx, double dy) {
            m_dragRest += QPointF(dx, dy);
            const QPoint step(static_cast<int>(m_dragRest.x()), static_cast<int>(m_dragRest.y()));
            if (step.isNull()) return;
            m_dragRest -= step;
            moveBy(step);
        });
    return m_drag != nullptr;
}

void CloudLayer::StopFollowingPointer() { m_drag.reset(); }

bool CloudLayer::Adopt(QWidget* window, bool popup) {
    window->winId();
    QWindow* handle = window->windowHandle();
    if (handle == nullptr) return false;
    handle->setFlag(Qt::BypassWindowManagerHint);
    auto* role = new LayerRole(*m_shell, window, popup);
    if (role->Follow()) return true;
    delete role;
    handle->setFlag(Qt::BypassWindowManagerHint, false);
    return false;
}

bool CloudLayer::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the window is shown: it can still be given the layer role instead of its own.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if ((type != Qt::ToolTip && type != Qt::Popup) || window->findChild<LayerRole*>(QString(), Qt::FindDirectChildrenOnly)) {
        return false;
    }
    if (StandsOver(window->windowHandle(), m_cloud->windowHandle())) Adopt(window, true);
    return false;
}

#include "cloud_layer.moc"
