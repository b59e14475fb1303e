// The name searches over the sample register (build/data, written from
// resources/sample-register.csv), each checked against a count made here, with a reader
// and a plain loop of our own over the CSV, so that neither side copies the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/DrugTableLoader.h"
#include "platform/RecordingServices.h"
#include "support/SampleCsv.h"
#include "ui/main/FormVadem717.h"

namespace vadem::testing {
namespace {

// One search to check: the form to pick, the boxes to set in turn, and the test's own predicate
// over a record that decides whether it must be listed.
struct SampleCase {
    const char* name;
    const char* form;
    std::vector<std::pair<const char*, const char*>> typed;  // box and text, in turn
    // Written independently of the window's code; it gives the expected rows when applied to every
    // record of the sample CSV.
    std::function<bool(const Product&)> matches;
};

// Reads the sample CSV once per test for the expected results, and loads the built data directory
// into the window for the results under test.
class NameSearchSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        records = sampleProducts();
        // The sample register has more than 10000 records, so a smaller count means the CSV was
        // not read.
        ASSERT_GT(records.size(), 10000u) << "resources/sample-register.csv not read";
        // Load is given a loader that fills the table from the data directory beside the binary; a
        // failed load fails the test with a hint on how to build the data.
        ASSERT_TRUE(w.Load([this] {
            return loadDrugTable(VADEM_BIN_DIR "/../data", table).ok() ? Result<void>()
                                                                       : fail("not loaded");
        })) << "the sample register is missing: build the sample_data target";
    }

    // Runs one case. It clears the form, picks the form and sets each box in order, then compares
    // the window's listed (trade name, row) pairs and found count with the ones the predicate
    // gives over the CSV.
    void check(const SampleCase& c) {
        SCOPED_TRACE(c.name);
        // Clears every box so no text from an earlier case takes part in this one.
        w.QQClearForm();
        const auto& items = w.ComboForms->items();
        // A form missing from the combo gives the item count, and the assert on the next line then
        // fails.
        w.ComboForms->userPick(
            static_cast<int>(std::find(items.begin(), items.end(), c.form) - items.begin()));
        ASSERT_EQ(w.ComboForms->text(), c.form);
        for (const auto& [box, text] : c.typed) {
            // setText fires the box's search as typing would; the boxes are looked up by name and
            // cast to TextBox.
            static_cast<ui::TextBox*>(w.find(box))->setText(text);
        }

        // Each listed entry: the row, shown by its trade name.
        std::vector<std::pair<std::string, int>> expected;
        // Record n sits at row n + 1, since register rows are numbered from 1.
        for (std::size_t n = 0; n < records.size(); ++n) {
            if (c.matches(records[n]))
                expected.emplace_back(records[n].tx, static_cast<int>(n) + 1);
        }
        // Descriptions differ between searches, so only the end of the status, the count, is
        // compared.
        const std::string suffix = "       Found item  =   " + std::to_string(expected.size());
        const std::string& status = w.LLLStatus->caption();
        // Checked first so that substr is never called with a suffix longer than the status.
        ASSERT_GE(status.size(), suffix.size()) << status;
        EXPECT_EQ(status.substr(status.size() - suffix.size()), suffix) << status;
        // An empty result lists the two notice lines, with no trade names to compare.
        if (expected.empty()) {
            EXPECT_EQ(w.List1->count(), 2);  // the notice
        } else {
            std::vector<std::pair<std::string, int>> listed;
            for (int i = 0; i < w.List1->count(); ++i)
                listed.emplace_back(w.List1->text(i), w.List1->row(i));
            // Compared as whole vectors, so both the order and the repeated rows must agree.
            EXPECT_TRUE(listed == expected) << "listed " << w.List1->count();
        }
    }

    std::vector<Product> records;
    platform::RecordingServices services;
    DrugTable table;
    // Declared after services and table, so both exist when the window is built from them.
    ui::FormVadem717 w{services, table};
};

// A form other than All Forms adds the condition that the trade name contains the form text, as
// the predicates show; an emptied generic box within a form lists every product of that form that
// has a generic name.
TEST_F(NameSearchSampleTest, TradeAndGenericName) {
    const SampleCase cases[] = {
        {"trade, two letters",
         "All Forms",
         {{"Text1", "am"}},
         [](const Product& r) { return has(r.tx, "am"); }},
        {"trade within tab",
         "tab",
         {{"Text1", "ta"}},
         [](const Product& r) { return has(r.tx, "ta") && has(r.tx, "tab"); }},
        {"trade, typical, within cap",
         "cap",
         {{"Text1", "kin"}},
         [](const Product& r) { return has(r.tx, "kin") && has(r.tx, "cap"); }},
        {"trade, no match", "All Forms", {{"Text1", "qqzz"}}, [](const Product&) { return false; }},
        {"generic, typical",
         "All Forms",
         {{"Text2", "cillin"}},
         [](const Product& r) { return has(r.gx, "cillin"); }},
        {"generic, one letter within amp",
         "amp",
         {{"Text2", "a"}},
         [](const Product& r) { return has(r.gx, "a") && has(r.tx, "amp"); }},
        {"generic emptied within syr",
         "syr",
         {{"Text2", "x"}, {"Text2", ""}},
         [](const Product& r) { return !r.gx.empty() && has(r.tx, "syr"); }},
        {"generic, no match", "eye", {{"Text2", "zzq"}}, [](const Product&) { return false; }},
    };
    for (const auto& c : cases)
        check(c);
}

// Text4 searches the generic name and Text5 the trade name. Text5 alone still requires a generic
// name.
TEST_F(NameSearchSampleTest, PartialNames) {
    const SampleCase cases[] = {
        {"generic part, one letter",
         "All Forms",
         {{"Text4", "p"}},
         [](const Product& r) { return has(r.gx, "p"); }},
        {"generic part, typical",
         "All Forms",
         {{"Text4", "pril"}},
         [](const Product& r) { return has(r.gx, "pril"); }},
        {"combined",
         "All Forms",
         {{"Text4", "para"}, {"Text5", "tab"}},
         [](const Product& r) { return has(r.gx, "para") && has(r.tx, "tab"); }},
        {"combined without a generic part",
         "All Forms",
         {{"Text5", "caf"}},
         [](const Product& r) { return has(r.tx, "caf") && !r.gx.empty(); }},
    };
    for (const auto& c : cases)
        check(c);
}

// The segment boxes of a row must all match the same name. Emptying the second trade segment
// yields no rows, so that predicate is always false.
TEST_F(NameSearchSampleTest, Segments) {
    const SampleCase cases[] = {
        {"generic 1",
         "All Forms",
         {{"TextGenEX1", "diclo"}},
         [](const Product& r) { return has(r.gx, "diclo"); }},
        {"generic 2, either order",
         "All Forms",
         {{"TextGenEX1", "caf"}, {"TextGenEX2", "PARA"}},
         [](const Product& r) { return has(r.gx, "caf") && has(r.gx, "para"); }},
        {"generic 3",
         "All Forms",
         {{"TextGenEX1", "metformin"}, {"TextGenEX2", "gliben"}, {"TextGenEX3", "hydro"}},
         [](const Product& r) {
             // All three generic segments must occur, in any order.
             return has(r.gx, "metformin") && has(r.gx, "gliben") && has(r.gx, "hydro");
         }},
        {"generic 3 over an empty second",
         "All Forms",
         {{"TextGenEX1", "calcium"}, {"TextGenEX3", "ferol"}},
         [](const Product& r) { return has(r.gx, "calcium") && has(r.gx, "ferol"); }},
        {"trade 1, one letter",
         "All Forms",
         {{"TextTradeEX1", "a"}},
         [](const Product& r) { return has(r.tx, "a"); }},
        {"trade 2",
         "All Forms",
         {{"TextTradeEX1", "a"}, {"TextTradeEX2", "tab"}},
         [](const Product& r) { return has(r.tx, "a") && has(r.tx, "tab"); }},
        {"trade 3",
         "All Forms",
         {{"TextTradeEX1", "a"}, {"TextTradeEX2", "tab"}, {"TextTradeEX3", "500"}},
         [](const Product& r) { return has(r.tx, "a") && has(r.tx, "tab") && has(r.tx, "500"); }},
        {"trade 2 emptied",
         "All Forms",
         {{"TextTradeEX1", "a"}, {"TextTradeEX2", "t"}, {"TextTradeEX2", ""}},
         [](const Product&) { return false; }},
    };
    // The cases run in order in one test; check clears the form between them.
    for (const auto& c : cases)
        check(c);
}

}  // namespace
}  // namespace vadem::testing
