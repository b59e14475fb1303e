#pragma once

#include <string>
#include <vector>

#include "ui/controls/Control.h"
#include "ui/controls/TextEditing.h"

namespace vadem::ui {

// An editable box takes the user's edits through TextEditing: the text changes, the
// selected entry goes, nothing runs. A pick-only box takes none.
class ComboBox final : public Control, public TextEditing {
public:
    enum class Style { PickOnly, Editable };

    ComboBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l, Style style,
             std::vector<std::string> items = {});

    Style style() const { return style_; }
    const std::vector<std::string>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    int selected() const { return selected_; }
    void addItem(std::string item);

    // Selection from code by number. Runs Click only when the selection changes:
    // selecting the entry already selected runs nothing (our choice where the platform
    // leaves it open; it spares a needless re-run of every search).
    void select(int i);
    // Setting the text from code: to an entry, selects it (as select()); otherwise, for
    // an editable box, shows the text with no entry selected and runs nothing.
    void setText(std::string t);

    // The user chooses an entry from the list: runs Click, also for the entry already
    // chosen (a user who picks again means it).
    void userPick(int i);

    // Enter confirms nothing in these boxes (nor makes a combo box pick): it is used, and
    // does nothing.
    bool userKey(const KeyPress& key) override;

private:
    bool takesEdits() const override;
    void commitEdit(std::string text) override;
    void show(std::string text);  // the text set by code

    Style style_;
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace vadem::ui
