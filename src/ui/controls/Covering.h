#pragma once

#include <unordered_set>

#include "ui/controls/Window.h"

namespace vadem::ui {

// The controls of `window` nothing of which shows as the model now is: an earlier opaque
// panel beside one (among siblings an earlier control covers later ones) covers it whole,
// or its parent is so covered. The Win32 view makes their windows after the window's first
// paint (at start the intro panel covers most of the main window).
std::unordered_set<const Control*> coveredControls(const Window& window);

}  // namespace vadem::ui
