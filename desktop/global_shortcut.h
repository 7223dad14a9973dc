// SPDX-License-Identifier: MIT
// A key combination that works whichever program has the keyboard: on X11 a grab of the
// combination on the root windows (platform/x11.h), on Qt's own connection. A Wayland
// session lets no client do this (Debian 12's portal has no global shortcuts): there the
// desktop's own keyboard settings bind a command instead, and nothing is grabbed. One
// combination at a time, for the quick add.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

namespace platform {
class KeyGrab;
}

// The X key symbol and modifier mask of a combination.
struct XKeyCombination {
    uint32_t keysym = 0;
    uint16_t modifiers = 0;

    bool operator==(const XKeyCombination&) const = default;
};
// The first combination of `keys`; nothing for an empty sequence, a key X has no symbol
// for here, or a combination without Ctrl, Alt or Super, which would take a key from
// everyday typing.
std::optional<XKeyCombination> XCombinationOf(const QKeySequence& keys);

class GlobalShortcut : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class State {
        Off,               // no combination chosen
        Held,              // its presses come here
        Taken,             // another program holds it
        Unusable,          // no such key here, or one without Ctrl, Alt or Super
        NotOnThisDesktop,  // a Wayland session, or no X server: bound in the desktop's settings
    };

    explicit GlobalShortcut(QObject* parent = nullptr);
    ~GlobalShortcut() override;

    // The one made by the running helper; null when there is none.
    static GlobalShortcut* Running();

    // Holds `keys` in place of the combination held before (an empty one lets it go).
    State Hold(const QKeySequence& keys);
    State Current() const { return m_state; }
    QKeySequence Keys() const { return m_keys; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed();
    // Hold was called: the combination or its state may be another now.
    void changed();

private:
    State Become(State state);

    std::unique_ptr<platform::KeyGrab> m_grab;
    QKeySequence m_keys;
    State m_state = State::Off;
};
