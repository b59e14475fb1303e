#pragma once

#include <span>
#include <string_view>

#include "catalogue/DrugTable.h"

namespace vadem {

// The bundled sample register holds invented products and invented prices. A pharmacist
// must never take it for the real register, however it reached the folder the program
// reads (installed, imported from its CSV, copied by hand), so it is recognised by its
// content: a set of its products (trade name and registration id together) that no real
// register carries. Most of them present means the sample, or a copy of it edited in
// places; a register of the user's shares none.
bool isSampleRegister(const DrugTable& table);

// The products it looks for.
struct SampleProduct {
    std::string_view tradeName;
    std::string_view id;
};
std::span<const SampleProduct> sampleProducts();

}  // namespace vadem
