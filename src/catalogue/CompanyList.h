#pragma once

#include <string>
#include <vector>

#include "catalogue/DrugTable.h"

namespace vadem {

// The sample register's company list as designed, in adding order (three names stand in it
// twice), as the program's resource carries it.
std::vector<std::string> companyNames();

// The company list the main window offers for `table`: on the sample (isSampleRegister) the
// designed list; on any other register each company its CX column names, once and spelled
// exactly as there (choosing one lists the rows whose CX equals it), ordered as the sorted
// list box orders them (letter case folded, then by bytes). A list that names companies the
// register does not hold would find nothing, and one that lacked its companies would hide them.
std::vector<std::string> registerCompanies(const DrugTable& table);

}  // namespace vadem
