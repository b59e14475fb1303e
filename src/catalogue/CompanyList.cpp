#include "catalogue/CompanyList.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "catalogue/SampleRegister.h"

namespace vadem::resources {
std::string_view companyResource(std::string_view key);
}

namespace vadem {
namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// A name of blanks alone would stand in the list as an empty line.
bool shows(std::string_view name) {
    return name.find_first_not_of(" \t") != std::string_view::npos;
}

}  // namespace

std::vector<std::string> companyNames() {
    std::string_view all = resources::companyResource("companies");
    std::vector<std::string> names;
    while (!all.empty()) {
        std::size_t nl = all.find('\n');
        std::string_view line = all.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) names.emplace_back(line);
        if (nl == std::string_view::npos) break;
        all.remove_prefix(nl + 1);
    }
    return names;
}

std::vector<std::string> registerCompanies(const DrugTable& table) {
    if (isSampleRegister(table)) return companyNames();
    std::unordered_set<std::string_view> seen;
    std::string_view last;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::string_view cx = table.cell(Column::CX, row);
        // A maker's products mostly stand together: the row before is the cheap test.
        if (cx == last || !shows(cx)) continue;
        last = cx;
        seen.insert(cx);
    }
    std::vector<std::string> names(seen.begin(), seen.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto x = static_cast<unsigned char>(fold(a[i]));
            const auto y = static_cast<unsigned char>(fold(b[i]));
            if (x != y) return x < y;
        }
        // Equal but for letter case: by bytes, so that the order never depends on the rows'.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

}  // namespace vadem
