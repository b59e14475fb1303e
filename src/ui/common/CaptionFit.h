#pragma once

#include <string_view>

// How a caption is fitted to its box, for every view: the rule is written here once, over
// what each view measures with its own toolkit.
namespace vadem::ui {

// A caption's font as drawn: the control's designed font at `size` percent of its designed
// size, narrowed across to `stretch` percent of its natural width.
struct CaptionFit {
    int stretch = 100;
    int size = 100;
    friend bool operator==(const CaptionFit&, const CaptionFit&) = default;
};

// The narrowest a caption is drawn, in percent of its natural width.
inline constexpr int kNarrowestStretch = 70;
// The smallest an Arabic caption is drawn where no stretch fits, in percent of its size...
inline constexpr int kSmallestSize = 80;
// ...and, narrowest too, where even that would break a line out of sight.
inline constexpr int kLastResortSize = 60;
// Pixels left free at the end of an Arabic caption's lines: the drawing breaks lines a
// pixel or two sooner than the measuring.
inline constexpr int kCaptionSlack = 3;

struct TextExtent {
    double width = 0;
    double height = 0;
};

// What a view measures for the fitting, in its pixels, in the caption's font drawn at `fit`.
class CaptionMeasurer {
public:
    // `text` on one line: the room it takes across, its ink included where the toolkit
    // knows it.
    virtual double lineWidth(std::string_view text, CaptionFit fit) const = 0;
    // `text` broken at its spaces into lines at most `width` across (a longer word stays
    // whole): the widest line and the height of all of them.
    virtual TextExtent wrapped(std::string_view text, CaptionFit fit, double width) const = 0;
    // From one line to the next.
    virtual double lineHeight(CaptionFit fit) const = 0;

protected:
    ~CaptionMeasurer() = default;
};

// The font a caption (UTF-8) is drawn in inside a box of `width` x `height` pixels.
// The stand-in Arabic faces are wider than the designed one: an Arabic caption that would
// not fit is drawn narrower, down to kNarrowestStretch, the widest that fits; where even
// that loses words, a little smaller (down to kSmallestSize), and as a last resort smaller
// still at the narrowest. A Latin caption has the designed metrics and keeps its font,
// unless a single word (or, in a box one line high, the whole line) just misses its box; a
// text far too wide keeps it too and is cut.
CaptionFit fitCaption(std::string_view text, bool arabic, int width, int height,
                      const CaptionMeasurer& measure);

}  // namespace vadem::ui
