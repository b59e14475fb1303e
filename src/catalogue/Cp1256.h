#pragma once

#include <optional>
#include <string>
#include <string_view>

// The register's files are single-byte Windows-1256 text; the program works in UTF-8.
namespace vadem::cp1256 {

// Every byte has a character, so decoding never fails.
std::string decode(std::string_view bytes);
// The same, written at `out`, which has room for `decodedSize(bytes)` bytes; returns that.
std::size_t decodeTo(char* out, std::string_view bytes);
// The length of the UTF-8 text; it equals bytes.size() exactly when every byte is ASCII.
std::size_t decodedSize(std::string_view bytes);

// Encodes UTF-8 text; std::nullopt when a character has no Windows-1256 byte.
// On failure, *badChar (if given) receives the offending character.
std::optional<std::string> encode(std::string_view utf8, std::string* badChar = nullptr);

// The code point a byte stands for.
char32_t toUnicode(unsigned char byte);

}  // namespace vadem::cp1256
