#include "WindowsMain.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "base/Paths.h"
#include "files/RegisterHome.h"
#include "platform/Console.h"
#include "ui/program/Program.h"
#include "ui/program/Usage.h"
#include "winview/Dpi.h"
#include "winview/NativeProgram.h"
#include "winview/SingleInstance.h"
#include "winview/WinServices.h"

namespace vadem::app {
namespace {

using ui::kUsage;

// Answers --help and --version before any window. Returns the exit status, or -1 when
// the program is to start.
int answerOptions(const std::vector<std::wstring>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == L"--help" || args[i] == L"-h" || args[i] == L"/?") {
            console::reachParentConsole();
            console::writeOut(kUsage);
            return 0;
        }
        if (args[i] == L"--version") {
            console::reachParentConsole();
            console::writeOut("vadem " VADEM_VERSION "\n");
            return 0;
        }
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with(L"-")) {
            console::reachParentConsole();
            console::writeError("vadem: unknown option " + pathToUtf8(args[i]) + "\n" + kUsage);
            return 2;
        }
    }
    return -1;
}

}  // namespace

std::vector<std::wstring> commandLineArguments() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv, argv + argc);
    LocalFree(argv);
    return args;
}

int runWindowsProgram(const std::vector<std::wstring>& args,
                      const std::function<void(winview::NativeWindow&)>& beforeShow) {
    if (int status = answerOptions(args); status >= 0) return status;
    // Sharp on every monitor even where the manifest is not read (a renamed copy).
    winview::becomeDpiAware();
    // A second start shows the running program rather than a second window on top of it.
    winview::SingleInstance instance;
    if (!instance.first() && winview::SingleInstance::raiseRunning()) return 0;

    // The register is read on a thread of its own while the windows are made.
    const files::RegisterPlaces places = files::registerPlaces();
    const files::RegisterChoice choice = files::chooseRegister(places);
    ui::RegisterReading reading(choice.dir);
    winview::WinServices services;
    ui::Program program(services);
    if (choice.firstStart)
        program.setFirstStart(choice.dir, files::importCommand(places, choice.dir), places.sample);
    winview::NativeProgram windows(program, services);
    // A register that cannot be read is reported by a message box, and on standard error
    // for whoever started the program from a console.
    services.setEchoMessages(true);
    const bool started = program.start(reading).ok();
    services.setEchoMessages(false);
    if (!started) return 1;
    services.flushWindows();
    winview::SingleInstance::markMain(windows.mainWindow().hwnd());
    if (beforeShow) beforeShow(windows.mainWindow());
    windows.mainWindow().show();  // drawn before it returns
    // The searches' index once the window is drawn: the user sees the window without
    // waiting for it, and a key typed meanwhile waits in the queue.
    program.mainWindow().prepareSearches();
    // The first start's user chose to bring their register in: the file is asked for once
    // the window shows.
    if (program.takeOpenFileAtStart())
        winview::NativeProgram::after(std::chrono::milliseconds(0),
                                      [&program] { program.openRegisterFile(); });
    return winview::NativeProgram::run();
}

}  // namespace vadem::app
