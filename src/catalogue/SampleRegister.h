#pragma once

#include <span>
#include <string_view>

#include "catalogue/DrugTable.h"

namespace vadem {

// The bundled sample register holds invented products and invented prices. A pharmacist
// must never take it for the real register, however it reached the folder the program
// reads (installed, imported from its CSV, copied by hand), so it is recognised by its
// content: a set of its products (trade name and registration id together) that no real
// register carries. A quarter of them present means the sample, or a copy of it edited in
// places; a register of the user's shares none, or a name or two typed from it. Names are
// compared without regard to letter case and blanks, ids by their digits, and a row without
// an id counts by its name: a spreadsheet's UPPER(), a blank added to every name, ids
// cleared or prefixed leave it the sample.
bool isSampleRegister(const DrugTable& table);

// The products it looks for.
struct SampleProduct {
    std::string_view tradeName;
    std::string_view id;
};
std::span<const SampleProduct> sampleProducts();

}  // namespace vadem
