/*
 * Translates Qt key events into what the program needs: the text a key types in the program's
 * layout, the window model's key, and two X-only facts, the layout-switch keys and the keyboard
 * group. Both layoutText and windowKey find the character through the platform keyboard tables by
 * the native scan code. Where that code is 0, they fall back to a keycode taken from an ASCII Qt
 * key. The X-only parts first check the platform name, because native modifiers and keysyms have X
 * meanings only under xcb.
 */
#include "view/KeyInput.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/KeyboardLayouts.h"
#include "platform/Services.h"

namespace vadem::view {
namespace {

// The X server's Lock bit in the native modifier state.
constexpr quint32 kX11LockMask = 0x2;

bool isKeypad(const QKeyEvent& event) {
    return event.modifiers() & Qt::KeypadModifier;
}

bool isXcb() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

std::optional<QString> layoutText(const QKeyEvent& event, std::string_view layoutId) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (isKeypad(event)) return std::nullopt;

    // A scan code of 0 means the platform reported none.
    int keycode = static_cast<int>(event.nativeScanCode());
    if (keycode == 0) {
        const int key = event.key();
        // Only a Qt key below 0x80 is mapped to a US keycode; any other key without a scan code
        // types nothing here.
        if (key <= 0 || key >= 0x80) return std::nullopt;
        keycode = platform::keyboard::usKeycodeFor(static_cast<char32_t>(key));
    }
    const bool shift = mods & Qt::ShiftModifier;
    // Caps Lock counts only under xcb, where the native state holds the X modifier bits; elsewhere
    // it is taken as off.
    const bool capsLock = isXcb() && (event.nativeModifiers() & kX11LockMask);
    std::string_view text = platform::keyboard::keyText(layoutId, keycode, shift, capsLock);
    // An empty result means the layout types nothing for this key, so the caller passes the key on
    // to the widget.
    if (text.empty()) return std::nullopt;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The modifier flags are set before the switch, so every named key and every character key carries
// Shift, Ctrl and Alt as pressed.
std::optional<ui::KeyPress> windowKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    ui::KeyPress k;
    k.shift = mods & Qt::ShiftModifier;
    k.ctrl = mods & Qt::ControlModifier;
    k.alt = mods & Qt::AltModifier;
    switch (event.key()) {
        case Qt::Key_Tab:
            k.key = ui::Key::Tab;
            return k;
        case Qt::Key_Backtab:
            k.key = ui::Key::Tab;
            // Qt reports Shift+Tab as Backtab, so it becomes Tab with shift set in any case.
            k.shift = true;
            return k;
        case Qt::Key_Up:
            k.key = ui::Key::Up;
            return k;
        case Qt::Key_Down:
            k.key = ui::Key::Down;
            return k;
        case Qt::Key_PageUp:
            k.key = ui::Key::PageUp;
            return k;
        case Qt::Key_PageDown:
            k.key = ui::Key::PageDown;
            return k;
        case Qt::Key_Home:
            k.key = ui::Key::Home;
            return k;
        case Qt::Key_End:
            k.key = ui::Key::End;
            return k;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            k.key = ui::Key::Enter;
            return k;
        case Qt::Key_Space:
            k.key = ui::Key::Space;
            return k;
        case Qt::Key_Escape:
            k.key = ui::Key::Esc;
            return k;
        case Qt::Key_F3:
            k.key = ui::Key::F3;
            return k;
        case Qt::Key_Shift:
            k.key = ui::Key::Shift;
            return k;
        case Qt::Key_Control:
            k.key = ui::Key::Ctrl;
            return k;
        case Qt::Key_Alt:
            k.key = ui::Key::Alt;
            return k;
        default:
            break;
    }
    if (isKeypad(event)) return std::nullopt;
    // Character keys are looked up in the English layout without shift: Shift+A gives "a" with
    // k.shift set.
    std::string_view text = platform::keyboard::keyText(
        platform::kEnglishLayout, static_cast<int>(event.nativeScanCode()), false);
    // This fallback covers events whose scan code gives no text, such as a code of 0.
    if (text.empty() && event.key() > 0 && event.key() < 0x80) {
        const int key = event.key();
        text = platform::keyboard::keyText(
            platform::kEnglishLayout, platform::keyboard::usKeycodeFor(static_cast<char32_t>(key)),
            false);
    }
    // A key typing a space is not a Character key; Space has its own name above.
    if (text.empty() || text == " ") return std::nullopt;
    k.key = ui::Key::Character;
    k.character = std::string(text);
    return k;
}

bool isDesktopLayoutSwitch(const QKeyEvent& event) {
    // Off X there are no X keysyms to compare, so nothing counts as the desktop's switch.
    if (!isXcb()) return false;
    // ISO_Next_Group, ISO_Prev_Group, ISO_First_Group, ISO_Last_Group and their locks.
    const quint32 sym = event.nativeVirtualKey();
    return sym >= 0xfe06 && sym <= 0xfe0f;
}

int keyboardGroup(const QKeyEvent& event) {
    // Off X the group is unknown. On X a state of 0x4000 gives (0x4000 >> 13) & 0x3 = 2, and the
    // mask keeps the result within 0 to 3.
    if (!isXcb()) return -1;
    // The group travels in bits 13 and 14 of the event's state.
    return static_cast<int>((event.nativeModifiers() >> 13) & 0x3);
}

}  // namespace vadem::view
