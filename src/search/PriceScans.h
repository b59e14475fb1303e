#pragma once

#include <optional>
#include <string_view>

#include "search/Scans.h"

// Scans by price. Prices are compared as `LeadingNumber` values (SearchIndex::price),
// exactly, without tolerance: 7, 7.0 and 7.00 are one price.
namespace vadem::search {

// Rows with a trade name whose price is `price`, narrowed by the dosage-form filter.
Rows pricedAt(const SearchIndex& index, double price, FormFilter form);

// Rows whose price is `price` and whose trade name contains `namePart` (an empty part is
// in every non-empty trade name). No form filter.
Rows pricedAtWithName(const SearchIndex& index, double price, std::string_view namePart);

// Rows with a trade name whose price lies from `middle` - `span` to `middle` + `span`,
// both ends included; when `namePart` is given the trade name must also contain it.
// A negative span makes the lower bound exceed the upper one: nothing is found.
Rows pricedAround(const SearchIndex& index, double middle, double span,
                  std::optional<std::string_view> namePart);

}  // namespace vadem::search
