// One edition of the authority's list updated to the next through the program: the products
// in both are the same products though the later edition writes their ids and names
// otherwise, so the preview, Ctrl+P and the old price in the detail panel tell the prices
// that moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "platform/RecordingServices.h"
#include "ui/main/FormVadem717.h"
#include "ui/program/FormMapping.h"
#include "ui/program/FormUpdate.h"
#include "ui/program/Program.h"
#include "ui/program/RegisterUpdate.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";

class EditionUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path raw =
            fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" / "raw";
        older = raw / "SFDAMapping-ed54_07Dec2025.csv";
        newer = raw / "SFDAMapping-ed57_02Mar2026.csv";
        if (!fs::exists(older) || !fs::exists(newer)) GTEST_SKIP() << "no editions at " << raw;
        dir = fs::temp_directory_path() / "vadem-edition-update";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(kSample, dir / "data");
        ASSERT_TRUE(program.start(dir / "data").ok());
        services.answerYes = true;  // to the clean-up and the cut
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file taken with the guessed columns, its preview left open.
    ui::FormUpdate& preview(const fs::path& file) {
        program.takeRegisterFile(file);
        EXPECT_NE(program.mappingWindow(), nullptr);
        if (program.mappingWindow()) program.mappingWindow()->CmdContinue->userClick();
        EXPECT_NE(program.updateWindow(), nullptr)
            << (services.messages.empty() ? "" : services.messages.back());
        return *program.updateWindow();
    }
    int rowOf(const std::string& tradeName) {
        for (int r = 1; r <= kRowCount; ++r) {
            if (program.table().cell(Column::TX, r) == tradeName) return r;
        }
        return 0;
    }

    fs::path older, newer, dir;
    platform::RecordingServices services;
    ui::Program program{services};
};

TEST_F(EditionUpdate, DecemberToMarchTellsThePricesThatMoved) {
    preview(older);
    program.confirmUpdate();
    ui::FormUpdate& p = preview(newer);
    // Added, removed, changed, prices moved: the figures the data tool's diff gives.
    const std::vector<std::string> counts = {"549", "505", "4612", "151"};
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(p.LblCount[i + 1]->caption(), counts[i]) << i + 1;
    ASSERT_EQ(p.ListPrices->count(), 151);
    std::vector<std::string> lines;
    for (int i = 0; i < p.ListPrices->count(); ++i)
        lines.emplace_back(p.ListPrices->text(i));
    for (const char* line : {"EYLEA 40 MG/ML SOLUTION FOR INJECTION   3028.6 -> 2422.90   (-20.0%)",
                             "VYNDAMAX   44267.25 -> 39840.55   (-10.0%)"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    program.confirmUpdate();

    // Ctrl+P lists them, and the detail panel shows the old price; worked out again from the
    // register kept, the same.
    const int eylea = rowOf("EYLEA 40 MG/ML SOLUTION FOR INJECTION");
    const int vyndamax = rowOf("VYNDAMAX");
    ASSERT_GT(eylea, 0);
    ASSERT_GT(vyndamax, 0);
    ui::FormVadem717& w = program.mainWindow();
    w.userKey({.key = ui::Key::Character, .ctrl = true, .character = "p"});
    std::vector<int> listed;
    for (int i = 0; i < w.List1->count(); ++i)
        listed.push_back(w.List1->row(i));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](int r) { return r > 0; }), 151);
    const auto at = std::find(listed.begin(), listed.end(), vyndamax);
    ASSERT_NE(at, listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), eylea), listed.end());
    w.List1->userSelect(static_cast<int>(at - listed.begin()));
    EXPECT_EQ(w.LLLPrice->toolTip(), "was 44267.25 before the last update (-10.0%)");

    DrugTable kept;
    ASSERT_TRUE(loadDrugTable(ui::previousOf(dir / "data"), kept).ok());
    const std::vector<ui::PriceMove> moves = ui::pricesMoved(kept, program.table());
    ASSERT_EQ(moves.size(), 151u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].row, program.priceMoves()[i].row);
        EXPECT_EQ(moves[i].oldPrice, program.priceMoves()[i].oldPrice);
    }
}

}  // namespace
}  // namespace vadem::testing
