#pragma once

#include <string>
#include <vector>

#include "support/Fixture.h"

// The sample register as its CSV holds it, read by a reader of the tests' own (not the
// data tool's), so that counts made from it check the program without copying it.
namespace vadem::testing {

// Rows from 1 in order; empty when the CSV is missing.
std::vector<Product> sampleProducts();
// The published register beside the project (../shared/real-registers/sa), read the same
// way; empty where it is not there.
std::vector<Product> realProducts();
// The distinct cells of a column that are the longest, in characters, of all its cells.
std::vector<std::string> longestCells(const std::vector<Product>& products,
                                      std::string Product::*column);

// *Contains*, written out once more: A-Z folded; an empty text contains nothing.
bool has(const std::string& text, const std::string& part);
std::string lower(std::string s);

}  // namespace vadem::testing
