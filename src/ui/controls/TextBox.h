#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/TextEditing.h"

namespace vadem::ui {

struct TextBoxOptions {
    bool multiLine = false;
    bool locked = false;      // read-only, still selectable and scrollable
    bool scrollBars = false;  // vertical scroll bar
    bool rightToLeft = false;
};

// The user's edits come through TextEditing, each one change (Change runs); a locked box,
// or one the user cannot reach (hidden or disabled), takes none.
class TextBox final : public Control, public TextEditing {
public:
    using Options = TextBoxOptions;

    TextBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
            Options o = Options());

    const Options& options() const { return options_; }

    // Setting a text that differs runs Change before returning; the same text runs nothing.
    void setText(std::string t);

    std::function<void()> onChange;

    // Enter confirms nothing in these boxes (nor makes a combo box pick): it is used, and
    // does nothing.
    bool userKey(const KeyPress& key) override;

private:
    bool takesEdits() const override;
    void commitEdit(std::string text) override { setText(std::move(text)); }
    std::string_view pastedPart(std::string_view text) const override;

    Options options_;
};

}  // namespace vadem::ui
