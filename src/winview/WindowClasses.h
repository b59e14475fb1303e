#pragma once

namespace vadem::winview {

// The program's own window classes: a top-level window, and a panel that holds controls
// and sends their notifications on to the window.
inline constexpr wchar_t kWindowClass[] = L"VademWindow";
inline constexpr wchar_t kPanelClass[] = L"VademPanel";

// Registers both classes once (and the common controls the windows use).
void registerWindowClasses();

}  // namespace vadem::winview
