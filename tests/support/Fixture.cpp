/*
 * Fills a DrugTable with test products and builds the main window over it, then reads back what
 * the result list holds. load writes each product in order from row 1 and only then constructs and
 * loads the window, so the window starts over a filled table. list1 and list1Rows go through List1
 * entry by entry and dereference w, so they must run after load.
 */
#include "support/Fixture.h"

namespace vadem::testing {

void putProduct(DrugTable& table, int row, const Product& p) {
    table.setCell(Column::TX, row, p.tx);
    table.setCell(Column::GX, row, p.gx);
    table.setCell(Column::PX, row, p.px);
    table.setCell(Column::RX, row, p.rx);
    table.setCell(Column::PakX, row, p.pak);
    table.setCell(Column::COLX, row, p.colx);
    table.setCell(Column::LicTypeX, row, p.lic);
    table.setCell(Column::ID, row, p.id);
    table.setCell(Column::UT, row, p.ut);
    table.setCell(Column::CX, row, p.cx);
}

void MainWindowTest::put(int row, const Product& p) {
    putProduct(table, row, p);
}

void MainWindowTest::load(const std::vector<Product>& products) {
    int row = 1;
    for (const Product& p : products)
        put(row++, p);
    // The window is made after every row is written; rows put later are not part of its start-up.
    w = std::make_unique<ui::FormVadem717>(services, table);
    ASSERT_TRUE(w->Load([] { return Result<void>(); }));
}

std::vector<std::string> MainWindowTest::list1() const {
    std::vector<std::string> out;
    for (int i = 0; i < w->List1->count(); ++i)
        out.emplace_back(w->List1->text(i));
    return out;
}

std::vector<int> MainWindowTest::list1Rows() const {
    std::vector<int> out;
    for (int i = 0; i < w->List1->count(); ++i)
        out.push_back(w->List1->row(i));
    return out;
}

}  // namespace vadem::testing
