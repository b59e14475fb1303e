#include "ui/common/LineFit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vadem::ui {
namespace {

// Every character 10 px across and lines 20 px apart at the designed size, both scaled by
// the size and the width by the stretch. Characters, not bytes: the ellipsis is one.
class FakeMeasurer final : public CaptionMeasurer {
public:
    double lineWidth(std::string_view text, CaptionFit fit) const override {
        int characters = 0;
        for (char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return characters * 10.0 * fit.size / 100 * fit.stretch / 100;
    }
    TextExtent wrapped(std::string_view text, CaptionFit fit, double /*width*/) const override {
        return {lineWidth(text, fit), lineHeight(fit)};
    }
    double lineHeight(CaptionFit fit) const override { return 20.0 * fit.size / 100; }
};

TEST(LineFit, ALabelOnOneLineShowsItsCaptionWholeSmallerOrVisiblyCut) {
    struct Case {
        std::string_view text;
        int width, height;
        CaptionFit fit;
        std::string_view shown;  // what the label draws
        bool cut;
        const char* why;
    };
    // "was 247.40" is 100 px across as designed; the old price of the detail panel.
    const Case cases[] = {
        {"was 247.40", 100, 20, {100, 100}, "was 247.40", false, "fits as designed"},
        {"was 247.40", 85, 20, {85, 100}, "was 247.40", false, "narrowed as far as needed"},
        {"was 247.40", 60, 20, {70, 85}, "was 247.40", false, "narrowest, then smaller"},
        {"was 247.40", 50, 20, {70, 100}, "was 24\u2026", true, "no smaller: cut, marked"},
        {"was\u00A0247.40", 50, 20, {70, 100}, "was\u00A024\u2026", true, "one word alike"},
        {"was 247.40", 34, 20, {70, 100}, "was\u2026", true, "no blank before the mark"},
        {"7984675.90", 8, 20, {70, 100}, "\u2026", true, "no room for a digit: the mark"},
        {"was 247.40", 60, 40, {100, 100}, "was 247.40", false, "two lines high: it wraps"},
        {"\u0633\u0639\u0631 247",
         30,
         20,
         {70, 100},
         "\u0633\u0639\u0631 247",
         false,
         "Arabic keeps its own fitting"},
        {"", 50, 20, {100, 100}, "", false, "no caption"},
    };
    const FakeMeasurer m;
    for (const Case& c : cases) {
        const bool arabic = c.text.starts_with("\u0633");
        const LineFit fit = fitLabel(c.text, arabic, c.width, c.height, m);
        EXPECT_EQ(fit.fit, c.fit) << c.why;
        EXPECT_EQ(shownText(c.text, fit), c.shown) << c.why;
        EXPECT_EQ(fit.cut, c.cut) << c.why;
        if (!c.cut) continue;
        // What is drawn fits, and one character more would not have.
        EXPECT_LE(m.lineWidth(shownText(c.text, fit), fit.fit), c.width) << c.why;
    }
}

TEST(LineFit, ABoxShowsAFigureWholeDownToTheSmallestSizeAndCutsOnlyBeyond) {
    struct Case {
        std::string_view text;
        int width;
        LineFit expected;
        const char* why;
    };
    // "2706222269" is 100 px across as designed.
    const Case cases[] = {
        {"2706222269", 100, {}, "fits as designed"},
        {"2706222269", 90, {.fit = {90, 100}}, "narrowed"},
        {"2706222269", 42, {.fit = {70, 60}}, "narrowest and smallest"},
        {"2706222269", 41, {.cut = true}, "beyond: its start shows, designed"},
        {"H0000003064", 54, {.fit = {70, 70}}, "an id with a letter is a figure"},
        {"amoxicillin", 100, {.cut = true}, "a word is never made smaller"},
        {"amoxicillin", 110, {}, "a word that fits"},
        {"", 10, {}, "nothing typed"},
    };
    const FakeMeasurer m;
    for (const Case& c : cases) {
        const LineFit fit = fitBox(c.text, c.width, m);
        EXPECT_EQ(fit, c.expected) << c.why;
        // A figure shows whole wherever it is not cut.
        if (!fit.cut) {
            EXPECT_LE(m.lineWidth(c.text, fit.fit), c.width) << c.why;
        }
    }
}

TEST(LineFit, FiguresAreTextsWithADigitAndNoBlank) {
    for (std::string_view figure : {"1601.75", "2706222269", "H0000003064", "443-149-16", "5"})
        EXPECT_TRUE(isFigure(figure)) << figure;
    for (std::string_view other :
         {"", "amoxil", "500 mg", "was\u00A0247.40", "12\t5", "\u0627\u0644\u0633\u0639\u0631"})
        EXPECT_FALSE(isFigure(other)) << other;
}

TEST(LineFit, TheToolTipOfACutTextGivesItWholeBeforeTheControlsOwnTip) {
    struct Case {
        std::string_view text, tip, expected;
    };
    const Case cases[] = {
        {"7984675.90", "", "7984675.90"},
        {"2706222269", "\u0628\u062d\u062b", "2706222269\n\u0628\u062d\u062b"},
        // The old price's own tip already says it, with a plain space.
        {"was\u00A0247.40", "was 247.40 before the last update (-1.2%)",
         "was 247.40 before the last update (-1.2%)"},
        {"was\u00A0247.40", "", "was 247.40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutToolTip(c.text, c.tip), c.expected) << c.text;
}

}  // namespace
}  // namespace vadem::ui
