#pragma once

#include <string>
#include <vector>

namespace vadem {

// The register's company list (the one the main window offers), in adding order (three names stand
// in it twice), as the program's resource carries it.
std::vector<std::string> companyNames();

}  // namespace vadem
