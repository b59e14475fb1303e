#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "catalogue/SampleRegister.h"

namespace vadem {
namespace {

DrugTable builtSample() {
    DrugTable table;
    EXPECT_TRUE(loadDrugTable(VADEM_BIN_DIR "/../data", table).ok());
    return table;
}

TEST(SampleRegister, EveryProductLookedForIsInTheSampleCsv) {
    std::ifstream in(VADEM_SOURCE_DIR "/resources/sample-register.csv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    // The CSV's columns start TX, ..., ID, LicTypeX: a product's line starts with its
    // trade name and ends with its id and licence type.
    std::istringstream lines(text.str());
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        for (const auto& p : sampleProducts()) {
            if (line.starts_with(std::string(p.tradeName) + ",") &&
                line.find("," + std::string(p.id) + ",") != std::string::npos)
                ++found;
        }
    }
    EXPECT_EQ(found, static_cast<int>(sampleProducts().size()));
}

TEST(SampleRegister, TheSampleIsRecognisedEvenEditedInPlaces) {
    DrugTable table = builtSample();
    EXPECT_TRUE(isSampleRegister(table));
    // Prices changed everywhere and three products in four renamed: still the sample's
    // invented products.
    for (int row = 1; row <= kRowCount; ++row) {
        table.setCell(Column::PX, row, "1.00");
        if (row % 4 != 0) table.setCell(Column::TX, row, "RENAMED " + std::to_string(row));
    }
    EXPECT_TRUE(isSampleRegister(table));
}

// What a spreadsheet's simple edits make of the whole sample: still the sample.
TEST(SampleRegister, TheSampleIsRecognisedAfterASpreadsheetsSimpleEdits) {
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    struct Edit {
        const char* what;
        std::function<void(std::string& tx, std::string& id)> apply;
    };
    const std::vector<Edit> edits = {
        {"trade names upper-cased", [&](std::string& tx, std::string&) { tx = upper(tx); }},
        {"ids cleared", [](std::string&, std::string& id) { id.clear(); }},
        {"ids prefixed", [](std::string&, std::string& id) { id = "SA-" + id; }},
        {"a blank after every name", [](std::string& tx, std::string&) { tx += ' '; }},
        {"a non-breaking blank before every name",
         [](std::string& tx, std::string&) { tx = "\xC2\xA0" + tx; }},
        {"all of them",
         [&](std::string& tx, std::string& id) {
             tx = upper(tx) + " ";
             id = id.empty() ? id : "SA-" + id;
         }},
    };
    const DrugTable sample = builtSample();
    for (const Edit& edit : edits) {
        DrugTable table;
        for (Column c : kAllColumns)
            for (int row = 1; row <= kRowCount; ++row)
                table.setCell(c, row, sample.cell(c, row));
        for (int row = 1; row <= kRowCount; ++row) {
            std::string tx(table.cell(Column::TX, row)), id(table.cell(Column::ID, row));
            if (tx.empty()) continue;
            edit.apply(tx, id);
            table.setCell(Column::TX, row, tx);
            table.setCell(Column::ID, row, id);
        }
        EXPECT_TRUE(isSampleRegister(table)) << edit.what;
    }
}

TEST(SampleRegister, ARegisterOfTheUsersIsNeverTakenForIt) {
    DrugTable own;
    EXPECT_FALSE(isSampleRegister(own));  // empty
    // The same ids with other names, and a few of the sample's products among real ones,
    // as a pharmacy that typed some products from the sample by hand might have.
    int row = 1;
    for (const auto& p : sampleProducts()) {
        own.setCell(Column::ID, row, p.id);
        own.setCell(Column::TX, row, "OWN " + std::string(p.tradeName));
        ++row;
    }
    for (int i = 0; i < 5; ++i) {
        own.setCell(Column::ID, row, sampleProducts()[i].id);
        own.setCell(Column::TX, row, sampleProducts()[i].tradeName);
        ++row;
    }
    EXPECT_FALSE(isSampleRegister(own));
    // One of them on many rows is still one product; the sample's names under numbers of
    // the user's own are the user's products.
    for (int i = 0; i < 20; ++i, ++row) {
        own.setCell(Column::ID, row, sampleProducts()[0].id);
        own.setCell(Column::TX, row, sampleProducts()[0].tradeName);
    }
    for (const auto& p : sampleProducts()) {
        own.setCell(Column::ID, row, "99" + std::string(p.id));
        own.setCell(Column::TX, row, p.tradeName);
        ++row;
    }
    EXPECT_FALSE(isSampleRegister(own));
}

}  // namespace
}  // namespace vadem
