#pragma once

#include <array>
#include <functional>

#include "ui/controls/Control.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/Window.h"
#include "ui/program/RegisterUpdate.h"

namespace vadem::ui {

// The update's preview: what the file received would change, before anything is replaced.
// Arabic captions, English data; Enter updates (the update button has the focus), Esc
// cancels (the cancel button). A file the clean-up or the cut changed lists every cell
// changed below the prices, in a taller window.
class FormUpdate final : public Window {
public:
    explicit FormUpdate(const UpdatePreview& preview);

    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    Label* LblFile = nullptr;
    Label* LblReadAs = nullptr;
    // The counts: the register's products, added, removed, changed, prices moved; each
    // beside its Arabic caption.
    std::array<Label*, 5> LblCount{};
    std::array<Label*, 5> LblCountCaption{};
    Label* LblPrices = nullptr;
    ListBox* ListPrices = nullptr;
    // Null when no cell was changed.
    Label* LblCells = nullptr;
    ListBox* ListCells = nullptr;
    Button* CmdUpdate = nullptr;
    Button* CmdCancel = nullptr;
};

}  // namespace vadem::ui
