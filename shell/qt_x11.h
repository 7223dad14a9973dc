// The X server behind Qt, on Qt's own connection: nothing where Qt does not run on
// X11 (Wayland, offscreen).
#pragma once

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>

#include "platform/x11.h"

class QWidget;

// The X screen of `window` (its native window is made when missing).
std::optional<platform::XScreen> QtXScreenOf(QWidget* window);

class QObject;

// Calls `onChange` on the user-interface thread, from the event loop and while
// `context` lives, whenever a compositing manager starts or stops on `screen`.
class CompositorFollower : public QAbstractNativeEventFilter {
public:
    CompositorFollower(const platform::XScreen& screen, QObject* context, std::function<void()> onChange);
    ~CompositorFollower() override;
    CompositorFollower(const CompositorFollower&) = delete;
    CompositorFollower& operator=(const CompositorFollower&) = delete;

    bool IsFollowing() const { return m_watch.IsWatching(); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    platform::CompositorWatch m_watch;
    QObject* m_context;
    std::function<void()> m_onChange;
};
