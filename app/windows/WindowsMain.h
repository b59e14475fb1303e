#pragma once

#include <functional>

namespace vadem::winview {
class NativeWindow;
}

namespace vadem::app {

// The Windows program: answers --help and --version, reads the register from "data" in
// the working folder (a message box and status 1 when it cannot), shows the main window
// and runs until it is closed. `onMainWindowShown` is for the start-up benchmark.
int runWindowsProgram(const std::function<void(winview::NativeWindow&)>& onMainWindowShown = {});

}  // namespace vadem::app
