#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>

namespace vadem::view {

// What a line edit reports the user's edits to: a text box, or the edit field of an
// editable combo box. The model is the truth; the line edit shows what it holds.
struct EditTarget {
    std::function<std::string()> text;
    std::function<void(std::string_view)> type;  // one change per character, at the end
    std::function<void(int)> backspace;          // one change per character
    std::function<void(std::string)> replace;    // one change
};

// A single-line box whose key presses type in the program's own input layout and whose
// every edit goes to the model as the user's action: each typed character one change,
// backspace, delete, cut, paste and undo as the edit they make.
class MirrorLineEdit final : public QLineEdit {
public:
    // `layout` names the active input layout; `afterEdit` runs when an edit has been
    // handed to the model (the mirror brings the other widgets up to date there).
    MirrorLineEdit(EditTarget target, std::function<std::string()> layout,
                   std::function<void()> afterEdit, QWidget* parent = nullptr);

    // Shows the model's text, leaving the cursor alone when it already does.
    void showText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void typeText(const QString& text);
    void onTextEdited(const QString& now);
    void resync(const QString& expected, int cursor);

    EditTarget target_;
    std::function<std::string()> layout_;
    std::function<void()> afterEdit_;
    bool inKeyPress_ = false;
};

}  // namespace vadem::view
