#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "search/SearchIndex.h"

// The name searches: whole trade or generic name within a dosage form, the two-step
// partial names, and the segment rows. Each returns std::nullopt where its handler stops
// before scanning (the window then empties the list and leaves the status line alone).
namespace vadem::search {

// Rows whose trade name contains `text` and, unless `form` is "All Forms", the form
// text too. No search below 2 characters.
std::optional<Rows> tradeNameRows(const SearchIndex& index, std::string_view text,
                                  std::string_view form);

// Rows whose generic name contains `text`, narrowed by the form. The 2-character minimum
// holds only over "All Forms": within a form even an empty text searches (every product
// of that form with a generic name).
std::optional<Rows> genericNameRows(const SearchIndex& index, std::string_view text,
                                    std::string_view form);

// Rows whose generic name contains `part`; no search for an empty part.
std::optional<Rows> genericPartRows(const SearchIndex& index, std::string_view part);

// Rows whose trade name contains `tradePart` and whose generic name contains
// `genericPart` (an empty generic part: any non-empty generic name). No search for an
// empty trade part.
std::optional<Rows> combinedPartRows(const SearchIndex& index, std::string_view genericPart,
                                     std::string_view tradePart);

// The six segment boxes: a generic row and a trade row of three boxes each.
enum class SegmentBox { GenEX1, GenEX2, GenEX3, TradeEX1, TradeEX2, TradeEX3 };

// The texts of the row's three boxes, first to third.
struct Segments {
    std::string_view ex1, ex2, ex3;
};

// The test made before the scan of `box`: true when the handler stops there. It looks at
// the box that changed, except in the trade row, where the first box decides.
bool segmentStopsEarly(SegmentBox box, const Segments& s);

// Rows matching the segment search of `box` (whatever the early stop says). In the
// searches of the second generic box and the second and third trade box an empty segment
// matches nothing; in the third generic box it matches any non-empty name.
Rows segmentRows(const SearchIndex& index, SegmentBox box, const Segments& s);

// The same scan, row by row: `beforeRow` runs once at the start of each row 1..13000 in
// order, and when it answers false the scan ends there with std::nullopt.
std::optional<Rows> segmentRows(const SearchIndex& index, SegmentBox box, const Segments& s,
                                const std::function<bool()>& beforeRow);

}  // namespace vadem::search
