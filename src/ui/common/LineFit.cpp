#include "ui/common/LineFit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vadem::ui {
namespace {

constexpr int kStep = 5;  // percent, between the stretches and sizes tried
constexpr std::string_view kNoBreakSpace = "\u00A0";

// The largest fit, from the designed font down to `smallest` percent of its size, at which
// `text` takes no more than `width`: the stretch first, then the size at the narrowest.
std::optional<CaptionFit> fitsSomewhere(std::string_view text, double width, int smallest,
                                        const CaptionMeasurer& m) {
    for (int s = 100; s >= kNarrowestStretch; s -= kStep) {
        if (m.lineWidth(text, {s, 100}) <= width) return CaptionFit{s, 100};
    }
    for (int size = 100 - kStep; size >= smallest; size -= kStep) {
        if (m.lineWidth(text, {kNarrowestStretch, size}) <= width)
            return CaptionFit{kNarrowestStretch, size};
    }
    return std::nullopt;
}

// `text` without the blanks at its end (a start cut after a word).
std::string_view trimmedEnd(std::string_view text) {
    for (;;) {
        if (text.ends_with(' ')) {
            text.remove_suffix(1);
        } else if (text.ends_with(kNoBreakSpace)) {
            text.remove_suffix(kNoBreakSpace.size());
        } else {
            return text;
        }
    }
}

// The bytes of the longest start of `text` (whole characters, its end blanks dropped) that
// with kEllipsis after it takes no more than `width` at `fit`.
std::size_t longestStart(std::string_view text, double width, CaptionFit fit,
                         const CaptionMeasurer& m) {
    std::vector<std::size_t> ends;  // where each character ends
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    }
    auto fits = [&](std::size_t bytes) {
        std::string start(trimmedEnd(text.substr(0, bytes)));
        start += kEllipsis;
        return m.lineWidth(start, fit) <= width;
    };
    // A longer start never takes less room: the longest that fits, by halves.
    std::size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits (none: 0), ends[hi] not tried
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(ends[mid - 1])) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo == 0 ? 0 : trimmedEnd(text.substr(0, ends[lo - 1])).size();
}

}  // namespace

bool isFigure(std::string_view text) {
    const bool digit =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool blank = text.find_first_of(" \t") != std::string_view::npos ||
                       text.find(kNoBreakSpace) != std::string_view::npos;
    return digit && !blank;
}

LineFit fitLabel(std::string_view text, bool arabic, int width, int height,
                 const CaptionMeasurer& measure) {
    if (arabic || width <= 0 || height <= 0 || text.empty() || height >= 2 * measure.lineHeight({}))
        return {.fit = fitCaption(text, arabic, width, height, measure)};
    if (const auto fit = fitsSomewhere(text, width, kSmallestSize, measure)) return {.fit = *fit};
    LineFit line;
    line.fit = {kNarrowestStretch, 100};
    line.kept = longestStart(text, width, line.fit, measure);
    line.cut = true;
    return line;
}

LineFit fitBox(std::string_view text, int width, const CaptionMeasurer& measure) {
    LineFit line;
    if (text.empty() || width <= 0) return line;
    if (isFigure(text)) {
        if (const auto fit = fitsSomewhere(text, width, kLastResortSize, measure))
            return {.fit = *fit};
    } else if (measure.lineWidth(text, {}) <= width) {
        return line;
    }
    line.cut = true;
    return line;
}

std::string shownText(std::string_view text, const LineFit& fit) {
    if (fit.kept >= text.size()) return std::string(text);
    std::string shown(text.substr(0, fit.kept));
    shown += kEllipsis;
    return shown;
}

std::string cutToolTip(std::string_view text, std::string_view tip) {
    // A no-break space keeps a caption on its line; the tip may give it with a plain one.
    std::string plain(text);
    for (std::size_t at = plain.find(kNoBreakSpace); at != std::string::npos;
         at = plain.find(kNoBreakSpace, at))
        plain.replace(at, kNoBreakSpace.size(), " ");
    if (tip.find(plain) != std::string_view::npos) return std::string(tip);
    if (tip.empty()) return plain;
    return plain + "\n" + std::string(tip);
}

}  // namespace vadem::ui
