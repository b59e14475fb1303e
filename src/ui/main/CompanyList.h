#pragma once

#include <string>
#include <vector>

namespace vadem::ui {

// The company list of the main window, in adding order (three names stand in it twice),
// as the program's resource carries it.
std::vector<std::string> companyNames();

}  // namespace vadem::ui
