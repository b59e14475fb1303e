#pragma once

#include <string_view>

namespace vadem::ui {

// The campaign window's string table: the text of an entry by its number (101 to 111,
// 113 to 119), byte for byte as the resource holds it; empty for any other number.
std::string_view campaignText(int entry);

}  // namespace vadem::ui
