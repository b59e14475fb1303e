#include "ui/common/CaptionFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vadem::ui {
namespace {

constexpr int kStep = 5;  // percent, between the stretches and sizes tried

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string_view::npos) to = text.size();
        if (to > from) words.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return words;
}

CaptionFit fitLatin(std::string_view text, int width, int height, const CaptionMeasurer& m) {
    const std::vector<std::string_view> words = wordsOf(text);
    // A box one line high (the status line) has no second line to break onto.
    const bool oneLine = height < 2 * m.lineHeight({});
    auto fits = [&](CaptionFit fit) {
        if (oneLine && m.lineWidth(text, fit) > width) return false;
        return std::all_of(words.begin(), words.end(),
                           [&](std::string_view w) { return m.lineWidth(w, fit) <= width; });
    };
    if (fits({})) return {};
    for (int s = 100 - kStep; s >= kNarrowestStretch; s -= kStep) {
        if (fits({s, 100})) return {s, 100};
    }
    return {};
}

// The widest stretch from `from` down to the narrowest at which `fits` holds (a narrower
// drawing never needs more room), or 0. Each try lays the text out, so the search starts
// at `guess` and measures only around it.
template <typename Fits>
int widestFitting(int from, int guess, const Fits& fits) {
    guess = std::clamp(guess / kStep * kStep, kNarrowestStretch, from);
    if (fits(guess)) {
        int best = guess;
        while (best + kStep <= from && fits(best + kStep))
            best += kStep;
        return best;
    }
    for (int s = guess - kStep; s >= kNarrowestStretch; s -= kStep) {
        if (fits(s)) return s;
    }
    return 0;
}

CaptionFit fitArabic(std::string_view text, int width, int height, const CaptionMeasurer& m) {
    const int room = width - kCaptionSlack;
    auto fits = [&](CaptionFit fit) {
        const double line = std::max(1.0, std::round(m.lineHeight(fit)));
        // A box lower than one line still shows one.
        const int lines = std::max(1, int(height / line));
        const TextExtent need = m.wrapped(text, fit, room);
        return need.width <= room && int((need.height + line / 2) / line) <= lines;
    };
    const std::vector<std::string_view> words = wordsOf(text);
    for (int size = 100; size >= kSmallestSize; size -= kStep) {
        if (fits({100, size})) return {100, size};
        // A model of the drawing: the words' natural widths wrapped greedily into the box
        // widened by 100/stretch. The widest stretch whose lines fit there is where the
        // measured search starts.
        const CaptionFit natural{100, size};
        const double space = m.lineWidth(" ", natural);
        const double line = std::max(1.0, std::round(m.lineHeight(natural)));
        const int lines = std::max(1, int(height / line));
        std::vector<double> advances;
        for (std::string_view w : words)
            advances.push_back(m.lineWidth(w, natural));
        auto modelFits = [&](int s) {
            const double widened = room * 100.0 / s;
            int used = 1;
            double filled = 0;
            for (double a : advances) {
                if (a > widened) return false;
                if (filled > 0 && filled + space + a > widened) {
                    ++used;
                    filled = a;
                } else {
                    filled += (filled > 0 ? space : 0) + a;
                }
            }
            return used <= lines;
        };
        int guess = kNarrowestStretch;
        for (int s = 100 - kStep; s >= kNarrowestStretch; s -= kStep) {
            if (modelFits(s)) {
                guess = s;
                break;
            }
        }
        const int stretch = widestFitting(100 - kStep, guess, [&](int s) {
            return fits({s, size});
        });
        if (stretch != 0) return {stretch, size};
    }
    // A window shrunk to a small screen rounds its fonts up against its boxes: where even
    // that loses a word, smaller still, rather than a line broken out of sight.
    for (int size = kSmallestSize - kStep; size >= kLastResortSize; size -= kStep) {
        if (fits({kNarrowestStretch, size})) return {kNarrowestStretch, size};
    }
    return {kNarrowestStretch, 100};
}

}  // namespace

CaptionFit fitCaption(std::string_view text, bool arabic, int width, int height,
                      const CaptionMeasurer& measure) {
    if (width <= 0 || height <= 0 || text.empty()) return {};
    return arabic ? fitArabic(text, width, height, measure)
                  : fitLatin(text, width, height, measure);
}

}  // namespace vadem::ui
