// SPDX-License-Identifier: MIT
// The cloud as a layer of the desktop, where Qt runs natively on Wayland and the compositor
// offers the layer shell (KWin, sway and the other wlroots compositors): in the top layer,
// above the windows (a full-screen one excepted, as an always-on-top window under X), never
// tiled, at the place its own geometry says, kept at that distance from its screen's top and
// right edges, and given the keyboard only once it is clicked. The tooltips and menus shown
// over it go into the overlay layer above: a popup of a layer surface needs a request that
// Qt 6.4 cannot make. Elsewhere nothing is made and nothing changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointF>

struct SessionEnvironment;
namespace platform {
class LayerShell;
class PointerMotion;
}
class QWidget;

class CloudLayer : public QObject {
public:
    // Where Qt will run natively on a compositor that offers the layer shell, sets the
    // switches its Wayland platform reads as it starts. Call before the application object
    // is made, with the arguments it will be given.
    static void PrepareProcess(const SessionEnvironment& env, const std::vector<std::string>& qtArguments);
    // Null where the cloud cannot be a layer; call before `cloud` is first shown. The
    // layer lives as long as the returned object, which `cloud` must outlive.
    static std::unique_ptr<CloudLayer> Start(QWidget* cloud);
    ~CloudLayer() override;

    // A drag: the compositor moves no layer surface, and the pointer's place on the cloud
    // during one is measured from wherever the compositor likes. Until the stop, `moveBy`
    // gets the pointer's own movements, in whole pixels. False where the compositor does
    // not tell them.
    bool FollowPointer(std::function<void(QPoint step)> moveBy);
    void StopFollowingPointer();

protected:
    // The tooltips and menus of the cloud, as they are about to be shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CloudLayer(std::unique_ptr<platform::LayerShell> shell, QWidget* cloud);
    // `popup`: a tooltip or menu over the cloud, in the layer above it, without the keyboard.
    bool Adopt(QWidget* window, bool popup);

    std::unique_ptr<platform::LayerShell> m_shell;
    QWidget* m_cloud;
    std::unique_ptr<platform::PointerMotion> m_drag;
    QPointF m_dragRest;  // the movement not yet made, below a pixel
};
