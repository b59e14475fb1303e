/*
 * Tests the script runner: parseLine, which turns one script line into a Command, no command, or
 * an error, and ScriptRunner::run, which reads a whole script against a data folder and returns an
 * exit status. The parse test walks a table of accepted and rejected lines and checks every
 * Command field of the accepted ones. The run tests build temporary folders, one without register
 * files and one with empty ones, and check what is written to the out and err streams and the
 * status returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptRunner.h"
#include "base/Paths.h"

namespace vadem::script {
namespace {

// Rows with ok false carry only the line; their other fields are never read.
TEST(ScriptRunnerTest, ParsesEveryCommandForm) {
    struct Case {
        const char* line;
        bool ok;
        Command::Verb verb;
        const char* target;
        const char* prop;
        const char* text;
        int number;
    };
    using V = Command::Verb;
    const Case cases[] = {
        {"type Text1 \"am\"", true, V::Type, "Text1", "", "am", 0},
        {"  paste FormScriptAsks.Text1 \"a\\u0628\\r\\n\"  ", true, V::Paste,
         "FormScriptAsks.Text1", "", "a\xd8\xa8\r\n", 0},
        {"backspace Text1 3", true, V::Backspace, "Text1", "", "", 3},
        {"select List1 0", true, V::Select, "List1", "", "", 0},
        {"click CMDBadil(3)", true, V::Click, "CMDBadil(3)", "", "", 0},
        {"mousemove FormVadem717", true, V::MouseMove, "FormVadem717", "", "", 0},
        {"key Esc", true, V::Key, "", "", "", 0},
        {"key Ctrl+Shift", true, V::Key, "", "", "", 0},
        {"print FormScriptAsks.Text1.text", true, V::Print, "FormScriptAsks.Text1", "text", "", 0},
        {"print focus", true, V::Print, "focus", "", "", 0},
        {"pick List2 \"ZENECA-UK\"", true, V::Pick, "List2", "", "ZENECA-UK", 0},
        {"type Text1 am", false, V::Type, "", "", "", 0},
        {"type Text1 \"a\" \"b\"", false, V::Type, "", "", "", 0},
        {"backspace Text1 -1", false, V::Backspace, "", "", "", 0},
        {"backspace Text1 2x", false, V::Backspace, "", "", "", 0},
        {"key Hyper", false, V::Key, "", "", "", 0},
        {"key Tab+Shift", false, V::Key, "", "", "", 0},
        {"key Alt+Alt", false, V::Key, "", "", "", 0},
        {"key", false, V::Key, "", "", "", 0},
        {"print Text1", false, V::Print, "", "", "", 0},
        {"print Text1.", false, V::Print, "", "", "", 0},
        {"click", false, V::Click, "", "", "", 0},
        {"click Text1 extra", false, V::Click, "", "", "", 0},
        {"jump Text1", false, V::Click, "", "", "", 0},
        {"type Text1 \"\\ud800\"", false, V::Type, "", "", "", 0},
    };
    for (const auto& c : cases) {
        auto parsed = parseLine(c.line);
        // ASSERT stops at the first mismatch, so error() is read only on a failed parse.
        ASSERT_EQ(parsed.ok(), c.ok) << c.line << ": " << (parsed ? "" : parsed.error().message);
        if (!c.ok) {
            EXPECT_FALSE(parsed.error().message.empty()) << c.line;
            continue;
        }
        // A successful parse may still hold no command, so the optional is checked before it is
        // dereferenced.
        ASSERT_TRUE(parsed->has_value()) << c.line;
        const Command& cmd = **parsed;
        EXPECT_EQ(cmd.verb, c.verb) << c.line;
        EXPECT_EQ(cmd.target, c.target) << c.line;
        EXPECT_EQ(cmd.prop, c.prop) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.number, c.number) << c.line;
    }
    // A comment after leading blanks and a lone carriage return both parse without error and yield
    // no command.
    for (const char* skipped : {"   # a comment", "\r"}) {
        auto parsed = parseLine(skipped);
        ASSERT_TRUE(parsed.ok()) << skipped;
        EXPECT_FALSE(parsed->has_value()) << skipped;
    }
}

TEST(ScriptRunnerTest, MissingRegisterShowsTheMessageAndExitsWithOne) {
    // Only the folder is created, not its data subfolder, so every register file is missing.
    auto dir = std::filesystem::temp_directory_path() / "vadem-runner-no-data";
    std::filesystem::create_directories(dir);
    std::ostringstream out, err;
    ScriptRunner runner(out, err);
    std::istringstream script("print List1.count\n");
    EXPECT_EQ(runner.run(script, dir / "data"), 1);
    const std::string text = out.str();
    // rfind from position 0 returning 0 means the output begins with the message box text.
    EXPECT_EQ(text.rfind("msgbox = \"", 0), 0u) << text;
    // Paths inside a JSON string: Windows' backslashes doubled.
    auto inJson = [](const std::filesystem::path& p) {
        std::string json;
        for (char c : pathToUtf8(p))
            json += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return json;
    };
    for (const char* file :
         {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
        EXPECT_NE(text.find(inJson(std::filesystem::path("data") / file) + ": missing"),
                  std::string::npos)
            << file;
    }
    // The folder as the message names it.
    EXPECT_NE(text.find(inJson(dir / "data")), std::string::npos) << text;
    // The script's print never runs once the register fails to load.
    EXPECT_EQ(text.find("List1.count"), std::string::npos);
}

TEST(ScriptRunnerTest, ErrorsNameTheLine) {
    std::ostringstream out, err;
    ScriptRunner runner(out, err);
    std::istringstream script("\n# comment\nclick Text99\n");
    auto dir = std::filesystem::temp_directory_path() / "vadem-runner-empty-data";
    std::filesystem::create_directories(dir / "data");
    for (const char* file :
         {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
        // Empty files are enough for none of them to be missing, so the script gets to run.
        std::ofstream(dir / "data" / file).flush();
    }
    // A script error gives status 2 and writes its message to err, prefixed by its line number.
    EXPECT_EQ(runner.run(script, dir / "data"), 2);
    EXPECT_EQ(err.str(), "line 3: unknown control 'Text99'\n");
}

}  // namespace
}  // namespace vadem::script
