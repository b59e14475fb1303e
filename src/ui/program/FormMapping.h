#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/DrugTable.h"
#include "data/ColumnMapping.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Control.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// The update's first step for a published list (a header that does not name the register's
// columns): for each register column, the file's column(s) it takes, proposed and changeable
// by keyboard. Each row's box lists the header's names and "(empty)"; Up and Down step
// through them, and a joined column is typed as the mapping file writes it ("Size + Unit").
// Below them, the order of the rows: by trade name (the program's lists expect it), or as in
// the file.
// Enter continues (also from a box), Esc cancels. A mapping without the trade names (TX) or
// the prices (PX) does not continue: the problem line says so, from the start when the
// proposal lacks them. Arabic captions, English data.
class FormMapping final : public Window {
public:
    // `kept`: the mapping proposed is the one confirmed before for this header, not a guess.
    FormMapping(const std::filesystem::path& file, const std::vector<std::string>& header,
                const data::ColumnMapping& proposed, bool kept);

    // The register columns in the order of the rows.
    static constexpr std::array<Column, kColumnCount> kRows = {
        Column::TX,   Column::GX, Column::ID,   Column::PX,       Column::UT,
        Column::PakX, Column::CX, Column::COLX, Column::LicTypeX, Column::RX};
    static constexpr const char* kEmpty = "(empty)";

    // The mapping the boxes say, checked against the header; the error names the row's
    // column, and the focus goes to its box.
    Result<data::ColumnMapping> mapping();
    // Says what is wrong (an empty text clears it).
    void showProblem(const std::string& text);
    // The rows are to keep the file's order, rather than come in the order of their trade
    // names (ComboOrder).
    bool keepOrder() const;

    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    Label* LblFile = nullptr;
    Label* LblHelp = nullptr;
    std::array<Label*, kColumnCount> LblColumn{};
    std::array<ComboBox*, kColumnCount> ComboSource{};
    Label* LblOrder = nullptr;
    ComboBox* ComboOrder = nullptr;
    Label* LblProblem = nullptr;
    Button* CmdContinue = nullptr;
    Button* CmdCancel = nullptr;

private:
    bool key(const KeyPress& key);
    std::vector<std::string> header_;
};

}  // namespace vadem::ui
