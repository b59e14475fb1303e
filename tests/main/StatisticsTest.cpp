/*
 * Checks the ingredient counts. countPlusSigns and sharePercent are tested on their own, then the
 * panel buttons that list products by the plus signs in their scientific name and report their
 * share of all products in a message box. The fixture puts eleven products, two past row 10000,
 * and opens the panel with Command13. Each button's list, message, status and list colour are then
 * compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/AlternativeScans.h"
#include "search/TextRules.h"
#include "support/Fixture.h"

namespace vadem::testing {
namespace {

TEST(CountPlusSigns, CountsEveryCharacterButTheLast) {
    struct Case {
        std::string text;
        int count;
    };
    // Only the final character is skipped, so a sign there never counts while any sign before it
    // does. For example, "a + b +" holds two signs but gives 1.
    const std::vector<Case> cases = {
        {"", 0},
        {"+", 0},  // the only character is the last
        {"++", 1},
        {"paracetamol", 0},
        {"amoxicillin+clavulanic acid", 1},
        {"a+b+c+d", 3},
        {"x+", 0},    // trailing sign never examined
        {"+x", 1},    // leading one is
        {"a++b", 2},  // two in a row
        {"a + b +", 1},
        {"كلورفينيرامين+باراسيتامول+", 1},  // the last character, not the last byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::countPlusSigns(c.text), c.count) << c.text;
}

TEST(SharePercent, IsExactAndTruncated) {
    struct Case {
        int count, products, percent;
    };
    // The share is count times 100 over products, rounded down. 10000 of 13000 is 76.9 and gives
    // 76, 2 of 3 gives 66, and zero products gives 0 whatever the count.
    const std::vector<Case> cases = {
        {2900, 10000, 29},  // floating point would say 28
        {10000, 13000, 76}, {6500, 13000, 50}, {13000, 13000, 100}, {1, 3, 33},
        {2, 3, 66},         {0, 13000, 0},     {0, 0, 0},           {5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search::sharePercent(c.count, c.products), c.percent)
            << c.count << " of " << c.products;
    }
}

// Set on List1 before any button is pressed, to show that listing keeps the list's colour.
constexpr ui::Rgb kBlue{0, 0, 255};

class StatisticsTest : public MainWindowTest {
protected:
    // Eleven products: one to five ingredients, the edges of the plus-sign count, an empty
    // scientific name, and two products past row 10000 that count like any other.
    void SetUp() override {
        // Put before load, so with the nine loaded rows the register holds 11 products. The
        // numbers after each row are its plus-sign counts.
        put(10500, {.tx = "Late", .gx = "kappa"});  // 0
        put(13000, {.tx = "Last", .gx = "a++b"});   // 2
        load({
            {.tx = "One", .gx = "alpha"},        // 1: 0 signs
            {.tx = "Two", .gx = "alpha+beta"},   // 2: 1
            {.tx = "Three", .gx = "a+b+c"},      // 3: 2
            {.tx = "Four", .gx = "a+b+c+d"},     // 4: 3
            {.tx = "Five", .gx = "a+b+c+d+e"},   // 5: 4, never listed
            {.tx = "Nameless", .gx = ""},        // 6: never listed
            {.tx = "Trailing", .gx = "x+"},      // 7: 0
            {.tx = "Leading", .gx = "+x"},       // 8: 1
            {.tx = "Pair", .gx = "iota+kappa"},  // 9: 1
        });
        // Opens the counting panel PPPCounting, which holds the four buttons.
        w->Command13->userClick();
    }
};

TEST_F(StatisticsTest, EachButtonListsItsCountsAndReportsItsShareOfAllProducts) {
    ASSERT_EQ(table.productCount(), 11);
    struct Case {
        ui::Button* button;
        std::vector<std::string> names;
        std::string message;
    };
    // The buttons take at most 0, 1, 2 and 3 signs, listing 3, 6, 8 and 9 of the 11 products. So
    // 300/11, 600/11, 800/11 and 900/11 truncate to 27, 54, 72 and 81. Nameless is never listed
    // yet still counts among the 11.
    const std::vector<Case> cases = {
        {w->Command8,
         {"One", "Trailing", "Late"},
         "The products contains Only on active conistituent  =   27 %of total drugs"},
        {w->Command9,
         {"One", "Two", "Trailing", "Leading", "Pair", "Late"},
         "The products contains only -one or Two -active conistituent  =   54 %of total drugs"},
        {w->Command10,
         {"One", "Two", "Three", "Trailing", "Leading", "Pair", "Late", "Last"},
         "The products contains only -1 or 2 or 3 -active conistituent  =   72 %of total drugs"},
        {w->Command14,
         {"One", "Two", "Three", "Four", "Trailing", "Leading", "Pair", "Late", "Last"},
         "The products contains only -1 or 2 or 3 or 4-active conistituent  =   81 %of total "
         "drugs"},
    };
    // The status line says what the list now holds and how many; the colour stays.
    const std::vector<std::string> statuses = {
        "All drugs which contain only one active ingredient",
        "All drugs which contain one or two active ingredients",
        "All drugs which contain 1, 2 or 3 active ingredients",
        "All drugs which contain 1, 2, 3 or 4 active ingredients"};
    // Set first so that each click is seen to replace the status while the colour set below stays.
    w->setStatus("previous search");
    w->List1->setForeColor(kBlue);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.button->name());
        // Cleared per button, so the check sees only that click's message.
        services.messages.clear();
        // The list is complete when the message box shows.
        services.onMessageBox = [&](const std::string&) { EXPECT_EQ(list1(), c.names); };
        c.button->userClick();
        EXPECT_EQ(services.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(status(),
                  statuses[i] + "       Found item  =   " + std::to_string(c.names.size()));
        EXPECT_EQ(listColor(), kBlue);
        EXPECT_TRUE(w->PPPCounting->visible());
    }
}

// A row with a scientific name but no trade name is no product: counted, it put the last
// button at 107 % of a register of one product.
TEST_F(MainWindowTest, RowsWithoutTradeNameAreNeitherListedNorCounted) {
    // The two rows with only a scientific name leave one product, so each button lists "Only" and
    // reports 1 of 1, 100 %.
    load({{.tx = "Only", .gx = "alpha"}, {.tx = "", .gx = "beta"}, {.tx = "", .gx = "gamma"}});
    ASSERT_EQ(table.productCount(), 1);
    w->Command13->userClick();
    for (ui::Button* b : {w->Command8, w->Command9, w->Command10, w->Command14}) {
        SCOPED_TRACE(b->name());
        services.messages.clear();
        b->userClick();
        EXPECT_EQ(list1(), std::vector<std::string>{"Only"});
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_NE(services.messages[0].find("=   100 %of total drugs"), std::string::npos)
            << services.messages[0];
    }
}

TEST_F(StatisticsTest, PanelOpensClosesAndExplains) {
    EXPECT_TRUE(w->PPPCounting->visible());
    // Command11 shows one explanation. Command12 closes the panel after Command8 has listed the
    // three products with no sign.
    w->Command11->userClick();
    EXPECT_EQ(services.messages,
              std::vector<std::string>{
                  "يتخيل البعض انه من الصعوبة كتابة المنتجات التي تحتوي علي اكثر من ثلاثة "
                  "مركبات بالاسم العلمي لكن عندما يعلم ان اقل من 3 لكل مائة هي فقط تحمل هذه "
                  "الصفة فلا مجال للخوف من هذه النقطة وللعلم ان هذه المنتجات المركبة هي عبارة "
                  "عن ادوية فيتامينات ومطهرات مهبلية يمكن كتابتها بوظيفتها"});
    w->Command8->userClick();
    w->Command12->userClick();
    EXPECT_FALSE(w->PPPCounting->visible());
    EXPECT_EQ(list1().size(), 3u);  // the listed products stay
}

class EmptyStatisticsTest : public MainWindowTest {};

TEST_F(EmptyStatisticsTest, NothingFoundLeavesTheListEmptyWithoutNotice) {
    // A row with a trade name but no scientific name is never listed, so even the widest button
    // lists nothing. Its message still comes, at 0 %.
    load({{.tx = "Only trade names"}});
    w->Command13->userClick();
    w->Command14->userClick();
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(services.messages.back(),
              "The products contains only -1 or 2 or 3 or 4-active conistituent  =   0 %of total "
              "drugs");
}

TEST_F(EmptyStatisticsTest, AnEmptyRegisterReportsZero) {
    load({});
    w->Command13->userClick();
    // With no products at all, sharePercent's zero-products rule gives 0 % instead of dividing by
    // zero.
    w->Command8->userClick();
    EXPECT_EQ(services.messages.back(),
              "The products contains Only on active conistituent  =   0 %of total drugs");
}

}  // namespace
}  // namespace vadem::testing
