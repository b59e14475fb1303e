#include "view/KeyInput.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/KeyboardLayouts.h"

namespace vadem::view {
namespace {

// The X server's Lock bit in the native modifier state.
constexpr quint32 kX11LockMask = 0x2;

bool isKeypad(const QKeyEvent& event) {
    return event.modifiers() & Qt::KeypadModifier;
}

}  // namespace

std::optional<QString> layoutText(const QKeyEvent& event, std::string_view layoutId) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    if (isKeypad(event)) return std::nullopt;

    int keycode = static_cast<int>(event.nativeScanCode());
    if (keycode == 0) {
        const int key = event.key();
        if (key <= 0 || key >= 0x80) return std::nullopt;
        keycode = platform::keyboard::usKeycodeFor(static_cast<char32_t>(key));
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool capsLock = QGuiApplication::platformName() == QLatin1String("xcb") &&
                          (event.nativeModifiers() & kX11LockMask);
    std::string_view text = platform::keyboard::keyText(layoutId, keycode, shift, capsLock);
    if (text.empty()) return std::nullopt;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vadem::view
