// SPDX-License-Identifier: MIT
// The cloud in the compositor's overlay layer, where Qt runs natively on Wayland and the
// compositor offers the layer shell (KWin, sway and the other wlroots compositors): above
// every window, never tiled, at the place its own geometry says, kept at that distance from
// its screen's top and right edges, and given the keyboard only once it is clicked. The
// tooltips and menus shown over it go into the same layer: a popup of a layer surface needs
// a request that Qt 6.4 cannot make. Elsewhere nothing is made and nothing changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>

struct SessionEnvironment;
namespace platform {
class LayerShell;
}
class QWidget;

class OverlayLayer : public QObject {
public:
    // Where Qt will run natively on a compositor that offers the layer shell, sets the
    // switches its Wayland platform reads as it starts. Call before the application object
    // is made, with the arguments it will be given.
    static void PrepareProcess(const SessionEnvironment& env, const std::vector<std::string>& qtArguments);
    // Null where the cloud cannot be an overlay; call before `cloud` is first shown. The
    // layer lives as long as the returned object, which `cloud` must outlive.
    static std::unique_ptr<OverlayLayer> Start(QWidget* cloud);
    ~OverlayLayer() override;

protected:
    // The tooltips and menus of the cloud, as they are about to be shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OverlayLayer(std::unique_ptr<platform::LayerShell> shell, QWidget* cloud);
    bool Adopt(QWidget* window, bool keyboardOnClick);

    std::unique_ptr<platform::LayerShell> m_shell;
    QWidget* m_cloud;
};
