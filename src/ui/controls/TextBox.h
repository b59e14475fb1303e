#pragma once

#include "ui/controls/Control.h"

namespace vadem::ui {

struct TextBoxOptions {
    bool multiLine = false;
    bool locked = false;      // read-only, still selectable and scrollable
    bool scrollBars = false;  // vertical scroll bar
    bool rightToLeft = false;
};

class TextBox final : public Control {
public:
    using Options = TextBoxOptions;

    TextBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
            Options o = Options());

    const Options& options() const { return options_; }

    // Setting a text that differs runs Change before returning; the same text runs nothing.
    void setText(std::string t);

    // The user's edits, each one change. A locked box, or one the user cannot reach
    // (hidden or disabled), takes none.
    void userType(std::string_view characters);  // one change per character
    void userBackspace(int times);               // one change per deleted character
    void userReplace(std::string t);             // select all and paste (or delete): one change

    std::function<void()> onChange;

private:
    Options options_;
};

}  // namespace vadem::ui
