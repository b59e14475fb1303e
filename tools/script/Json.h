#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vadem::json {

// A JSON string literal for `text` (UTF-8 passes through; control characters escaped).
std::string quote(std::string_view text);

// Parses a JSON string literal at the start of `in`; on success sets `consumed` to its
// length in bytes. std::nullopt for anything malformed.
std::optional<std::string> parseString(std::string_view in, std::size_t& consumed);

// The shortest text that reads back as the same double ("15.75", "12").
std::string number(double value);

}  // namespace vadem::json
