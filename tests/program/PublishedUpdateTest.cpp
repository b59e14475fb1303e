// A published list taken by the update from the program: its columns confirmed in the
// mapping step, kept for the same header in the form the data tool's --map reads, its
// blemishes mended only when the user agrees; nothing written before the final confirmation.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataTool.h"
#include "files/Files.h"
#include "files/RegisterHome.h"
#include "platform/RecordingServices.h"
#include "ui/program/KeptMappings.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;
using Header = std::vector<std::string>;

const fs::path kSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";
const Header kHeader = {"RegisterNumber", "Trade Name",      "Scientific Name",
                        "Strength",       "StrengthUnit",    "PharmaceuticalForm",
                        "Public price",   "Manufacture Name"};

class PublishedUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vadem-published-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(kSample, dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    static std::string list(const std::string& maker = "ABDI IBRAHIM") {
        return "RegisterNumber,Trade Name,Scientific Name,Strength,StrengthUnit,"
               "PharmaceuticalForm,Public price,Manufacture Name\n"
               "1-101,NORMOSAL,\"SODIUM CHLORIDE,POTASSIUM CHLORIDE\",\"0.9,0.075\",\"%,%\","
               "Solution,12.50,SALINE CO\n"
               "1-102,IBUFEN 400 MG TABLET,IBUPROFEN,400,mg,Tablet,6.00,\"" +
               maker + "\"\n";
    }
    ui::FormMapping& step() {
        EXPECT_NE(program.mappingWindow(), nullptr)
            << (services.messages.empty() ? "" : services.messages.back());
        return *program.mappingWindow();
    }

    fs::path dir;
    platform::RecordingServices services;
    ui::Program program{services};
};

TEST(KeptMappings, KeptForTheSameHeaderOnlyAndReadByTheDataTool) {
    const fs::path dir = fs::temp_directory_path() / "vadem-kept-mappings";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    data::ColumnMapping m;
    m[Column::TX] = {"Trade Name"};
    m[Column::GX] = {"Scientific Name", "Strength", "StrengthUnit"};
    m[Column::PX] = {"Public price"};
    auto kept = ui::keepMapping(dir / "data", kHeader, m);
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    EXPECT_EQ(kept->parent_path(), dir / "data.mappings") << "beside the register, not in it";

    // The same names with other blanks and letter case are the same header.
    Header same = kHeader;
    same[1] = "  TRADE NAME ";
    EXPECT_EQ(ui::keptMapping(dir / "data", same), m);
    Header other = kHeader;
    other.push_back("Marketing Company");
    EXPECT_EQ(ui::keptMapping(dir / "data", other), std::nullopt);
    // Kept again: replaced, not added to.
    m[Column::CX] = {"Manufacture Name"};
    ASSERT_TRUE(ui::keepMapping(dir / "data", kHeader, m).ok());
    EXPECT_EQ(ui::keptMapping(dir / "data", kHeader), m);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data.mappings"), {}), 1);

    // The file is what `vadem-data import --map` takes.
    std::ofstream(dir / "list.csv") << "RegisterNumber,Trade Name,Scientific Name,Strength,"
                                       "StrengthUnit,PharmaceuticalForm,Public price,"
                                       "Manufacture Name\n1,A,B,5,mg,Tab,1.00,C\n";
    std::ostringstream out, err;
    EXPECT_EQ(data::runDataTool({"import", "--map", kept->string(), (dir / "list.csv").string(),
                                 (dir / "imported").string()},
                                out, err),
              data::kExitOk)
        << err.str();

    // Edited by hand into a mapping the header does not fit: the guess is proposed instead.
    std::ofstream(*kept) << "TX = Brand\n";
    EXPECT_EQ(ui::keptMapping(dir / "data", kHeader), std::nullopt);
    fs::remove_all(dir);
}

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Beside an installed register other users write too, and the names a mapping is written
// under can be foreseen (the hash of a published header; the process's id): a link or a
// second name of someone's file put there is replaced, never written through.
TEST(KeptMappings, ANamePutWhereAMappingIsWrittenIsNeverWrittenThrough) {
    const fs::path dir = fs::temp_directory_path() / "vadem-kept-planted";
    fs::remove_all(dir);
    fs::create_directories(dir / "data.mappings");
    data::ColumnMapping m;
    m[Column::TX] = {"Trade Name"};
    const std::string name = ui::keptMappingFile(dir / "data", kHeader).filename().string();
#ifdef _WIN32
    const std::string pid = std::to_string(::GetCurrentProcessId());
#else
    const std::string pid = std::to_string(::getpid());
#endif
    const fs::path victim = dir / "someone's.txt";
    for (const std::string& planted : {name + ".new", name + "." + pid + ".new"}) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(planted + (link ? " as a link" : " as a second name"));
#ifdef _WIN32
            if (link) continue;  // a link needs a privilege there
#endif
            std::ofstream(victim, std::ios::binary) << "their own\n";
            const fs::path at = dir / "data.mappings" / planted;
            fs::remove(at);
            if (link) {
                fs::create_symlink(victim, at);
            } else {
                fs::create_hard_link(victim, at);
            }
            auto kept = ui::keepMapping(dir / "data", kHeader, m);
            ASSERT_TRUE(kept.ok()) << kept.error().message;
            EXPECT_EQ(contentOf(victim), "their own\n");
            EXPECT_EQ(ui::keptMapping(dir / "data", kHeader), m);
            EXPECT_FALSE(fs::is_symlink(*kept));
        }
    }
    EXPECT_FALSE(fs::exists(dir / "data.mappings" / (name + "." + pid + ".new")));
#ifndef _WIN32
    // The folder itself a link to someone's folder: refused, nothing written there.
    fs::remove_all(dir / "data.mappings");
    fs::create_directory(dir / "theirs");
    fs::create_directory_symlink(dir / "theirs", dir / "data.mappings");
    EXPECT_FALSE(ui::keepMapping(dir / "data", kHeader, m).ok());
    EXPECT_TRUE(fs::is_empty(dir / "theirs"));
#endif
    fs::remove_all(dir);
}

// What the step's boxes say, row by row (TX, GX, ID, PX, UT, PakX, CX, COLX, LicTypeX, RX).
TEST_F(PublishedUpdate, TheBoxesReadAsTheMappingFileWritesThem) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    program.takeRegisterFile(write("list.csv", list()));
    ui::FormMapping& form = step();
    struct Case {
        std::string tx, gx;
        std::optional<std::vector<std::string>> gxSources;  // nullopt: refused
        std::string problem;                                // part of the message
        int focusRow = 0;
    };
    const Case cases[] = {
        {"Trade Name", "Scientific Name + Strength + StrengthUnit",
         std::vector<std::string>{"Scientific Name", "Strength", "StrengthUnit"}, "", 0},
        {"trade name", "(empty)", std::vector<std::string>{}, "", 0},
        {"Trade Name", "  ", std::vector<std::string>{}, "", 0},
        {"Trade Name", "Scientific Name +", std::nullopt, "GX: a \"+\" without a source column", 1},
        {"Trade Name", "Strength Unit", std::nullopt, "takes GX from \"Strength Unit\"", 1},
        {"(empty)", "Scientific Name", std::nullopt, "TX: the trade names", 0},
        {"\"Trade Name", "", std::nullopt, "TX: a name in double quotes is not closed", 0},
    };
    for (const Case& c : cases) {
        form.ComboSource[0]->setText(c.tx);
        form.ComboSource[1]->setText(c.gx);
        form.setFocus(form.CmdContinue);
        Result<data::ColumnMapping> m = form.mapping();
        ASSERT_EQ(m.ok(), c.gxSources.has_value()) << c.tx << " / " << c.gx;
        if (m) {
            EXPECT_EQ((*m)[Column::GX], *c.gxSources) << c.gx;
            EXPECT_EQ((*m)[Column::TX], std::vector<std::string>{"Trade Name"});
            EXPECT_EQ((*m)[Column::PX], std::vector<std::string>{"Public price"}) << "the guess";
        } else {
            EXPECT_NE(m.error().message.find(c.problem), std::string::npos) << m.error().message;
            EXPECT_EQ(form.focus(), form.ComboSource[c.focusRow]) << c.gx;
        }
    }
}

// A header whose names the guess does not know: every box starts empty, and the columns
// picked from the lists are taken whole, a name holding "+" too.
TEST_F(PublishedUpdate, AnUnknownHeaderIsMappedFromTheLists) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    program.takeRegisterFile(write("odd.csv", "Item,Pack+Unit,Cost\nOWN TAB,20+tab,1.50\n"));
    ui::FormMapping& form = step();
    for (ui::ComboBox* box : form.ComboSource)
        EXPECT_EQ(box->text(), "(empty)");
    form.ComboSource[0]->userPick(1);  // Item
    form.ComboSource[5]->userPick(2);  // PakX: Pack+Unit
    form.ComboSource[3]->setText("cost");
    form.CmdContinue->userClick();
    ASSERT_NE(program.updateWindow(), nullptr)
        << (services.messages.empty() ? "" : services.messages.back());
    program.confirmUpdate();
    EXPECT_EQ(program.table().cell(Column::TX, 1), "OWN TAB");
    EXPECT_EQ(program.table().cell(Column::PakX, 1), "20+tab");
    EXPECT_EQ(program.table().cell(Column::PX, 1), "1.50");
    // Kept as the header writes its names, the one with "+" in quotes.
    auto kept =
        files::readFile(ui::keptMappingFile(dir / "data", {"Item", "Pack+Unit", "Cost"}), 1 << 16);
    ASSERT_TRUE(kept.ok());
    EXPECT_NE(kept->bytes.find("PakX = \"Pack+Unit\"\n"), std::string::npos) << kept->bytes;
    EXPECT_NE(kept->bytes.find("PX = Cost\n"), std::string::npos) << kept->bytes;
}

// A guess that finds no prices is said at once, and the step does not continue without a
// column for them: every price of the register would be emptied.
TEST_F(PublishedUpdate, AMappingWithoutPricesDoesNotContinue) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    const std::string stamp = files::registerStamp(dir / "data");
    program.takeRegisterFile(write("list.csv", "Trade Name,Form,Cost\nOWN TAB,Tab,1.50\n"));
    ui::FormMapping& form = step();
    EXPECT_EQ(form.ComboSource[0]->text(), "Trade Name");
    EXPECT_EQ(form.ComboSource[3]->text(), "(empty)");
    EXPECT_NE(form.LblProblem->caption().find("PX: the prices must come from a column"),
              std::string::npos)
        << form.LblProblem->caption();
    form.LblProblem->setCaption("");
    form.CmdContinue->userClick();
    EXPECT_EQ(program.updateWindow(), nullptr);
    ASSERT_EQ(program.mappingWindow(), &form);
    EXPECT_NE(form.LblProblem->caption().find("PX: the prices"), std::string::npos);
    EXPECT_EQ(form.focus(), form.ComboSource[3]);
    EXPECT_EQ(files::registerStamp(dir / "data"), stamp);
    form.ComboSource[3]->setText("Cost");
    form.CmdContinue->userClick();
    ASSERT_NE(program.updateWindow(), nullptr)
        << (services.messages.empty() ? "" : services.messages.back());
    program.cancelUpdate();
}

TEST_F(PublishedUpdate, NothingIsWrittenOrKeptBeforeTheFinalConfirmation) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    const std::string stamp = files::registerStamp(dir / "data");
    const fs::path file = write("list.csv", list());
    const fs::path kept = ui::keptMappingFile(dir / "data", kHeader);

    // Cancelled at the step, and at the preview: nothing changed, nothing kept.
    program.takeRegisterFile(file);
    step().CmdCancel->userClick();
    EXPECT_EQ(program.mappingWindow(), nullptr);
    program.takeRegisterFile(file);
    step().ComboSource[1]->setText("Scientific Name + Strength + StrengthUnit");
    step().CmdContinue->userClick();
    ASSERT_NE(program.updateWindow(), nullptr);
    EXPECT_EQ(program.updateWindow()->LblCount[0]->caption(), "2");
    EXPECT_EQ(files::registerStamp(dir / "data"), stamp);
    EXPECT_FALSE(fs::exists(kept));
    program.cancelUpdate();
    EXPECT_EQ(files::registerStamp(dir / "data"), stamp);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(program.showingSample());

    // Confirmed: the register written through the mapping, and the mapping kept, which the
    // next file with that header is proposed.
    program.takeRegisterFile(file);
    step().ComboSource[1]->setText("Scientific Name + Strength + StrengthUnit");
    step().CmdContinue->userClick();
    program.confirmUpdate();
    EXPECT_EQ(program.table().cell(Column::GX, 2),
              "SODIUM CHLORIDE 0.9 %+POTASSIUM CHLORIDE 0.075 %");
    EXPECT_TRUE(fs::exists(kept));
    program.takeRegisterFile(write("later.csv", list("ABDI IBRAHIM")));
    EXPECT_EQ(step().ComboSource[1]->text(), "Scientific Name + Strength + StrengthUnit");
    EXPECT_NE(step().LblFile->caption().find("confirmed before"), std::string::npos);
    program.cancelUpdate();
}

// The way through for blemishes, for a published list and for the register's own columns
// alike: asked, and only when agreed mended, every cell changed listed in the preview.
TEST_F(PublishedUpdate, BlemishesAreMendedOnlyWhenTheUserAgrees) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    struct Case {
        fs::path file;
        bool published;
        std::string asked;   // part of the question
        std::string listed;  // the preview's one cell changed
    };
    const Case cases[] = {
        {write("list.csv", list("ABD\xC4\xB0 \xC4\xB0"
                                "BRAH\xC4\xB0M\t")),
         true, "1 cells end in tabs",
         "line 3, CX: \"ABD\xC4\xB0 \xC4\xB0"
         "BRAH\xC4\xB0M\\x09\" -> \"ABDI IBRAHIM\""},
        {write("own.csv",
               "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n"
               "OWN 10MG TAB,paracetamol,12.50,20,tab,\"ZENECA-UK\t\",,2010,1,"
               "Local\n"),
         false, "1 cells end in tabs", "line 2, CX: \"ZENECA-UK\\x09\" -> \"ZENECA-UK\""},
        {write("prices.csv",
               "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n"
               "OWN 10MG TAB,paracetamol,\"1,234.50\",20,tab,ZENECA-UK,,2010,1,Local\n"),
         false, "1 prices are written with a currency or a thousands separator",
         "line 2, PX: \"1,234.50\" -> \"1234.50\""},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        services.answerYes = false;
        program.takeRegisterFile(c.file);
        if (c.published) step().CmdContinue->userClick();
        EXPECT_NE(services.messages[0].find("Mend them?"), std::string::npos);
        EXPECT_NE(services.messages[0].find(c.asked), std::string::npos) << services.messages[0];
        // The refusal: in a window of its own when too long for a box.
        ui::FormRefusal* window = program.refusalWindow();
        ASSERT_EQ(services.messages.size(), window ? 1u : 2u) << c.file;
        const std::string refusal = window ? window->TxtDetails->text() : services.messages.back();
        EXPECT_NE(refusal.find("give --clean"), std::string::npos)
            << "the refusal in the tool's words";
        EXPECT_EQ(program.updateWindow(), nullptr);
        EXPECT_EQ(program.mappingWindow() != nullptr, c.published)
            << "the step stays open: the mapping may be what is wrong";
        if (window) {
            window->userKey(ui::KeyPress{.key = ui::Key::Enter});
            EXPECT_EQ(program.refusalWindow(), nullptr);
        }

        services.answerYes = true;
        if (c.published)
            step().CmdContinue->userClick();
        else
            program.takeRegisterFile(c.file);
        ASSERT_NE(program.updateWindow(), nullptr) << services.messages.back();
        ui::FormUpdate& preview = *program.updateWindow();
        ASSERT_NE(preview.ListCells, nullptr);
        ASSERT_EQ(preview.ListCells->count(), 1);
        EXPECT_EQ(std::string(preview.ListCells->text(0)), c.listed);
        EXPECT_GT(preview.frame().clientHeight, 7050) << "room for the list of cells";
        program.cancelUpdate();
    }
}

// A published list comes in its authority's order: its rows become the register's in the
// order of their trade names, unless the step is told to keep the file's.
TEST_F(PublishedUpdate, TheRowsComeInTheOrderOfTheirTradeNamesUnlessTheFilesIsKept) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    const fs::path file = write("list.csv", list());  // NORMOSAL, then IBUFEN
    for (const bool keep : {false, true}) {
        program.takeRegisterFile(file);
        EXPECT_EQ(step().ComboOrder->selected(), 0) << "by trade name unless asked";
        if (keep) step().ComboOrder->userPick(1);
        step().CmdContinue->userClick();
        ASSERT_NE(program.updateWindow(), nullptr)
            << (services.messages.empty() ? "" : services.messages.back());
        program.confirmUpdate();
        EXPECT_EQ(program.table().cell(Column::TX, 1), keep ? "NORMOSAL" : "IBUFEN 400 MG TABLET");
        EXPECT_EQ(program.table().cell(Column::TX, 2), keep ? "IBUFEN 400 MG TABLET" : "NORMOSAL");
    }
}

// A refusal longer than a few lines is shown in a window that fits the screen, saying first,
// in Arabic and in English, what to do, with the details below; a short one keeps the box.
TEST_F(PublishedUpdate, ALongRefusalIsAWindowThatFitsTheScreen) {
    ASSERT_TRUE(program.start(dir / "data").ok());
    std::string many = "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n";
    for (int i = 0; i < 60; ++i)
        many += "BAD\tTAB " + std::to_string(i) + ",g,1,1,tab,X,,2010," + std::to_string(i) +
                ",Local\n";
    program.takeRegisterFile(write("many.csv", many));
    EXPECT_TRUE(services.messages.empty()) << services.messages.front();
    ASSERT_NE(program.refusalWindow(), nullptr);
    ui::FormRefusal& form = *program.refusalWindow();
    EXPECT_EQ(form.frame().clientHeight, 6300) << "the same whatever the details";
    // A client area of 420 pixels and its title bar: well inside a screen of 768.
    EXPECT_LE(form.frame().screenTop + form.frame().clientHeight, 768 * 15 - 2400);
    for (const ui::Control* c : form.controls())
        EXPECT_LE(c->top() + c->height(), form.frame().clientHeight) << c->fullName();
    EXPECT_TRUE(form.LblArabic->caption().starts_with("لم يتغير سجل الادوية"));
    EXPECT_NE(form.LblArabic->caption().find("صحح في الملف"), std::string::npos);
    EXPECT_NE(form.LblEnglish->caption().find("Mend in the file what the details below say"),
              std::string::npos);
    const std::string& details = form.TxtDetails->text();
    EXPECT_NE(details.find("many.csv: line 2, column TX: the text holds a control character"),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("... and more problems"), std::string::npos);
    EXPECT_EQ(form.focus(), form.CmdOK);
    form.userKey(ui::KeyPress{.key = ui::Key::Esc});
    EXPECT_EQ(program.refusalWindow(), nullptr);

    // One problem: the message box, as before.
    program.takeRegisterFile(write("one.csv",
                                   "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n"
                                   "BAD\tTAB,g,1,1,tab,X,,2010,1,Local\n"));
    EXPECT_EQ(program.refusalWindow(), nullptr);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(services.messages[0].starts_with("لم يتغير سجل الادوية: الملف مرفوض.\n"));
}

// The real published list through the program: the guessed columns confirmed, the clean-up
// and the cut agreed to, the preview listing every cell they changed (as the data tool's
// figures for that edition: 155 cleaned, 26 cut).
TEST_F(PublishedUpdate, TheRealPublishedListWithTheGuessedColumns) {
    const fs::path newer = fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" /
                           "raw" / "SFDAMapping-ed57_02Mar2026.csv";
    if (!fs::exists(newer)) GTEST_SKIP() << "no published list beside the project";
    ASSERT_TRUE(program.start(dir / "data").ok());
    program.takeRegisterFile(newer);
    ui::FormMapping& form = step();
    EXPECT_EQ(form.ComboSource[0]->text(), "Trade Name");
    EXPECT_EQ(form.ComboSource[3]->text(), "Public price");
    EXPECT_EQ(form.ComboSource[0]->count(), 40) << "(empty) and the 39 columns";
    services.answerYes = true;
    form.CmdContinue->userClick();
    ASSERT_NE(program.updateWindow(), nullptr) << services.messages.back();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find("155 cells end in tabs"), std::string::npos)
        << services.messages[0];
    EXPECT_NE(services.messages[0].find("26 cells are longer"), std::string::npos);
    ui::FormUpdate& preview = *program.updateWindow();
    EXPECT_EQ(preview.LblCount[0]->caption(), "7359");
    ASSERT_NE(preview.ListCells, nullptr);
    EXPECT_EQ(preview.ListCells->count(), 155 + 26);
    EXPECT_NE(preview.LblCells->caption().find("181"), std::string::npos);
    program.confirmUpdate();
    EXPECT_EQ(program.table().cell(Column::TX, 7359).empty(), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data.mappings"), {}), 1)
        << "the confirmed columns kept for the next edition";
}

}  // namespace
}  // namespace vadem::testing
