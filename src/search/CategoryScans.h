#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "search/SearchIndex.h"

// Listings of whole groups: categories recognised by a marker word in the trade name,
// every product, and the products of a registration year.
namespace vadem::search {

inline constexpr std::string_view kHospitalMarker = "Hospital";
inline constexpr std::string_view kCancelledMarker = "Cancelled";

// Rows whose trade name contains "Hospital", letter case folded. `beforeEachRow` runs
// once before each of the rows 1 to 13000 is tested (the window handles input there);
// when it answers false the scan stops and gives nothing.
std::optional<Rows> hospitalProducts(const SearchIndex& index,
                                     const std::function<bool()>& beforeEachRow = {});

// Rows whose trade name contains "Cancelled", letter case folded.
Rows cancelledProducts(const SearchIndex& index);

// Rows with a trade name: every registered product.
Rows allProducts(const SearchIndex& index);

// Rows whose registration date contains `year` as plain text, wherever it stands. The
// trade name is not tested: a dated row without one is listed too.
Rows registeredInYear(const SearchIndex& index, std::string_view year);

}  // namespace vadem::search
