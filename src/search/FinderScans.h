#pragma once

#include <string_view>

#include "search/SearchIndex.h"

namespace vadem::search {

// The letter and form finder: rows whose trade name's first character, as a text of its
// own, is exactly `letter` (letter case counting; a letter of two characters matches
// nothing), and whose trade name contains `form` letter case folded. "All Forms" keeps
// every row that begins with the letter.
Rows finderProducts(const SearchIndex& index, std::string_view letter, std::string_view form);

}  // namespace vadem::search
