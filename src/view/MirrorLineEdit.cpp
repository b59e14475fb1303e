#include "view/MirrorLineEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <utility>

#include "text/Utf8.h"
#include "view/KeyInput.h"

namespace vadem::view {

MirrorLineEdit::MirrorLineEdit(EditTarget target, std::function<std::string()> layout,
                               std::function<void()> afterEdit, QWidget* parent)
    : QLineEdit(parent),
      target_(std::move(target)),
      layout_(std::move(layout)),
      afterEdit_(std::move(afterEdit)) {
    // The program's own layout decides what a key types; an input method would not know it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textEdited, this, &MirrorLineEdit::onTextEdited);
}

void MirrorLineEdit::showText(const QString& text) {
    if (this->text() != text) setText(text);
}

void MirrorLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter confirms nothing in these boxes (and must not make a combo box pick).
        event->accept();
        return;
    }
    if (std::optional<QString> typed = layoutText(*event, layout_())) {
        event->accept();
        if (!isReadOnly()) typeText(*typed);
        return;
    }
    inKeyPress_ = true;
    QLineEdit::keyPressEvent(event);
    inKeyPress_ = false;
}

void MirrorLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Input methods are off; should one commit text all the same, it is typed as keys are.
    if (!event->commitString().isEmpty() && !isReadOnly()) typeText(event->commitString());
    event->accept();
}

void MirrorLineEdit::typeText(const QString& text) {
    for (const std::string& ch : utf8::characters(text.toStdString())) {
        const QString piece = QString::fromStdString(ch);
        QString after = this->text();
        int cursor = cursorPosition();
        const bool atEnd = !hasSelectedText() && cursor == after.size();
        if (hasSelectedText()) {
            cursor = selectionStart();
            after.remove(cursor, selectedText().size());
        }
        after.insert(cursor, piece);
        cursor += static_cast<int>(piece.size());
        if (atEnd) {
            target_.type(ch);
        } else {
            // Typing into the middle or over a selection: still one change per character.
            target_.replace(after.toStdString());
        }
        resync(after, cursor);
    }
    afterEdit_();
}

void MirrorLineEdit::onTextEdited(const QString& now) {
    const std::string was = target_.text();
    const std::string next = now.toStdString();
    const int cursor = cursorPosition();
    if (next == was) return;
    if (inKeyPress_ && next.size() < was.size() && was.starts_with(next) &&
        utf8::length(std::string_view(was).substr(next.size())) == 1) {
        target_.backspace(1);
    } else if (inKeyPress_ && next.starts_with(was)) {
        target_.type(std::string_view(next).substr(was.size()));
    } else {
        target_.replace(next);
    }
    resync(now, cursor);
    afterEdit_();
}

void MirrorLineEdit::resync(const QString& expected, int cursor) {
    const QString model = QString::fromStdString(target_.text());
    showText(model);
    // When a handler changed the text, or the box took no input, the cursor goes to the end
    // of what the model holds.
    setCursorPosition(model == expected ? cursor : static_cast<int>(model.size()));
}

}  // namespace vadem::view
