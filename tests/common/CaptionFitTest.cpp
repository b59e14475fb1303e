#include "ui/common/CaptionFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vadem::ui {
namespace {

// Every character (space too) 10 px across and lines 20 px apart at the designed size,
// both scaled by the size and the width by the stretch; lines broken greedily at spaces.
// `lineExtra` widens each wrapped line beyond the sum of its words (kerning, shaping the
// word-by-word model cannot see), so that the model's guess misses.
class FakeMeasurer final : public CaptionMeasurer {
public:
    explicit FakeMeasurer(double lineExtra = 0) : lineExtra_(lineExtra) {}

    double lineWidth(std::string_view text, CaptionFit fit) const override {
        return double(text.size()) * unit(fit);
    }

    TextExtent wrapped(std::string_view text, CaptionFit fit, double width) const override {
        double widest = 0, filled = -1;
        int lines = 0;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t to = std::min(text.find(' ', from), text.size());
            const double word = double(to - from) * unit(fit);
            const double joined = filled + unit(fit) + word;
            if (filled >= 0 && joined + lineExtra_ <= width) {
                filled = joined;
            } else {
                if (filled >= 0) widest = std::max(widest, filled + lineExtra_);
                filled = word;
                ++lines;
            }
            from = to + 1;
        }
        widest = std::max(widest, filled + lineExtra_);
        return {widest, lines * lineHeight(fit)};
    }

    double lineHeight(CaptionFit fit) const override { return 20.0 * fit.size / 100; }

private:
    static double unit(CaptionFit fit) { return 10.0 * fit.size / 100 * fit.stretch / 100; }
    double lineExtra_;
};

TEST(CaptionFit, TheWidestStretchThenTheLargestSizeThatKeepsTheCaptionInItsBox) {
    struct Case {
        std::string_view text;
        bool arabic;
        int width, height;
        CaptionFit expected;
        const char* why;
    };
    // "aaaa bbbb" is 90 px across; an Arabic caption keeps 3 px free at the line's end.
    const Case cases[] = {
        {"aaaa bbbb", true, 100, 20, {100, 100}, "fits as designed"},
        {"aaaa bbbb", true, 93, 20, {100, 100}, "fits with its slack exactly"},
        {"aaaa bbbb", true, 92, 20, {95, 100}, "a pixel short: narrowed a step"},
        {"aaaa bbbb", true, 80, 20, {85, 100}, "narrowed only as far as needed"},
        {"aaaa bbbb", true, 80, 40, {100, 100}, "a second line: broken, not narrowed"},
        {"aaaa bbbb", true, 60, 20, {70, 90}, "no stretch fits: a little smaller too"},
        {"aaaa bbbb", true, 50, 20, {70, 70}, "the last resort: smaller still, narrowest"},
        {"aaaa bbbb", true, 40, 20, {70, 100}, "nothing fits: narrowest, designed size"},
        {"aaaa bbbb", true, 80, 8, {85, 100}, "a box lower than a line shows one"},
        {"ID", false, 20, 20, {100, 100}, "a Latin word that fits keeps its font"},
        {"ID", false, 19, 20, {95, 100}, "a word a pixel too wide is narrowed, no slack"},
        {"ID", false, 10, 20, {100, 100}, "a word far too wide keeps its font and is cut"},
        {"aaaa bbbb", false, 50, 60, {100, 100}, "Latin words break onto lines as designed"},
        {"aaaa bbbb", false, 80, 20, {85, 100}, "one line high: the whole line must fit"},
        {"aaaa bbbb", false, 50, 20, {100, 100}, "one line far too long is cut"},
        {"", true, 80, 20, {100, 100}, "no text"},
        {"aaaa bbbb", true, 0, 20, {100, 100}, "no box"},
    };
    const FakeMeasurer measure;
    for (const Case& c : cases) {
        const CaptionFit got = fitCaption(c.text, c.arabic, c.width, c.height, measure);
        EXPECT_EQ(got, c.expected)
            << c.why << ": got " << got.stretch << "% at " << got.size << "%";
    }
}

// The search starts from a model of the drawing (the words' widths) to measure few times;
// where the drawing needs more room than the model sees, the answer is still the one that
// trying every stretch at every size, widest and largest first, gives.
TEST(CaptionFit, AModelThatMissesStillGivesTheWidestStretchThatFits) {
    const std::string captions[] = {"aaaa bbbb", "aa bbbbbb cc ddd eeeeeee f",
                                    "abcdefghijklmnop qr"};
    const FakeMeasurer measure(7);
    auto fits = [&](const std::string& text, int width, int height, CaptionFit fit) {
        const double line = measure.lineHeight(fit);
        const TextExtent need = measure.wrapped(text, fit, width - kCaptionSlack);
        return need.width <= width - kCaptionSlack &&
               int((need.height + line / 2) / line) <= std::max(1, int(height / line));
    };
    int narrowed = 0, smaller = 0;
    for (const std::string& text : captions) {
        for (int width = 30; width <= 200; width += 7) {
            for (int height : {20, 40, 60}) {
                CaptionFit expected{kNarrowestStretch, 100};
                bool found = false;
                for (int size = 100; size >= kSmallestSize && !found; size -= 5) {
                    for (int s = 100; s >= kNarrowestStretch && !found; s -= 5) {
                        if (fits(text, width, height, {s, size})) {
                            expected = {s, size};
                            found = true;
                        }
                    }
                }
                for (int size = kSmallestSize - 5; size >= kLastResortSize && !found; size -= 5) {
                    if (fits(text, width, height, {kNarrowestStretch, size})) {
                        expected = {kNarrowestStretch, size};
                        found = true;
                    }
                }
                const CaptionFit got = fitCaption(text, true, width, height, measure);
                EXPECT_EQ(got, expected) << text << " in " << width << " x " << height << ": "
                                         << got.stretch << "% at " << got.size << "%";
                narrowed += expected.stretch < 100 ? 1 : 0;
                smaller += expected.size < 100 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(narrowed, 10) << "the table must make the search narrow";
    EXPECT_GT(smaller, 3) << "and make it smaller";
}

}  // namespace
}  // namespace vadem::ui
