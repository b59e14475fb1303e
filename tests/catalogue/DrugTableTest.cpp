#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/DrugTable.h"
#include "catalogue/DrugTableLoader.h"

namespace vadem {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vadem-catalogue-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        dir_ = root_ / "data";
        fs::create_directory(dir_);
        for (Column c : kAllColumns)
            write(std::string(columnName(c)), "");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    static std::string record(unsigned length, const std::string& text) {
        std::string r;
        r += static_cast<char>(length & 0xFF);
        r += static_cast<char>(length >> 8);
        r += text;
        r.resize(128, '#');  // filler the loader must not read
        return r;
    }

    fs::path root_, dir_;
    DrugTable table_;
};

TEST_F(DataFolder, RecordsReadAsTheirLengthFieldsSay) {
    const std::string a126(126, 'a');
    struct Case {
        const char* what;
        std::string file;
        int row;
        std::string expected;
    };
    const Case cases[] = {
        {"length 0", record(0, "ignored"), 1, ""},
        {"length 5, filler after", record(5, "Alpha-rest"), 1, "Alpha"},
        {"length 126 fills the record", record(126, a126), 1, a126},
        {"length 127 is cut to 126", record(127, a126), 1, a126},
        {"length 65535 is cut to 126", record(65535, a126), 1, a126},
        {"second record", record(1, "x") + record(3, "two"), 2, "two"},
        {"short file: rows past the end", record(3, "one"), 2, ""},
        {"short file: the last row", record(3, "one"), kRowCount, ""},
        {"partial record: text as far as the file goes",
         record(3, "one") + record(10, "0123456789").substr(0, 6), 2, "0123"},
        {"partial length field", record(3, "one") + std::string(1, '\x05'), 2, ""},
        {"empty file", "", 1, ""},
    };
    for (const auto& c : cases) {
        write("TX", c.file);
        DrugTable t;
        ASSERT_TRUE(loadDrugTable(dir_, t).ok()) << c.what;
        EXPECT_EQ(t.cell(Column::TX, c.row), c.expected) << c.what;
    }
}

TEST_F(DataFolder, OnlyThe13000RecordsAreRead) {
    std::string bytes;
    for (int r = 1; r <= kRowCount + 2; ++r) {
        std::string text = "r" + std::to_string(r);
        bytes += record(static_cast<unsigned>(text.size()), text);
    }
    write("GX", bytes);
    ASSERT_TRUE(loadDrugTable(dir_, table_).ok());
    EXPECT_EQ(table_.cell(Column::GX, 1), "r1");
    EXPECT_EQ(table_.cell(Column::GX, kRowCount), "r13000");
}

TEST_F(DataFolder, EachFileFillsItsOwnColumnDecodedFromWindows1256) {
    for (Column c : kAllColumns) {
        std::string name(columnName(c));
        write(name, record(1, "-") + record(static_cast<unsigned>(name.size()), name));
    }
    write("CX", record(0, "") + record(4, "\xCF\xE1\xED\xE1"));
    ASSERT_TRUE(loadDrugTable(dir_, table_).ok());
    for (Column c : kAllColumns) {
        if (c == Column::CX) continue;
        EXPECT_EQ(table_.cell(c, 2), columnName(c));
    }
    EXPECT_EQ(table_.cell(Column::CX, 2), "دليل");
}

TEST_F(DataFolder, MissingAndUnreadableFilesAreEachNamed) {
    fs::remove(dir_ / "PX");
    fs::remove(dir_ / "CX");
    fs::create_directory(dir_ / "CX");  // a folder where a file should be
    LoadResult r = loadDrugTable(dir_, table_);
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0].file, "PX");
    EXPECT_EQ(r.problems[0].reason, "missing");
    EXPECT_EQ(r.problems[1].file, "CX");
    EXPECT_NE(r.problems[1].reason.find("unreadable"), std::string::npos);
    EXPECT_NE(r.describe().find("data/PX: missing\n"), std::string::npos);
    EXPECT_EQ(r.folder, fs::absolute(dir_));
}

TEST_F(DataFolder, AMissingFolderNamesAllTenFilesAndWhereItLooked) {
    const fs::path nowhere = root_ / "no-such-folder";
    LoadResult r = loadDrugTable(nowhere, table_);
    ASSERT_EQ(r.problems.size(), static_cast<std::size_t>(kColumnCount));
    for (std::size_t i = 0; i < r.problems.size(); ++i) {
        EXPECT_EQ(r.problems[i].file, columnName(kAllColumns[i]));
        EXPECT_EQ(r.problems[i].reason, "missing");
    }
    EXPECT_EQ(r.folder, fs::absolute(nowhere));
}

TEST(TradeNameLookup, HighestEqualRowWinsAndEmptyFindsTheLastEmptyRow) {
    DrugTable t;
    for (int r = 1; r <= kRowCount; ++r)
        t.setCell(Column::TX, r, "x" + std::to_string(r));
    t.setCell(Column::TX, 7, "Alpha 10 tab");
    t.setCell(Column::TX, 9000, "Alpha 10 tab");
    t.setCell(Column::TX, 12, "Beta");
    t.setCell(Column::TX, 40, "");
    t.setCell(Column::TX, 41, "");
    struct Case {
        std::string text;
        int row;
    };
    const Case cases[] = {
        {"Alpha 10 tab", 9000},  // duplicates: the later row
        {"Beta", 12},
        {"beta", 0},  // letter case counts
        {"Beta ", 0},
        {"Bet", 0},
        {"", 41},  // the last row with an empty trade name
        {"x13000", 13000},
        {"Not found\nTry again", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.lookupTradeName(c.text), c.row) << c.text;
    EXPECT_EQ(DrugTable().lookupTradeName(""), kRowCount);
}

TEST(DrugTableReload, AShorterColumnEmptiesTheRowsOfTheLongerOne) {
    DrugTable table;
    table.assignColumn(Column::TX, {"a", "b", "c"});
    table.setCell(Column::GX, 7, "g");
    EXPECT_EQ(table.extent(), 7);
    table.assignColumn(Column::TX, {"x"});
    EXPECT_EQ(table.cell(Column::TX, 1), "x");
    EXPECT_EQ(table.cell(Column::TX, 2), "");
    EXPECT_EQ(table.cell(Column::TX, 3), "");
    table.assignColumn(Column::GX, {});
    EXPECT_EQ(table.cell(Column::GX, 7), "");
    EXPECT_EQ(table.extent(), 1);
}

}  // namespace
}  // namespace vadem
