/*
 * Checks the main window's searches on the full sample register. Each test drives controls of the
 * window `w`, then builds the expected rows with a lambda over the same products. rowsWhere turns
 * that lambda into row numbers, and expectListed compares them with list1Rows and with the count
 * on the status line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/Fixture.h"
#include "support/SampleCsv.h"

// The searches over the sample register, each checked against a plain loop of its own
// over the CSV the register is made from.
namespace vadem::testing {
namespace {

using RowList = std::vector<int>;

// Prices in the register are plain decimals, sometimes followed by letters.
double priceOf(const std::string& text) {
    // Blanks, tabs and newlines are dropped first, so strtod then stops only at the first letter.
    // For example, "12.50 tab" becomes "12.50tab" and reads as 12.5, and text with no leading
    // number reads as 0.
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    return std::strtod(s.c_str(), nullptr);
}

class SampleRegisterSearchTest : public MainWindowTest {
protected:
    void SetUp() override {
        products = sampleProducts();
        // A missing sample skips the test rather than failing it. More than 10000 products are
        // required, so every search here also covers rows past 10000.
        if (products.empty()) GTEST_SKIP() << "no sample register";
        ASSERT_GT(products.size(), 10000u);
        load(products);
    }
    // Rows (from 1) of the products that pass `keep`.
    template <class Keep>
    RowList rowsWhere(Keep keep) const {
        RowList rows;
        for (std::size_t i = 0; i < products.size(); ++i) {
            // Row numbers start from 1: the product at index 0 is row 1.
            if (keep(products[i])) rows.push_back(static_cast<int>(i) + 1);
        }
        return rows;
    }
    int pick(const ui::ComboBox& box, std::string_view item) const {
        const auto& items = box.items();
        // Gives the item's index in the box; an item not in it gives the list's size, one past the
        // last index.
        return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
    }
    void expectListed(const RowList& expected) {
        ASSERT_FALSE(expected.empty());  // a query that shows something
        EXPECT_EQ(list1Rows(), expected);
        // The count must equal the number of expected rows: 3 rows end the status in "Found item
        // =   3", with two blanks before the sign and three after.
        EXPECT_TRUE(status().ends_with("Found item  =   " + std::to_string(expected.size())))
            << status();
    }

    std::vector<Product> products;
};

TEST_F(SampleRegisterSearchTest, CategoriesAndYear) {
    w->Combo1->userPick(pick(*w->Combo1, "Hospitals"));
    // Categories are checked against words in the trade name, "All Drugs" against every row that
    // has one, and the year against RX holding "2009" anywhere.
    expectListed(rowsWhere([](const Product& p) { return has(p.tx, "hospital"); }));
    w->Combo1->userPick(pick(*w->Combo1, "Cancelled"));
    expectListed(rowsWhere([](const Product& p) { return has(p.tx, "cancelled"); }));
    w->Combo1->userPick(pick(*w->Combo1, "All Drugs"));
    expectListed(rowsWhere([](const Product& p) { return !p.tx.empty(); }));
    w->ComboYear->userPick(pick(*w->ComboYear, "2009"));
    expectListed(
        rowsWhere([](const Product& p) { return p.rx.find("2009") != std::string::npos; }));
}

// On the sample, the company list is the designed one: 443 entries, three names twice,
// sorted without regard to case.
TEST_F(SampleRegisterSearchTest, TheDesignedCompanyList) {
    // 443 names with 440 distinct means exactly three appear twice. Neighbours are compared in
    // lower case with <=, so equal names side by side pass.
    ASSERT_EQ(w->List2->count(), 443);
    std::set<std::string> distinct;
    for (int i = 0; i < w->List2->count(); ++i) {
        const std::string name(w->List2->text(i));
        distinct.insert(name);
        if (i > 0) {
            EXPECT_LE(lower(std::string(w->List2->text(i - 1))), lower(name));
        }
    }
    EXPECT_EQ(distinct.size(), 440u);
}

TEST_F(SampleRegisterSearchTest, CompanyAndRegistrationId) {
    w->TextCoSearch->setText("pharma");
    expectListed(rowsWhere([](const Product& p) { return has(p.cx, "pharma"); }));
    // The ID box matches by prefix. "4" compares as written, while "imp" is compared with the
    // lowercased ID, so IDs starting "IMP" also match.
    w->TextID->setText("4");
    EXPECT_EQ(list1Rows(), rowsWhere([](const Product& p) { return p.id.starts_with("4"); }));
    w->TextID->setText("imp");
    EXPECT_EQ(list1Rows(),
              rowsWhere([](const Product& p) { return lower(p.id).starts_with("imp"); }));
}

TEST_F(SampleRegisterSearchTest, PricesAndRanges) {
    w->Text7->setText("7");
    // A price that reads exactly 7 matches, so "7", "7.00" and "7 LE" count while "7.5" does not.
    expectListed(rowsWhere([](const Product& p) { return !p.tx.empty() && priceOf(p.px) == 7; }));
    w->ComboForms->userPick(pick(*w->ComboForms, "tab"));
    expectListed(
        rowsWhere([](const Product& p) { return priceOf(p.px) == 7 && has(p.tx, "tab"); }));

    w->Text8->setText("7");
    // With Text8 at 7 and Combo2 at "2.00", the expected prices run from 5 to 9 inclusive. Text9
    // then keeps that range and narrows it to trade names containing "cap".
    w->Combo2->userPick(pick(*w->Combo2, "2.00"));
    expectListed(rowsWhere([](const Product& p) {
        const double v = priceOf(p.px);
        return !p.tx.empty() && v >= 5 && v <= 9;
    }));
    w->Text9->setText("cap");
    expectListed(rowsWhere([](const Product& p) {
        const double v = priceOf(p.px);
        return has(p.tx, "cap") && v >= 5 && v <= 9;
    }));
}

TEST_F(SampleRegisterSearchTest, Finder) {
    w->Command15->userClick();
    w->Combo4->userPick(pick(*w->Combo4, "B"));
    w->Combo3->userPick(pick(*w->Combo3, "tab"));
    w->Command16->userClick();
    const RowList expected =
        rowsWhere([](const Product& p) { return p.tx.starts_with("B") && has(p.tx, "tab"); });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(list1Rows(), expected);
}

}  // namespace
}  // namespace vadem::testing
