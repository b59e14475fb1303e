#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/DrugTable.h"
#include "support/Fixture.h"
#include "support/SampleCsv.h"
#include "ui/main/FormVadem717.h"

namespace vadem::testing {

// What the suites of both views start from: the main window's model over one small register,
// started up, for the suite's own window to mirror with `Services`, its view's services.
template <class Services>
class ViewedMainWindowTest : public ::testing::Test {
protected:
    // Rows 1 to 4, the same in both suites (two products with one trade name, each in a row
    // of its own); `more` follows them from row 5.
    void loadModel(const std::vector<Product>& more = {}) {
        std::vector<Product> products = {
            {.tx = "Amoxil 500 mg cap", .gx = "Amoxicillin", .px = "12.50", .cx = "AMOUN"},
            {.tx = "Panadol 500 mg tab", .gx = "Paracetamol", .px = "5.00", .cx = "ZENECA-UK"},
            {.tx = "Amoxil 500 mg cap", .gx = "Amoxicillin", .px = "14.00", .cx = "ADWIA"},
            {.tx = "Brufen 400 mg tab", .gx = "Ibuprofen", .px = "9.90", .cx = "ABBOTT"},
        };
        products.insert(products.end(), more.begin(), more.end());
        int row = 1;
        for (const Product& p : products)
            putProduct(table, row++, p);
        w = std::make_unique<ui::FormVadem717>(services, table);
        ASSERT_TRUE(w->Load([] { return Result<void>(); }));
    }

    Services services;
    DrugTable table;
    std::unique_ptr<ui::FormVadem717> w;
};

// The published register's longest prices and ids, and a product for each that carries it
// (with the longest pack), named "Figure 1", "Figure 2", ...: what both view suites show to
// see that no figure of a real list is cut to another. Empty where the register is not
// beside the project.
struct RealFigures {
    std::vector<std::string> prices, ids;
    std::vector<Product> products;

    static RealFigures read() {
        RealFigures f;
        const std::vector<Product> real = realProducts();
        if (real.empty()) return f;
        f.prices = longestCells(real, &Product::px);
        f.ids = longestCells(real, &Product::id);
        const std::string pack = longestCells(real, &Product::pak).front();
        const std::size_t n = std::max(f.prices.size(), f.ids.size());
        for (std::size_t k = 0; k < n; ++k) {
            f.products.push_back({.tx = "Figure " + std::to_string(k + 1),
                                  .px = f.prices[k % f.prices.size()],
                                  .pak = pack,
                                  .id = f.ids[k % f.ids.size()]});
        }
        return f;
    }
};

}  // namespace vadem::testing
