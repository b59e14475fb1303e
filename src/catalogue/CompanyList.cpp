#include "catalogue/CompanyList.h"

#include <string_view>

namespace vadem::resources {
std::string_view companyResource(std::string_view key);
}

namespace vadem {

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

}  // namespace vadem
