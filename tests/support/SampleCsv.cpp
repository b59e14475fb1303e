/*
 * Turns CSV files into Product lists for the tests, then searches them. readCsv splits raw text
 * into lines of fields. productsOf takes the first line as a header and fills each Product field
 * from the column whose header names it. sampleProducts and realProducts point productsOf at two
 * fixed paths under the source folder. longestCells, lower and has then work on the products and
 * their texts.
 */
#include "support/SampleCsv.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vadem::testing {
namespace {

// Just enough CSV: quoted fields with doubled quotes and line breaks, CR LF or LF.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    // A leading UTF-8 byte order mark is skipped so that the first header name still matches "TX".
    std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote becomes one literal quote, and commas or line breaks
            // stay in the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one break, and a lone CR or LF also ends a line; an empty line gives
            // a line holding one empty field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            fields.push_back(std::move(field));
            field.clear();
            lines.push_back(std::move(fields));
            fields.clear();
        } else {
            field += c;
        }
    }
    // A last line with no break after it is still kept, while text ending in a break adds no empty
    // line.
    if (!field.empty() || !fields.empty()) {
        fields.push_back(std::move(field));
        lines.push_back(std::move(fields));
    }
    return lines;
}

std::vector<Product> productsOf(const char* csv) {
    // A file that cannot be opened reads as empty text, so no products come back.
    std::ifstream in(csv, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto lines = readCsv(buffer.str());
    std::vector<Product> products;
    if (lines.empty()) return products;
    const auto& header = lines[0];
    auto column = [&](std::size_t n, const char* name) -> std::string {
        auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                           header.begin());
        // A row shorter than the header gives an empty string for each missing cell.
        return at < lines[n].size() ? lines[n][at] : std::string();
    };
    for (std::size_t n = 1; n < lines.size(); ++n) {
        products.push_back({.tx = column(n, "TX"),
                            .gx = column(n, "GX"),
                            .px = column(n, "PX"),
                            .rx = column(n, "RX"),
                            .pak = column(n, "PakX"),
                            .colx = column(n, "COLX"),
                            .lic = column(n, "LicTypeX"),
                            .id = column(n, "ID"),
                            .ut = column(n, "UT"),
                            .cx = column(n, "CX")});
    }
    return products;
}

}  // namespace

std::vector<Product> sampleProducts() {
    return productsOf(VADEM_SOURCE_DIR "/resources/sample-register.csv");
}

std::vector<Product> realProducts() {
    return productsOf(VADEM_SOURCE_DIR "/../shared/real-registers/sa/register.csv");
}

std::vector<std::string> longestCells(const std::vector<Product>& products,
                                      std::string Product::*column) {
    auto characters = [](const std::string& s) {
        // Counts characters rather than bytes by skipping UTF-8 continuation bytes, so a two-byte
        // Arabic digit counts as 1.
        return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    std::vector<std::string> longest;
    for (const Product& p : products) {
        const std::string& cell = p.*column;
        const auto have = longest.empty() ? 0 : characters(longest.front());
        // For the cells "1.5", "12.50", "99.99", "12.50": the list becomes ["1.5"], then
        // ["12.50"], then ["12.50","99.99"], and the repeated "12.50" is skipped.
        if (characters(cell) > have) longest.clear();
        if (characters(cell) >= have &&
            std::find(longest.begin(), longest.end(), cell) == longest.end())
            longest.push_back(cell);
    }
    return longest;
}

std::string lower(std::string s) {
    for (char& c : s) {
        // Only ASCII A-Z is folded, so UTF-8 bytes such as Arabic letters pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool has(const std::string& text, const std::string& part) {
    // An empty text contains nothing, not even an empty part.
    return !text.empty() && lower(text).find(lower(part)) != std::string::npos;
}

}  // namespace vadem::testing
