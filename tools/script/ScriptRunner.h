#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "platform/RecordingServices.h"
#include "ui/controls/Keys.h"
#include "ui/program/Program.h"

namespace vadem::script {

// One line of a scenario script.
struct Command {
    enum class Verb {
        Type,
        Backspace,
        Clear,
        Paste,
        Click,
        Focus,
        Pick,
        Select,
        MouseMove,
        MouseDown,
        MouseUp,
        Key,
        Close,
        Print,
        Menu,
        File,          // the next file dialog answers this path
        Drop,          // a file dropped on the main window
        Answer,        // the next questions are answered yes or no
        DeleteWord,    // Ctrl+Backspace ("before") or Ctrl+Delete ("after") in a box
        LayoutSwitch,  // who switches the layout on Alt+Shift: "system" (Windows), "program"
    };
    Verb verb{};
    std::string target;  // control or window name; for print, what is printed
    std::string prop;    // print only: the property, or empty for focus/layout/clipboard
    std::string text;    // type, paste, pick; menu: the entry's label
    int number = 0;      // backspace, select
    ui::KeyPress key;    // key: "Esc", "Tab", "Shift+Tab", "Alt+Shift", "Alt+B", ...
};

// A key as a script writes it: modifiers and a key joined by "+" ("Ctrl+Shift", "F3",
// "Alt+B", "Z"); std::nullopt for a name that is no key.
std::optional<ui::KeyPress> parseKey(std::string_view name);

// Parses one line: a command, std::nullopt for a blank or comment line, or an error that
// says what is wrong.
Result<std::optional<Command>> parseLine(std::string_view line);

// Drives the program's windows, without a screen, from a script; prints what it is asked.
class ScriptRunner final {
public:
    ScriptRunner(std::ostream& out, std::ostream& err);

    // Start-up with `dataDir`, then every line of `script`. Returns the exit status:
    // 0 done, 1 the register could not be loaded, 2 a bad line (named on `err`).
    int run(std::istream& script, const std::filesystem::path& dataDir);

    ui::Program& program() { return program_; }
    platform::RecordingServices& services() { return services_; }

    // Runs one parsed command.
    Result<void> execute(const Command& c);

private:
    Result<void> run(const Command& c);
    // A key pressed in the active window.
    void key(const ui::KeyPress& press);
    Result<ui::Control*> resolve(const std::string& name);
    Result<void> print(const Command& c);
    // The window keys go to: the one the last command acted in.
    ui::Window& activeWindow();

    std::ostream& out_;
    std::ostream& err_;
    platform::RecordingServices services_;
    ui::Program program_;
    ui::Window* active_ = nullptr;  // null: the main window
};

}  // namespace vadem::script
