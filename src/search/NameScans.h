#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "search/Scans.h"

// The name searches: whole trade or generic name within a dosage form, the two-step
// partial names, and the segment rows. Each returns std::nullopt where its handler stops
// before scanning (the window then empties the list and leaves the status line alone).
namespace vadem::search {

// Rows whose trade name contains `text`, narrowed by the form. No search below 2
// characters.
std::optional<Rows> tradeNameRows(const SearchIndex& index, std::string_view text, FormFilter form);

// Rows whose generic name contains `text`, narrowed by the form. The 2-character minimum
// holds only without a form: within a form even an empty text searches (every product
// of that form with a generic name).
std::optional<Rows> genericNameRows(const SearchIndex& index, std::string_view text,
                                    FormFilter form);

// Rows whose generic name contains `part`; no search for an empty part.
std::optional<Rows> genericPartRows(const SearchIndex& index, std::string_view part);

// Rows whose trade name contains `tradePart` and whose generic name contains
// `genericPart` (an empty generic part: any non-empty generic name). No search for an
// empty trade part.
std::optional<Rows> combinedPartRows(const SearchIndex& index, std::string_view genericPart,
                                     std::string_view tradePart);

// The segment searches: one row of three segments over one column (the generic or the
// trade name), run when segment `changed` (0, 1 or 2) changes.

// The texts of the three segments, first to third.
struct Segments {
    std::string_view ex1, ex2, ex3;
};

// The test made before the scan: true when the search stops there. Over the generic
// name it looks at the segment that changed; over the trade name the first one decides.
bool segmentStopsEarly(Column column, int changed, const Segments& s);

// Rows matching the segment search (whatever the early stop says): every name must
// contain each of the segments up to the changed one. When the second changed, an empty
// segment matches nothing; when the third changed, an empty segment matches nothing over
// the trade name and is contained in any non-empty generic name.
Rows segmentRows(const SearchIndex& index, Column column, int changed, const Segments& s);

// The same scan, row by row: `beforeRow` runs once at the start of each row 1..13000 in
// order, and when it answers false the scan ends there with std::nullopt.
std::optional<Rows> segmentRows(const SearchIndex& index, Column column, int changed,
                                const Segments& s, const std::function<bool()>& beforeRow);

}  // namespace vadem::search
