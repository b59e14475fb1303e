#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "platform/RecordingServices.h"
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
        KeyEsc,
        Close,
        Print,
    };
    Verb verb{};
    std::string target;  // control or window name; for print, what is printed
    std::string prop;    // print only: the property, or empty for focus/layout/clipboard
    std::string text;    // type, paste, pick
    int number = 0;      // backspace, select
};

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
    Result<ui::Control*> resolve(const std::string& name);
    Result<void> print(const Command& c);

    std::ostream& out_;
    std::ostream& err_;
    platform::RecordingServices services_;
    ui::Program program_;
};

}  // namespace vadem::script
