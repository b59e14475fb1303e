#pragma once

#include <QLineEdit>
#include <functional>

#include "ui/controls/TextEditing.h"
#include "view/MirrorHost.h"

namespace vadem::view {

// A single-line box that edits nothing itself: every editing key, paste, cut, drop and
// undo goes to the model's TextEditing as the user's edit, and the box shows the text,
// caret and selection the model then holds. Keys type in the program's own input layout.
// Moving the caret and selecting stay the widget's; where the user puts them is reported.
class MirrorLineEdit final : public QLineEdit {
public:
    MirrorLineEdit(MirrorHost& host, ui::TextEditing& model, QWidget* parent = nullptr);

    // Shows the model's text, selection and caret (positions in characters).
    void show(const QString& text, int anchor, int caret);
    // The model goes: no further edits reach it.
    void detach() { model_ = nullptr; }
    // A text too wide for the box shows its start while the focus is elsewhere, rather than
    // the end the caret keeps in view (a price box showing "1.75" of 1601.75).
    void setStartWhileElsewhere(bool start);
    // The pixels across the box has for its text, all of it in view at once.
    int textRoom() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Hands an edit to the model, with the caret and selection the user sees first.
    void edit(const std::function<void(ui::TextEditing&)>& f);
    void paste(const QString& text);
    void cut();
    int anchorPosition() const;
    // Puts the widget's caret where the model has it, or at the start (see
    // setStartWhileElsewhere); the model is told nothing.
    void placeCaret();

    MirrorHost& host_;
    ui::TextEditing* model_;
    bool showing_ = false;  // the model's state is being shown: no input
    // What the model last said, shown again should Qt edit the text by a way not caught.
    QString shownText_;
    int shownAnchor_ = 0;
    int shownCaret_ = 0;
    bool startWhileElsewhere_ = false;
    bool startShown_ = false;  // the widget's caret is at the start for the eye only
};

}  // namespace vadem::view
