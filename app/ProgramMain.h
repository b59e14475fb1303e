#pragma once

#include <functional>

class QWidget;

namespace vadem::app {

// The whole program: QApplication, the register in data/ of the working directory, the
// main window (and the campaign window when it is opened). Returns the exit status.
// `onMainWindowShown`, when given, receives the main window once it is shown (the
// start-up measurement hooks its first paint there).
int runProgram(int argc, char** argv, const std::function<void(QWidget&)>& onMainWindowShown = {});

}  // namespace vadem::app
