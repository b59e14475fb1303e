/*
 * Builds the preview window of a register update from an UpdatePreview alone, placing every
 * control at fixed coordinates. The five counts, the price lines and, when present, the changed
 * cells are copied into labels and lists. The window's height and top, the price list's height and
 * the buttons' row all depend on whether changedCells is empty. The buttons only call onConfirm or
 * onCancel, and Update starts with the focus.
 */
#include "ui/program/FormUpdate.h"

#include <string>

#include "base/Paths.h"
#include "ui/program/UpdateLook.h"

namespace vadem::ui {
namespace {

using update_look::kArabic;
using update_look::kBack;
using update_look::kCaptionBlue;
using update_look::kData;
using update_look::kLatin;

// In the order of the counts array below: rows, added, removed, changed, prices moved.
constexpr std::array<const char*, 5> kCaptions = {"عدد الاصناف في الملف", "اصناف جديدة",
                                                  "اصناف حذفت", "اصناف تغيرت", "اسعار تغيرت"};

// The extra height, and how much higher the window starts, when the cells changed are listed.
constexpr int kCellsHeight = 1800;

}  // namespace

FormUpdate::FormUpdate(const UpdatePreview& preview)
    : Window("FormUpdate", "تحديث سجل الادوية - Update the register",
             Frame{.clientWidth = 9600,
                   .clientHeight = 7050 + (preview.changedCells.empty() ? 0 : kCellsHeight),
                   .look = {.back = kBack, .font = kArabic, .size = 9.75},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon",
                   .screenLeft = 1500,
                   .screenTop = preview.changedCells.empty() ? 1500 : 600}) {
    const bool cells = !preview.changedCells.empty();
    const Look data{.fore = kData, .font = kLatin, .size = 9.75, .transparent = true};
    const Look caption{.fore = kCaptionBlue,
                       .font = kArabic,
                       .size = 11.25,
                       .align = Align::Right,
                       .transparent = true};
    LblFile = &make<Label>("LblFile", -1, nullptr, Rect{240, 180, 9120, 300}, data,
                           "File: " + pathToUtf8(preview.file.filename()));
    // How the file was read, and what the counts do not tell (an older file, the sample's
    // products among the removed).
    std::string readAs = preview.readAs;
    for (const std::string& note : preview.notes)
        readAs += (readAs.empty() ? "" : "  ") + note;
    LblReadAs = &make<Label>("LblReadAs", -1, nullptr, Rect{240, 480, 9120, 300}, data, readAs);
    const std::array<std::size_t, 5> counts = {preview.rows, preview.added, preview.removed,
                                               preview.changed, preview.pricesMoved};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Count rows are 375 apart from 840; the fifth is at 2340 and ends at 2700, above the
        // prices caption at 2760.
        const int top = 840 + static_cast<int>(i) * 375;
        LblCountCaption[i] = &make<Label>("LblCountCaption", static_cast<int>(i), nullptr,
                                          Rect{4800, top, 4560, 360}, caption, kCaptions[i]);
        LblCount[i] =
            &make<Label>("LblCount", static_cast<int>(i), nullptr, Rect{2400, top, 2280, 360},
                         Look{.fore = kData,
                              .font = kLatin,
                              .size = 11.25,
                              .align = Align::Right,
                              .transparent = true},
                         std::to_string(counts[i]));
    }
    LblPrices = &make<Label>("LblPrices", -1, nullptr, Rect{240, 2760, 9120, 360}, caption,
                             "تغير الاسعار، الاكبر زيادة اولا");
    ListPrices = &make<ListBox>(
        "ListPrices", -1, nullptr, Rect{240, 3150, 9120, cells ? 1740 : 2940},
        Look{.back = Rgb{255, 255, 255}, .fore = kData, .font = kLatin, .size = 9.75});
    for (const std::string& line : preview.priceLines)
        ListPrices->addItem(line);
    // With cells the buttons move down by kCellsHeight to 8100, below the cells list that ends at
    // 7890.
    const int buttons = 6300 + (cells ? kCellsHeight : 0);
    if (cells) {
        // Never a silent change: every cell the clean-up or the cut changed, before updating.
        LblCells =
            &make<Label>("LblCells", -1, nullptr, Rect{240, 4980, 9120, 360}, caption,
                         "خلايا عدلها التنظيف: " + std::to_string(preview.changedCells.size()));
        ListCells = &make<ListBox>(
            "ListCells", -1, nullptr, Rect{240, 5370, 9120, 2520},
            Look{.back = Rgb{255, 255, 255}, .fore = kData, .font = kLatin, .size = 9.75});
        for (const std::string& line : preview.changedCells)
            ListCells->addItem(line);
    }
    CmdUpdate = &make<Button>("CmdUpdate", -1, nullptr, Rect{5160, buttons, 4200, 540},
                              Look{.font = kArabic, .size = 11.25}, "تحديث السجل / Update");
    CmdCancel = &make<Button>("CmdCancel", -1, nullptr, Rect{240, buttons, 4200, 540},
                              Look{.font = kArabic, .size = 11.25}, "الغاء / Cancel");
    CmdCancel->setCancel(true);
    // ListCells joins the tab order only when it was made; otherwise it is null.
    if (cells)
        setTabOrder({CmdUpdate, CmdCancel, ListPrices, ListCells});
    else
        setTabOrder({CmdUpdate, CmdCancel, ListPrices});
    CmdUpdate->onClick = [this] {
        if (onConfirm) onConfirm();
    };
    CmdCancel->onClick = [this] {
        if (onCancel) onCancel();
    };
    setFocus(CmdUpdate);
}

}  // namespace vadem::ui
