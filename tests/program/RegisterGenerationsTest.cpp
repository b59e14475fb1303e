// The register and the one an update replaced, from the program: the first register written
// into an empty home; undo and redo, each said as what it is; a kept register that is not a
// whole one never put live; an update refused when the register changed since its preview;
// an import by the data tool kept as the program keeps its own; where each register came
// from; a register copied in by hand read only once it has settled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "data/DataTool.h"
#include "data/RegisterCsv.h"
#include "files/Generations.h"
#include "platform/RecordingServices.h"
#include "support/Scratch.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;
using Answer = platform::Services::Answer;

const fs::path kSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";
constexpr const char* kCommand = "vadem-data import --clean --cut register.csv home";

class RegisterGenerations : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(loadDrugTable(kSample, sample).ok());
    }

    // An edition of the sample in CSV: the prices of `rows` raised by 1.25.
    fs::path edition(const std::string& name, std::initializer_list<int> rows) {
        DrugTable t = sample;
        for (int r : rows) {
            const double price = std::atof(std::string(t.cell(Column::PX, r)).c_str());
            t.setCell(Column::PX, r, std::to_string(price + 1.25));
        }
        const fs::path csv = scratch / name;
        std::ofstream(csv, std::ios::binary) << data::registerCsv(t);
        return csv;
    }
    // A few products of the user's own, in CSV; `raise` added to the first one's price.
    fs::path own(const std::string& name, int raise = 0) {
        DrugTable t;
        for (int r = 1; r <= 3; ++r) {
            for (Column c : kAllColumns)
                t.setCell(c, r, "OWN" + std::to_string(r));
            t.setCell(Column::PX, r, std::to_string(10 * r + (r == 1 ? raise : 0)) + ".00");
        }
        const fs::path csv = scratch / name;
        std::ofstream(csv, std::ios::binary) << data::registerCsv(t);
        return csv;
    }
    fs::path home() { return scratch / "home" / "data"; }
    void copySample() {
        fs::create_directories(home().parent_path());
        fs::copy(kSample, home());
    }
    // Files written a while ago: settled, as after an import that ended before the
    // window was activated.
    static void settle(const fs::path& dir) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string status() { return program.mainWindow().LLLStatus->caption(); }
    void update(const fs::path& file) {
        program.takeRegisterFile(file);
        ASSERT_NE(program.updateWindow(), nullptr)
            << (services.messages.empty() ? "" : services.messages.back());
        program.confirmUpdate();
    }
    std::vector<int> movedRows() {
        std::vector<int> rows;
        for (const ui::PriceMove& m : program.priceMoves())
            rows.push_back(m.row);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    DrugTable sample;
    platform::RecordingServices services;
    ui::Program program{services};
};

// The first start's two ways to the first register end the same: written into the empty
// home (as the installers leave it: the folder there, or not yet), shown unmarked, with
// nothing kept beside it; the preview said whose products the "removed" are.
TEST_F(RegisterGenerations, TheFirstRegisterIsWrittenIntoAnEmptyHome) {
    for (const bool homeMade : {false, true}) {
        for (const Answer way : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string(homeMade ? "folder made, " : "no folder, ") +
                         (way == Answer::Yes ? "file chosen at once" : "sample first"));
            // The installers make the home's parent; the folder itself may be there or not.
            fs::remove_all(scratch / "home");
            fs::create_directories(scratch / "home");
            if (homeMade) fs::create_directories(home());
            platform::RecordingServices s;
            s.answer3 = way;
            ui::Program p(s);
            p.setFirstStart(home(), kCommand, kSample);
            ASSERT_TRUE(p.start(home()).ok());
            EXPECT_EQ(p.takeOpenFileAtStart(), way == Answer::Yes);
            s.chosenFile = own("own.csv").string();
            p.openRegisterFile();
            ASSERT_NE(p.updateWindow(), nullptr) << s.messages.back();
            const std::string notes = p.updateWindow()->LblReadAs->caption();
            EXPECT_EQ(notes.find("sample's invented products") != std::string::npos,
                      way == Answer::No)
                << notes;
            p.confirmUpdate();
            for (const std::string& m : s.messages)
                EXPECT_EQ(m.find("not changed"), std::string::npos) << m;
            EXPECT_FALSE(p.showingSample());
            EXPECT_EQ(p.table().cell(Column::TX, 2), "OWN2");
            DrugTable written;
            ASSERT_TRUE(loadDrugTable(home(), written).ok());
            EXPECT_EQ(written.cell(Column::TX, 3), "OWN3");
            EXPECT_FALSE(fs::exists(files::previousOf(home()))) << "nothing to keep";
            EXPECT_TRUE(p.priceMoves().empty());
        }
    }
}

// While the first start shows the sample, a register brought into the home from outside
// (the data tool at a prompt) is taken once it is whole and settled there.
TEST_F(RegisterGenerations, ARegisterBroughtInFromOutsideReplacesTheSampleShown) {
    services.answer3 = Answer::No;
    fs::create_directories(scratch / "home");
    program.setFirstStart(home(), kCommand, kSample);
    ASSERT_TRUE(program.start(home()).ok());
    ASSERT_TRUE(program.showingSample());
    std::ostringstream out, err;
    ASSERT_EQ(data::runDataTool({"import", own("own.csv").string(), home().string()}, out, err), 0)
        << err.str();
    settle(home());
    program.checkRegister();
    EXPECT_FALSE(program.showingSample());
    EXPECT_EQ(program.table().cell(Column::TX, 1), "OWN1");
    EXPECT_EQ(program.registerFolder(), home());
}

// Undo puts the kept register back and keeps the undone one, so undoing again redoes; each
// is said as what it is, and Ctrl+P and the old price say what their figures compare.
TEST_F(RegisterGenerations, UndoAndRedoSayWhatTheyDid) {
    copySample();
    ASSERT_TRUE(program.start(home()).ok());
    update(edition("a.csv", {20, 30}));
    EXPECT_EQ(movedRows(), (std::vector<int>{20, 30}));

    services.answerYes = true;
    program.undoLastUpdate();
    EXPECT_EQ(program.table().cell(Column::PX, 20), sample.cell(Column::PX, 20));
    EXPECT_NE(status().find("The last update was undone"), std::string::npos) << status();
    program.mainWindow().listChangedPrices();
    EXPECT_NE(status().find("Prices changed by undoing the last update"), std::string::npos)
        << status();
    EXPECT_EQ(movedRows(), (std::vector<int>{20, 30}));

    program.undoLastUpdate();  // again: the update is made again
    EXPECT_NE(program.table().cell(Column::PX, 20), sample.cell(Column::PX, 20));
    EXPECT_NE(status().find("was made again"), std::string::npos) << status();
    program.mainWindow().listChangedPrices();
    EXPECT_NE(status().find("Prices changed in the last update"), std::string::npos) << status();
}

// A kept register that is not a whole one (cut, emptied, overwritten) is never put live, and
// a kept folder that cannot take the register undone (a file of the user's in it) stops the
// undo before anything moves: neither register is lost, and the user is told.
TEST_F(RegisterGenerations, AnUndoThatCannotKeepBothChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& kept)> spoil;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"TX cut", [](const fs::path& k) { fs::resize_file(k / "TX", 128 * 3 + 50); }, "damaged"},
        {"PX empty", [](const fs::path& k) { fs::resize_file(k / "PX", 0); }, "PX is empty"},
        {"random bytes",
         [](const fs::path& k) {
             std::ofstream(k / "GX", std::ios::binary) << std::string(700, '\xfe');
         },
         "damaged"},
        {"all empty",
         [](const fs::path& k) {
             for (const auto& e : fs::directory_iterator(k))
                 fs::resize_file(e.path(), 0);
         },
         "damaged"},
        {"desktop.ini",
         [](const fs::path& k) { std::ofstream(k / "desktop.ini") << "[.ShellClassInfo]"; },
         "desktop.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch / "home");
        copySample();
        platform::RecordingServices s;
        ui::Program p(s);
        ASSERT_TRUE(p.start(home()).ok());
        p.takeRegisterFile(own("own.csv"));
        ASSERT_NE(p.updateWindow(), nullptr);
        p.confirmUpdate();
        ASSERT_EQ(p.table().cell(Column::TX, 1), "OWN1");
        c.spoil(files::previousOf(home()));
        s.answerYes = true;
        s.messages.clear();
        p.undoLastUpdate();
        ASSERT_EQ(s.messages.size(), 2u);  // the question, then why nothing changed
        EXPECT_NE(s.messages[1].find("not changed"), std::string::npos) << s.messages[1];
        EXPECT_NE(s.messages[1].find(c.said), std::string::npos) << s.messages[1];
        EXPECT_EQ(p.table().cell(Column::TX, 1), "OWN1");
        DrugTable live;
        ASSERT_TRUE(loadDrugTable(home(), live).ok());
        EXPECT_EQ(live.cell(Column::TX, 1), "OWN1");
        EXPECT_EQ(p.mainWindow().LLLStatus->caption().find("undone"), std::string::npos);
    }
}

// The preview compared the file with the register shown; when another import replaced that
// register before Enter, the update is refused rather than written with figures that no
// longer hold. The import kept what it replaced, as the program does: the prices it moved
// and its undo follow it.
TEST_F(RegisterGenerations, AnImportBetweenPreviewAndEnterIsNotWrittenOver) {
    copySample();
    ASSERT_TRUE(program.start(home()).ok());
    update(edition("a.csv", {20, 30}));

    program.takeRegisterFile(edition("b.csv", {20, 40}));
    ASSERT_NE(program.updateWindow(), nullptr);
    std::ostringstream out, err;
    ASSERT_EQ(
        data::runDataTool({"import", edition("c.csv", {10}).string(), home().string()}, out, err),
        0)
        << err.str();
    program.confirmUpdate();
    EXPECT_NE(services.messages.back().find("replaced since the preview"), std::string::npos)
        << services.messages.back();
    DrugTable live;
    ASSERT_TRUE(loadDrugTable(home(), live).ok());
    EXPECT_EQ(live.cell(Column::PX, 40), sample.cell(Column::PX, 40)) << "b was not written";

    settle(home());
    program.checkRegister();
    // c against the a it replaced and kept: 20 and 30 back down, 10 up.
    EXPECT_EQ(movedRows(), (std::vector<int>{10, 20, 30}));
    services.answerYes = true;
    program.undoLastUpdate();
    EXPECT_EQ(program.table().cell(Column::PX, 20),
              std::to_string(std::atof(std::string(sample.cell(Column::PX, 20)).c_str()) + 1.25));
}

// Where the register came from is kept with it, through updates and undos, and told: Ctrl+I
// and `vadem-data check`; a file older than the one in use is said before Enter.
TEST_F(RegisterGenerations, WhereTheRegisterCameFromIsKeptAndTold) {
    copySample();
    ASSERT_TRUE(program.start(home()).ok());
    update(own("list-02Mar2026.csv"));
    program.mainWindow().aboutRegister();
    EXPECT_NE(status().find("list-02Mar2026.csv (2026-03-02), 3 products, brought in "),
              std::string::npos)
        << status();
    {
        // The next start says it in the status line.
        platform::RecordingServices s;
        ui::Program p(s);
        ASSERT_TRUE(p.start(home()).ok());
        EXPECT_NE(p.mainWindow().LLLStatus->caption().find("Register: list-02Mar2026.csv"),
                  std::string::npos)
            << p.mainWindow().LLLStatus->caption();
    }
    std::ostringstream out, err;
    data::runDataTool({"check", home().string()}, out, err);
    EXPECT_NE(out.str().find("Register: list-02Mar2026.csv"), std::string::npos) << out.str();

    program.takeRegisterFile(own("list-07Dec2025.csv", 5));
    ASSERT_NE(program.updateWindow(), nullptr);
    EXPECT_NE(program.updateWindow()->LblReadAs->caption().find("OLDER FILE: dated 2025-12-07"),
              std::string::npos)
        << program.updateWindow()->LblReadAs->caption();
    program.cancelUpdate();

    services.answerYes = true;
    program.undoLastUpdate();
    EXPECT_TRUE(program.showingSample());
    program.undoLastUpdate();
    program.mainWindow().aboutRegister();
    EXPECT_NE(status().find("list-02Mar2026.csv"), std::string::npos) << status();
    EXPECT_NE(status().find("brought back by a redo"), std::string::npos) << status();
}

// A register copied in by hand, file by file, is not read half way: only once its files
// have stood still; a file lost meanwhile is said.
TEST_F(RegisterGenerations, AHandCopyIsReadOnlyOnceSettled) {
    copySample();
    // Written an hour ago: file times are whole seconds on Windows, and every register's
    // files have one size, so a copy in the same second would not tell.
    settle(home());
    ASSERT_TRUE(program.start(home()).ok());
    std::vector<std::chrono::milliseconds> asked;
    program.checkAgainAfter = [&](std::chrono::milliseconds wait) { asked.push_back(wait); };
    std::ostringstream out, err;
    ASSERT_TRUE(fs::exists(own("own.csv")));
    DrugTable other;
    ASSERT_EQ(data::runDataTool({"import", own("own.csv").string(), (scratch / "other").string()},
                                out, err),
              0);
    for (const char* name : {"TX", "GX", "ID"}) {  // three of ten copied so far, just now
        fs::remove(home() / name);
        fs::copy_file(scratch / "other" / name, home() / name);
        fs::last_write_time(home() / name, fs::file_time_type::clock::now());
    }
    program.checkRegister();
    EXPECT_TRUE(program.showingSample()) << "still the sample, not a mix of two registers";
    EXPECT_NE(status().find("is being replaced"), std::string::npos) << status();
    EXPECT_EQ(asked.size(), 1u);

    fs::remove(home() / "PX");
    program.checkRegister();
    EXPECT_NE(status().find("has lost one of its files"), std::string::npos) << status();
    EXPECT_TRUE(program.showingSample());
}

}  // namespace
}  // namespace vadem::testing
