/*
 * Builds the column-mapping window and turns its boxes back into a mapping. The constructor makes
 * one editable box per register row, in the order of kRows, lists the header's distinct trimmed
 * names after "(empty)" in each, and sets each box to the row's proposed sources as the mapping
 * file writes them. key steps through those lists and sends Enter from a box to the continue
 * button. mapping() reads the boxes back, resolving typed sources against the stored header, and
 * refuses a result without TX or PX, the same test the constructor shows at once. The buttons only
 * call onConfirm and onCancel.
 */
#include "ui/program/FormMapping.h"

#include <algorithm>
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
constexpr Rgb kProblem{192, 0, 0};

// The rows' captions, in the order of FormMapping::kRows.
constexpr std::array<const char*, kColumnCount> kCaptions = {
    "الاسم التجاري", "الاسم العلمي",   "رقم التسجيل",    "السعر",      "الشكل الصيدلاني",
    "العبوة",        "الشركة المصنعة", "الشركة المسوقة", "نوع الدواء", "تاريخ التسجيل"};

// Cuts spaces and tabs from both ends; a name of blanks only becomes empty, and the constructor
// then leaves it out of the lists.
std::string trimmed(const std::string& s) {
    const std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// A row's sources as the mapping file writes them: its line without "TX =".
std::string sourcesText(Column c, const data::ColumnMapping& mapping) {
    // Renders a mapping that holds only this column, so the text carries this row's line and no
    // other's.
    data::ColumnMapping one;
    one[c] = mapping[c];
    const std::string text = data::mappingText(one);
    const std::string head = std::string(columnName(c)) + " =";
    // The row's line is looked for after a line feed; when it is not found the result is empty and
    // the box starts at "(empty)".
    const std::size_t at = text.find("\n" + head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + 1 + head.size();
    // When the row's line is the last one, find returns npos and substr takes the rest of the
    // text, so a last line without a line feed is still read whole.
    return trimmed(text.substr(from, text.find('\n', from) - from));
}

// What a mapping lacks that an update cannot do without: the trade names, and the prices (a
// register whose every price is empty is no update); empty when it has both.
std::string missingColumns(const data::ColumnMapping& mapping) {
    // TX is tested first, so a mapping lacking both is reported for TX alone; mapping() picks the
    // box to focus in the same order.
    if (mapping[Column::TX].empty())
        return "TX: the trade names must come from a column of the file";
    if (mapping[Column::PX].empty()) {
        return "PX: the prices must come from a column of the file; without one every price of "
               "the register would be emptied";
    }
    return {};
}

}  // namespace

FormMapping::FormMapping(const std::filesystem::path& file, const std::vector<std::string>& header,
                         const data::ColumnMapping& proposed, bool kept)
    : Window("FormMapping", "تحديث سجل الادوية: اعمدة الملف - Columns of the file",
             Frame{.clientWidth = 9600,
                   .clientHeight = 7110,
                   .look = {.back = kBack, .font = kArabic, .size = 9.75},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon",
                   .screenLeft = 1500,
                   .screenTop = 1500}),
      header_(header) {
    const Look data{.fore = kData, .font = kLatin, .size = 9.75, .transparent = true};
    const Look caption{.fore = kCaptionBlue,
                       .font = kArabic,
                       .size = 11.25,
                       .align = Align::Right,
                       .transparent = true};
    LblFile = &make<Label>("LblFile", -1, nullptr, Rect{240, 180, 9120, 300}, data,
                           "File: " + pathToUtf8(file.filename()) +
                               (kept ? "   (the columns confirmed before for this header)"
                                     : "   (the columns guessed from its header)"));
    LblHelp = &make<Label>("LblHelp", -1, nullptr, Rect{240, 480, 9120, 360}, caption,
                           "لكل عمود في السجل اختر عمود الملف، ولجمع عمودين: Size + Unit");
    // Index 0 is always "(empty)"; names that trim to nothing or repeat an earlier one are
    // skipped, so each name shows once and mapping() can search from index 1.
    std::vector<std::string> items{kEmpty};
    for (const std::string& name : header) {
        const std::string t = trimmed(name);
        if (!t.empty() && std::find(items.begin(), items.end(), t) == items.end())
            items.push_back(t);
    }
    std::vector<Control*> tabs;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Each row sits 420 units under the last, starting at 960: the fourth row, PX, is at 2220.
        const int top = 960 + static_cast<int>(i) * 420;
        const Column c = kRows[i];
        LblColumn[i] =
            &make<Label>("LblColumn", static_cast<int>(i), nullptr, Rect{6240, top, 3120, 360},
                         caption, std::string(kCaptions[i]) + "  " + std::string(columnName(c)));
        ComboSource[i] = &make<ComboBox>(
            "ComboSource", static_cast<int>(i), nullptr, Rect{240, top, 5880, 360},
            Look{.back = Rgb{255, 255, 255}, .fore = kData, .font = kLatin, .size = 9.75},
            ComboBox::Style::Editable, items);
        // A column the proposal leaves unmapped shows "(empty)", which mapping() skips just like
        // an empty text.
        const std::string text = sourcesText(c, proposed);
        ComboSource[i]->setText(text.empty() ? std::string(kEmpty) : text);
        tabs.push_back(ComboSource[i]);
    }
    // A published list comes in its authority's order; the program's lists expect the
    // register's rows in the order of their trade names.
    const int orderTop = 960 + static_cast<int>(kRows.size()) * 420;
    LblOrder = &make<Label>("LblOrder", -1, nullptr, Rect{6240, orderTop, 3120, 360}, caption,
                            "ترتيب الاصناف");
    ComboOrder = &make<ComboBox>(
        "ComboOrder", -1, nullptr, Rect{240, orderTop, 5880, 360},
        Look{.back = Rgb{255, 255, 255}, .fore = kData, .font = kArabic, .size = 9.75},
        ComboBox::Style::PickOnly,
        std::vector<std::string>{"حسب الاسم التجاري / by trade name",
                                 "كما في الملف / as in the file"});
    // Index 0 is by trade name; keepOrder is true only for index 1.
    ComboOrder->select(0);
    tabs.push_back(ComboOrder);
    LblProblem =
        &make<Label>("LblProblem", -1, nullptr, Rect{240, orderTop + 420, 9120, 720},
                     Look{.fore = kProblem, .font = kLatin, .size = 9.75, .transparent = true}, "");
    CmdContinue = &make<Button>("CmdContinue", -1, nullptr, Rect{5160, orderTop + 1200, 4200, 540},
                                Look{.font = kArabic, .size = 11.25}, "متابعة / Continue");
    CmdCancel = &make<Button>("CmdCancel", -1, nullptr, Rect{240, orderTop + 1200, 4200, 540},
                              Look{.font = kArabic, .size = 11.25}, "الغاء / Cancel");
    CmdCancel->setCancel(true);
    tabs.push_back(CmdContinue);
    tabs.push_back(CmdCancel);
    // Tab goes down the source boxes, then to the order, then Continue and Cancel.
    setTabOrder(tabs);
    CmdContinue->onClick = [this] {
        if (onConfirm) onConfirm();
    };
    CmdCancel->onClick = [this] {
        if (onCancel) onCancel();
    };
    onKey = [this](const KeyPress& k) { return key(k); };
    setFocus(ComboSource[0]);
    // Said at once when the guess found no trade names or no prices, not first at Enter.
    showProblem(missingColumns(proposed));
}

bool FormMapping::key(const KeyPress& k) {
    // Returning false leaves the key to the focused control's own handling.
    if (k.alt || k.ctrl || k.shift) return false;  // Alt+Down opens the box's list
    auto* box = dynamic_cast<ComboBox*>(focus());
    if (k.key == Key::Enter) {
        // A button takes its own Enter; from a box, Enter continues.
        if (!box) return false;
        CmdContinue->userClick();
        return true;
    }
    // Only Up and Down in a source box are taken here; any other key goes on to the control.
    if (!box || (k.key != Key::Up && k.key != Key::Down)) return false;
    // A negative selection means the box holds typed text that is not one of its items.
    int at = box->selected();
    if (at < 0) {
        // A typed text steps from the name it starts with; any other goes to "(empty)".
        const std::string first = trimmed(box->text().substr(0, box->text().find('+')));
        const auto& items = box->items();
        auto it = std::find(items.begin(), items.end(), first);
        if (it == items.end()) {
            box->userPick(0);
            return true;
        }
        at = static_cast<int>(it - items.begin());
    }
    // The step is clamped to the list: Up on "(empty)" stays there, and Down on the last name
    // stays on it.
    const int to = std::clamp(at + (k.key == Key::Down ? 1 : -1), 0, box->count() - 1);
    box->userPick(to);
    return true;
}

bool FormMapping::keepOrder() const {
    return ComboOrder->selected() == 1;
}

void FormMapping::showProblem(const std::string& text) {
    LblProblem->setCaption(text);
}

Result<data::ColumnMapping> FormMapping::mapping() {
    data::ColumnMapping out;
    // Rows left empty or at "(empty)" are left out of the mapping.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Column c = kRows[i];
        const std::string text = trimmed(ComboSource[i]->text());
        if (text.empty() || text == kEmpty) continue;
        const auto& items = ComboSource[i]->items();
        // Items from index 1 on are the header's trimmed names; "(empty)" was handled above.
        if (std::find(items.begin() + 1, items.end(), text) != items.end()) {
            // A name picked from the list is that column, even one holding "+".
            out[c] = {text};
            continue;
        }
        // Typed text is parsed as this row's line of a mapping file, and its names are then
        // matched against the header.
        Result<data::ColumnMapping> line =
            data::mappingFromText(std::string(columnName(c)) + " = " + text);
        Result<data::ResolvedMapping> found = line ? data::resolveMapping(*line, header_)
                                                   : Result<data::ResolvedMapping>(line.error());
        if (!found) {
            setFocus(ComboSource[i]);
            std::string why = found.error().message;
            // The header's names are in every box's list: not repeated here.
            why = why.substr(0, why.find("; its columns are"));
            if (why.starts_with("mapping line 1: "))
                why = std::string(columnName(c)) + ": " + why.substr(16);
            return fail(why);
        }
        // As the header writes them, whatever case the user typed: the mapping kept reads
        // as the file's own names.
        for (std::size_t f : (*found)[static_cast<std::size_t>(c)])
            out[c].push_back(trimmed(header_[f]));
    }
    if (const std::string missing = missingColumns(out); !missing.empty()) {
        // Focus goes to the TX box when TX is empty, otherwise to the PX box, in missingColumns'
        // order; the box's index is the column's position in kRows.
        const Column c = out[Column::TX].empty() ? Column::TX : Column::PX;
        setFocus(ComboSource[static_cast<std::size_t>(std::find(kRows.begin(), kRows.end(), c) -
                                                      kRows.begin())]);
        return fail(missing);
    }
    return out;
}

}  // namespace vadem::ui
