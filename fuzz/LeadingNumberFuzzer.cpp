// LeadingNumber on any text: never crashes, and reads the same value whatever blanks are
// spread through the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/TextRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    double value = vadem::search::leadingNumber(text);
    std::string spaced;
    for (char c : text) {
        spaced += c;
        spaced += ' ';
    }
    double again = vadem::search::leadingNumber(spaced);
    if (!(value == again || (std::isnan(value) && std::isnan(again)))) std::abort();
    if (std::isnan(value)) std::abort();  // no text may read as "not a number"
    return 0;
}
