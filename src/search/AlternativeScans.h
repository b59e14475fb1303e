#pragma once

#include <span>
#include <string_view>

#include "search/SearchIndex.h"

// The alternatives of a product and the ingredient counts, as pure scans.
namespace vadem::search {

// The number of form groups of the alternatives panel; group 0 takes every form.
inline constexpr int kFormGroupCount = 8;

// The words a form group looks for in the trade name, in the order they are tested.
// Empty for group 0 (and for numbers outside 0..7).
std::span<const std::string_view> formGroupWords(int group);

// Rows whose scientific name equals `generic` exactly (letter case and blanks counting).
// Group 0 takes each such row once; groups 1 to 7 take a row once for every word of the
// group its trade name contains, so a row matching two words is listed twice, adjacent.
Rows formGroupRows(const SearchIndex& index, int group, std::string_view generic);

// Rows whose trade name contains `letters` and whose scientific name contains `generic`
// (both case-folded): combinations and salts of the substance are found too.
Rows tradeLettersInGenericRows(const SearchIndex& index, std::string_view letters,
                               std::string_view generic);

// Products (rows with a trade name) with a non-empty scientific name of at most `maxPlusSigns` plus
// signs (CountPlusSigns), that is of at most maxPlusSigns + 1 active ingredients.
Rows ingredientCountRows(const SearchIndex& index, int maxPlusSigns);

// `count` as a whole percentage of `products`, truncated; 0 for an empty register.
int sharePercent(int count, int products);

}  // namespace vadem::search
