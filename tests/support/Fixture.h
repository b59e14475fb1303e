#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/DrugTable.h"
#include "platform/RecordingServices.h"
#include "ui/main/FormVadem717.h"

namespace vadem::testing {

// One product of a small register; rows are numbered from 1 in the order given.
struct Product {
    std::string tx, gx, px, rx, pak, colx, lic, id, ut, cx;
};

// Places a product at a given row of `table`, every column of it.
void putProduct(DrugTable& table, int row, const Product& p);

// The main window over a small register of our own, started up and with the intro
// panel still in front, as at the program's start.
class MainWindowTest : public ::testing::Test {
protected:
    void load(const std::vector<Product>& products);
    // Places a product at a given row (for rows past the others, such as 13000).
    void put(int row, const Product& p);

    std::vector<std::string> list1() const;  // texts of List1's entries
    std::vector<int> list1Rows() const;      // rows of List1's entries
    std::string status() const { return w->LLLStatus->caption(); }
    ui::Rgb listColor() const { return w->List1->foreColor(); }

    platform::RecordingServices services;
    DrugTable table;
    std::unique_ptr<ui::FormVadem717> w;
};

}  // namespace vadem::testing
