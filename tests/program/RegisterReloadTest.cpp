// The register replaced on disk while the program runs (an import, an update from another
// PC): noticed when the window is activated, read again, the window started over and the
// typed search run again on it; never swapped under a running scan; a damaged register
// said at start-up without stopping the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "data/DataTool.h"
#include "data/RegisterCsv.h"
#include "platform/RecordingServices.h"
#include "support/Scratch.h"
#include "ui/program/Program.h"
#include "ui/program/RegisterUpdate.h"

namespace vadem::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const fs::path kSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";

class RegisterReload : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        dir = scratch;
        fs::create_directories(dir / "data");
    }

    // A register of trade names (the other columns "x", licence "Hospitals"), written as an
    // import writes it: every file anew, so its time of last change moves.
    void write(const Names& tradeNames) {
        for (const char* name :
             {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
            std::string bytes;
            for (const auto& tx : tradeNames) {
                const std::string file = name;
                bytes += record_file::encode({file == "TX"         ? tx
                                              : file == "LicTypeX" ? std::string("Hospitals")
                                                                   : "x"});
            }
            const fs::path p = dir / "data" / name;
            fs::remove(p);
            std::ofstream(p, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            fs::last_write_time(
                p, fs::file_time_type::clock::now() + std::chrono::seconds(++generation));
        }
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int i = 0; i < w().List1->count(); ++i)
            out.emplace_back(w().List1->text(i));
        return out;
    }
    ui::FormVadem717& w() { return program.mainWindow(); }
    Names companies() {
        Names out;
        for (int i = 0; i < w().List2->count(); ++i)
            out.emplace_back(w().List2->text(i));
        return out;
    }

    fs::path dir;
    int generation = 0;
    platform::RecordingServices services;
    ui::Program program{services};
};

TEST_F(RegisterReload, AReplacedRegisterIsReadAgainAndTheTypedSearchRunsOnIt) {
    write({"AMOXIL", "PANADOL", "AMRIX"});
    ASSERT_TRUE(program.start(dir / "data").ok());
    w().Command7->userClick();  // the intro goes; the trade-name box has the keyboard
    w().Text1->userType("am");
    w().List1->userSelect(0);
    ASSERT_EQ(listed(), (Names{"AMOXIL", "AMRIX"}));
    ASSERT_EQ(w().LLLPrice->caption(), "x");

    program.checkRegister();  // nothing changed: nothing happens
    EXPECT_EQ(w().LLLPrice->caption(), "x");

    write({"AMLOR", "PANADOL", "ZAMRA", "AMBRO"});  // prices moved, products came and went
    program.checkRegister();
    EXPECT_EQ(program.table().cell(Column::TX, 4), "AMBRO");
    EXPECT_EQ(w().Text1->text(), "am");
    EXPECT_EQ(listed(), (Names{"AMLOR", "ZAMRA", "AMBRO"}));
    EXPECT_EQ(w().LLLPrice->caption(), "") << "the product shown may be gone: the panel is blank";
    EXPECT_NE(w().LLLStatus->caption().find("Found item  =   3"), std::string::npos);
}

TEST_F(RegisterReload, AnUnreadableReplacementKeepsTheRegisterShown) {
    write({"AMOXIL"});
    ASSERT_TRUE(program.start(dir / "data").ok());
    write({"NEW"});
    fs::remove(dir / "data" / "PX");
    program.reloadRegister();
    EXPECT_EQ(program.table().cell(Column::TX, 1), "AMOXIL");
    EXPECT_NE(w().LLLStatus->caption().find("cannot be read"), std::string::npos)
        << w().LLLStatus->caption();
    EXPECT_TRUE(services.messages.empty()) << "the counter is not stopped by a box";
}

TEST_F(RegisterReload, NeverSwappedUnderARunningScan) {
    write({"H1", "H2"});
    ASSERT_TRUE(program.start(dir / "data").ok());
    int yields = 0;
    services.onYield = [&] {
        if (++yields == 50) {
            write({"N1", "N2", "N3"});
            program.checkRegister();
            // Still the old register while the scan is on the stack.
            EXPECT_EQ(program.table().cell(Column::TX, 1), "H1");
        }
    };
    w().Combo1->userPick(0);  // "Hospitals": a scan that yields per row
    EXPECT_EQ(yields, 50) << "the scan stopped at its next yield";
    EXPECT_EQ(program.table().cell(Column::TX, 3), "N3") << "read once the scan had stopped";
    EXPECT_TRUE(listed().empty()) << "the old scan wrote nothing";
}

TEST_F(RegisterReload, TheSamplesMarkAndTheCompanyListFollowTheRegister) {
    fs::remove_all(dir / "data");
    fs::copy(kSample, dir / "data");
    ASSERT_TRUE(program.start(dir / "data").ok());
    ASSERT_TRUE(program.showingSample());
    EXPECT_EQ(w().List2->count(), 443) << "the sample's designed list";
    write({"OWN"});
    program.checkRegister();
    EXPECT_FALSE(program.showingSample());
    EXPECT_TRUE(w().caption().starts_with("VADEM 12.01    ")) << w().caption();
    EXPECT_EQ(companies(), (Names{"x"}));

    // An update switches to the file's companies.
    std::ofstream(dir / "u.csv", std::ios::binary) << "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
                                                      "AMOXIL,g,1,,,,Local,1,cap,PHARCO\n"
                                                      "ZANTAC,g,2,,,,Local,2,tab,Glaxo UK\n"
                                                      "ZANTAC 300,g,3,,,,Local,3,tab,PHARCO\n";
    program.takeRegisterFile(dir / "u.csv");
    ASSERT_NE(program.updateWindow(), nullptr);
    program.confirmUpdate();
    EXPECT_EQ(companies(), (Names{"Glaxo UK", "PHARCO"}));
}

// The real published register, imported with the data tool: the company list holds each of
// its companies, and each lists its products.
TEST_F(RegisterReload, TheRealRegistersCompanyListHoldsItsCompanies) {
    const fs::path real =
        fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" / "register.csv";
    if (!fs::exists(real)) GTEST_SKIP() << "no published register beside the project";
    std::ostringstream out, err;
    ASSERT_EQ(data::runDataTool({"import", real.string(), (dir / "data").string()}, out, err), 0)
        << err.str();
    ASSERT_TRUE(program.start(dir / "data").ok());
    EXPECT_FALSE(program.showingSample());
    std::map<std::string, int> rowsOf;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::string cx(program.table().cell(Column::CX, r));
        if (!cx.empty()) ++rowsOf[cx];
    }
    ASSERT_GT(rowsOf.size(), 100u);
    const Names listed = companies();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(listed.size(), rowsOf.size());
    // Makers the sample's designed list lacked.
    for (const char* maker : {"PFIZER", "SPIMACO", "Jamjoom Pharmaceuticals Factory Company"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), maker), 1) << maker;
    w().Command7->userClick();
    for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
        w().Label19->userClick();
        w().List2->userSelect(i);
        const std::string name(w().List2->text(i));
        ASSERT_EQ(w().List1->count(), rowsOf[name]) << name;
    }
}

TEST_F(RegisterReload, ADamagedRegisterIsSaidAtStartWithoutStopping) {
    fs::remove_all(dir / "data");
    fs::copy(kSample, dir / "data");
    fs::resize_file(dir / "data" / "TX", 781 * 128 + 40);  // cut inside record 782
    ASSERT_TRUE(program.start(dir / "data").ok());
    EXPECT_TRUE(services.messages.empty());
    const std::string& status = w().LLLStatus->caption();
    EXPECT_NE(status.find("DAMAGED REGISTER: TX cut inside record 782"), std::string::npos)
        << status;
    EXPECT_NE(status.find("vadem-data check"), std::string::npos);
    EXPECT_NE(status.find("تالف"), std::string::npos);
}

// The prices an update moved (Ctrl+P, the old price shown) are those between the register
// kept and the new one: taken from the preview, which compared the very register replaced.
TEST_F(RegisterReload, ThePricesAnUpdateMovedAreThoseAgainstTheRegisterKept) {
    fs::remove_all(dir / "data");
    fs::copy(kSample, dir / "data");
    ASSERT_TRUE(program.start(dir / "data").ok());
    const DrugTable sample = program.table();
    auto edition = [&](const fs::path& csv, std::initializer_list<int> rows) {
        DrugTable t = sample;
        for (int r : rows) {
            const double price = std::atof(std::string(t.cell(Column::PX, r)).c_str());
            t.setCell(Column::PX, r, std::to_string(price + 1.25));
        }
        std::ofstream(csv, std::ios::binary) << data::registerCsv(t);
    };
    auto fromKept = [&] {
        DrugTable kept;
        EXPECT_TRUE(loadDrugTable(ui::previousOf(dir / "data"), kept).ok());
        return ui::pricesMoved(kept, program.table());
    };
    auto rowsOf = [](const std::vector<ui::PriceMove>& moves) {
        std::vector<int> rows;
        for (const ui::PriceMove& m : moves)
            rows.push_back(m.row);
        std::sort(rows.begin(), rows.end());
        return rows;
    };

    edition(dir / "a.csv", {20, 30});
    program.takeRegisterFile(dir / "a.csv");
    ASSERT_NE(program.updateWindow(), nullptr);
    program.confirmUpdate();
    EXPECT_EQ(rowsOf(program.priceMoves()), (std::vector<int>{20, 30}));
    const std::vector<ui::PriceMove> expected = fromKept();
    ASSERT_EQ(program.priceMoves().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(program.priceMoves()[i].row, expected[i].row);
        EXPECT_EQ(program.priceMoves()[i].oldPrice, expected[i].oldPrice);
        EXPECT_DOUBLE_EQ(program.priceMoves()[i].percent, expected[i].percent);
    }

    // An import between the preview and Enter: RegisterGenerations tests it.
}

// The real published register (7,359 products) as an update of the sample: the preview's
// figures are those `vadem-data diff` reports for the same two registers.
TEST_F(RegisterReload, ThePreviewOfARealPublishedListSaysWhatDiffSays) {
    const fs::path real =
        fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" / "register.csv";
    if (!fs::exists(real)) GTEST_SKIP() << "no published register beside the project";
    ASSERT_TRUE(program.start(kSample).ok());
    program.takeRegisterFile(real);
    ASSERT_NE(program.updateWindow(), nullptr)
        << (services.messages.empty() ? "" : services.messages[0]);
    ui::FormUpdate& form = *program.updateWindow();
    std::ostringstream out, err;
    data::runDataTool({"diff", kSample.string(), real.string()}, out, err);
    const std::string summary = out.str().substr(0, out.str().find('\n'));
    auto count = [](const ui::Label* l) { return l->caption(); };
    EXPECT_EQ(count(form.LblCount[0]), "7359");
    EXPECT_EQ(summary, count(form.LblCount[1]) + " rows added, " + count(form.LblCount[2]) +
                           " rows removed, " + count(form.LblCount[3]) + " rows changed, " +
                           count(form.LblCount[4]) + " price changes")
        << summary;

    // Taken; then a later edition of it in which every 50th price rose by a row-dependent
    // share: the preview lists them as diff does, largest rise first.
    fs::remove_all(dir / "data");
    fs::copy(kSample, dir / "data");
    program.cancelUpdate();
    platform::RecordingServices s2;
    ui::Program p2(s2);
    ASSERT_TRUE(p2.start(dir / "data").ok());
    p2.takeRegisterFile(real);
    p2.confirmUpdate();
    ASSERT_FALSE(p2.showingSample()) << "the published register is in place";
    DrugTable later;
    for (Column c : kAllColumns)
        for (int r = 1; r <= kRowCount; ++r)
            later.setCell(c, r, p2.table().cell(c, r));
    int moved = 0;
    for (int r = 50; r <= 7359; r += 50) {
        const double price = std::atof(std::string(later.cell(Column::PX, r)).c_str());
        if (price <= 0) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", price * (1.0 + r / 10000.0));
        later.setCell(Column::PX, r, text);
        ++moved;
    }
    std::ofstream(dir / "later.csv", std::ios::binary) << data::registerCsv(later);
    std::ostringstream out2, err2;
    data::runDataTool({"diff", (dir / "data").string(), (dir / "later.csv").string()}, out2, err2);
    p2.takeRegisterFile(dir / "later.csv");
    ASSERT_NE(p2.updateWindow(), nullptr);
    ui::FormUpdate& f2 = *p2.updateWindow();
    EXPECT_EQ(f2.LblCount[4]->caption(), std::to_string(moved));
    ASSERT_EQ(f2.ListPrices->count(), moved);
    std::istringstream lines(out2.str().substr(out2.str().find("Price changes:\n") + 15));
    for (int i = 0; i < moved; ++i) {
        std::string line;
        std::getline(lines, line);
        const std::string shown(f2.ListPrices->text(i));
        const std::string tradeName = shown.substr(0, shown.find("   "));
        EXPECT_NE(line.find(tradeName), std::string::npos) << i << ": " << line << " / " << shown;
    }
    p2.cancelUpdate();
}

}  // namespace
}  // namespace vadem::testing
