#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ui/program/Program.h"
#include "winview/NativeWindow.h"
#include "winview/WinServices.h"

namespace vadem::winview {

// The program's windows on screen: the main window, and the campaign window for as long
// as it is open (closing it unloads its model; opening it again makes both anew).
class NativeProgram final {
public:
    // The program must have started; both must outlive this.
    NativeProgram(ui::Program& program, WinServices& services);
    NativeProgram(const NativeProgram&) = delete;
    NativeProgram& operator=(const NativeProgram&) = delete;
    ~NativeProgram();

    NativeWindow& mainWindow() { return *main_; }
    // Null while the campaign window is not open.
    NativeWindow* campaignWindow() { return campaign_.get(); }
    // Null while no step of the update (its columns, its preview) is open.
    NativeWindow* updateWindow() { return update_.get(); }
    // Null while no refusal window is open.
    NativeWindow* refusalWindow() { return refusal_.get(); }

    // The main window's system menu: update the register, undo the last update.
    static constexpr UINT kUpdateCommand = 0x0010;
    static constexpr UINT kUndoCommand = 0x0020;

    // Handles the windows' messages until the main window is closed; returns the status.
    static int run();
    // Runs `run` once from the message loop after `wait` (one at a time: a later call
    // replaces an earlier one not yet run).
    static void after(std::chrono::milliseconds wait, std::function<void()> run);

private:
    ui::Program& program_;
    std::unique_ptr<NativeWindow> main_;
    std::unique_ptr<NativeWindow> campaign_;
    std::unique_ptr<NativeWindow> update_;
    std::unique_ptr<NativeWindow> refusal_;  // a file's long refusal, while it is shown
    // Closed windows, hidden: they go once no message of their own can be running.
    std::vector<std::unique_ptr<NativeWindow>> retired_;
};

}  // namespace vadem::winview
