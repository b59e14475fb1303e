#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
}

}  // namespace
}  // namespace vadem
