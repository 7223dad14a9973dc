// SPDX-License-Identifier: MIT
#include "desktop/global_shortcut.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "env/session_platform.h"
#include "platform/x11.h"

namespace {
GlobalShortcut* g_running = nullptr;

// X key symbols of the keys that are not Latin-1 characters.
std::optional<uint32_t> SpecialKeysym(int key) {
    static const struct {
        int key;
        uint32_t keysym;
    } kKeys[] = {
        {Qt::Key_Space, 0x0020},    {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},  {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backspace, 0xff08}, {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff}, {Qt::Key_Home, 0xff50},
        {Qt::Key_End, 0xff57},      {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},       {Qt::Key_Right, 0xff53},  {Qt::Key_Down, 0xff54},   {Qt::Key_Pause, 0xff13},
        {Qt::Key_Print, 0xff61},
    };
    for (const auto& k : kKeys) {
        if (k.key == key) return k.keysym;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + static_cast<uint32_t>(key - Qt::Key_F1);
    return std::nullopt;
}
}  // namespace

std::optional<XKeyCombination> XCombinationOf(const QKeySequence& keys) {
    if (keys.isEmpty()) return std::nullopt;
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return std::nullopt;
    XKeyCombination x;
    const int key = combination.key();
    if (const std::optional<uint32_t> special = SpecialKeysym(key)) {
        x.keysym = *special;
    } else if (key > 0x20 && key < 0x7f) {
        // Latin-1 keys are their own symbols, letters in lower case.
        x.keysym = static_cast<uint32_t>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
    } else {
        return std::nullopt;
    }
    if (mods & Qt::ShiftModifier) x.modifiers |= XCB_MOD_MASK_SHIFT;
    if (mods & Qt::ControlModifier) x.modifiers |= XCB_MOD_MASK_CONTROL;
    if (mods & Qt::AltModifier) x.modifiers |= XCB_MOD_MASK_1;
    if (mods & Qt::MetaModifier) x.modifiers |= XCB_MOD_MASK_4;
    return x;
}

GlobalShortcut::GlobalShortcut(QObject* parent) : QObject(parent) {
    g_running = this;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalShortcut::~GlobalShortcut() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    if (g_running == this) g_running = nullptr;
}

GlobalShortcut* GlobalShortcut::Running() { return g_running; }

GlobalShortcut::State GlobalShortcut::Hold(const QKeySequence& keys) {
    m_grab.reset();
    m_keys = keys;
    if (keys.isEmpty()) return Become(State::Off);
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On XWayland the grab would see keys only while one of its own windows has the keyboard.
    if (x11 == nullptr || IsWaylandSession(SessionEnvironment::FromProcess())) return Become(State::NotOnThisDesktop);
    const std::optional<XKeyCombination> combination = XCombinationOf(keys);
    if (!combination) return Become(State::Unusable);
    m_grab = std::make_unique<platform::KeyGrab>(x11->connection(), combination->keysym, combination->modifiers);
    switch (m_grab->Outcome()) {
    case platform::KeyGrab::Result::Held: return Become(State::Held);
    case platform::KeyGrab::Result::Taken: m_grab.reset(); return Become(State::Taken);
    case platform::KeyGrab::Result::NoSuchKey: break;
    }
    m_grab.reset();
    return Become(State::Unusable);
}

GlobalShortcut::State GlobalShortcut::Become(State state) {
    m_state = state;
    emit changed();
    return state;
}

bool GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_grab || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (!m_grab->IsOwnKeyEvent(event)) return false;
    if (m_grab->IsPress(event)) emit pressed();
    // Sent to the root window, where no window of Qt's would take it.
    return true;
}
