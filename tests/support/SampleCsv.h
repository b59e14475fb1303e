#pragma once

#include <string>
#include <vector>

#include "support/Fixture.h"

// The sample register as its CSV holds it, read by a reader of the tests' own (not the
// data tool's), so that counts made from it check the program without copying it.
namespace vadem::testing {

// Rows from 1 in order; empty when the CSV is missing.
std::vector<Product> sampleProducts();

// *Contains*, written out once more: A-Z folded; an empty text contains nothing.
bool has(const std::string& text, const std::string& part);
std::string lower(std::string s);

}  // namespace vadem::testing
