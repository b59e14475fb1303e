#pragma once

#include "data/RegisterCsv.h"

namespace vadem::data {

// Puts the rows of `cells` in the order of their trade names (TX), compared byte by byte as
// the program's own comparisons see them, letter case folded (A-Z; Windows-1256 has no other
// cased letters). Rows whose names are equal so keep the file's order, and rows without a
// trade name come last, in the file's order. A published list comes in whatever order its
// authority chose (one edition runs Z to A); the program's lists show the register's rows
// in row order.
void sortByTradeName(EncodedRegister& cells);

}  // namespace vadem::data
