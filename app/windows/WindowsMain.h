#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vadem::winview {
class NativeWindow;
}

namespace vadem::app {

// The Windows program: answers --help and --version, reads the register from "data" in
// the working folder, else beside vadem.exe, else from the installed home (the first start
// there offers the sample; files/RegisterHome.h), says it with a message box and status 1
// when it cannot, shows the main window
// and runs until it is closed. `beforeShow` sees the main window before it shows (the
// start-up benchmark hooks its first paint).
// `args` are the program's arguments, its name first (commandLineArguments()).
int runWindowsProgram(const std::vector<std::wstring>& args,
                      const std::function<void(winview::NativeWindow&)>& beforeShow = {});

// The arguments of the UTF-16 command line.
std::vector<std::wstring> commandLineArguments();

}  // namespace vadem::app
