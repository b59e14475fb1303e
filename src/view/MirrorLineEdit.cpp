#include "view/MirrorLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <limits>
#include <string>

#include "text/Utf16.h"
#include "view/KeyInput.h"

namespace vadem::view {
namespace {

// The model counts characters, Qt UTF-16 units: they differ beyond the first plane.
std::u16string_view units(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

int toUtf16(const QString& s, int characters) {
    return utf16::toUnits(units(s), characters);
}

int toCharacters(const QString& s, int utf16) {
    return utf16::toCharacters(units(s), utf16);
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

}  // namespace

MirrorLineEdit::MirrorLineEdit(MirrorHost& host, ui::TextEditing& model, QWidget* parent)
    : QLineEdit(parent), host_(host), model_(&model) {
    // The program's own layout decides what a key types; an input method would not know it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The box shows whatever the model holds, however long.
    setMaxLength(std::numeric_limits<int>::max());
    auto report = [this] {
        if (showing_) return;
        startShown_ = false;
        edit([](ui::TextEditing&) {});
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, report);
    connect(this, &QLineEdit::selectionChanged, this, report);
    // An edit Qt made by a way not routed to the model is undone at once.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!showing_) show(shownText_, shownAnchor_, shownCaret_);
    });
}

int MirrorLineEdit::anchorPosition() const {
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void MirrorLineEdit::show(const QString& text, int anchor, int caret) {
    shownText_ = text;
    shownAnchor_ = anchor;
    shownCaret_ = caret;
    showing_ = true;
    if (this->text() != text) setText(text);
    showing_ = false;
    placeCaret();
}

void MirrorLineEdit::placeCaret() {
    showing_ = true;
    startShown_ = startWhileElsewhere_ && !hasFocus();
    if (startShown_) {
        if (cursorPosition() != 0 || hasSelectedText()) setCursorPosition(0);
    } else {
        const int a = toUtf16(shownText_, shownAnchor_);
        const int c = toUtf16(shownText_, shownCaret_);
        if (a != anchorPosition() || c != cursorPosition()) {
            if (a == c)
                setCursorPosition(c);
            else
                setSelection(a, c - a);
        }
    }
    showing_ = false;
}

void MirrorLineEdit::setStartWhileElsewhere(bool start) {
    if (start == startWhileElsewhere_) return;
    startWhileElsewhere_ = start;
    placeCaret();
}

int MirrorLineEdit::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The widget keeps 2 pixels at either side and a pixel for the caret: a text that fits
    // the rest is never scrolled.
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

void MirrorLineEdit::focusInEvent(QFocusEvent* event) {
    // The user comes back to where the caret was.
    if (startWhileElsewhere_) placeCaret();
    QLineEdit::focusInEvent(event);
}

void MirrorLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (startWhileElsewhere_) placeCaret();
}

void MirrorLineEdit::edit(const std::function<void(ui::TextEditing&)>& f) {
    if (!model_) return;
    const QString now = text();
    // A box showing its start for the eye still has its caret where the model put it.
    const int caret = startShown_ ? shownCaret_ : toCharacters(now, cursorPosition());
    const int anchor = startShown_ ? shownAnchor_ : toCharacters(now, anchorPosition());
    ui::TextEditing* model = model_;
    host_.userAction([model, caret, anchor, &f] {
        model->userSetCaret(caret, anchor);
        f(*model);
    });
}

void MirrorLineEdit::paste(const QString& text) {
    edit([t = utf8(text)](ui::TextEditing& m) { m.userPaste(t); });
}

void MirrorLineEdit::cut() {
    // A read-only box keeps its text, and a cut that cuts nothing copies nothing.
    if (!hasSelectedText() || isReadOnly()) return;
    copy();
    edit([](ui::TextEditing& m) { m.userBackspace(1); });
}

void MirrorLineEdit::keyPressEvent(QKeyEvent* event) {
    if (std::optional<QString> typed = layoutText(*event, host_.keyboardLayout())) {
        event->accept();
        edit([t = utf8(*typed)](ui::TextEditing& m) { m.userType(t); });
        return;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (event->matches(QKeySequence::Paste)) {
        paste(QGuiApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Undo)) {
        edit([](ui::TextEditing& m) { m.userUndo(); });
    } else if (event->matches(QKeySequence::Redo)) {
        // One step of undo, which undoing again takes back: there is no redo.
    } else if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
        edit([](ui::TextEditing& m) { m.userBackspace(1); });
    } else if (event->matches(QKeySequence::Delete)) {
        edit([](ui::TextEditing& m) { m.userDelete(1); });
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        edit([](ui::TextEditing& m) { m.userDeleteWordBefore(); });
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        edit([](ui::TextEditing& m) { m.userDeleteWordAfter(); });
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (!hasSelectedText()) end(true);
        edit([](ui::TextEditing& m) { m.userDelete(1); });
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        selectAll();
        edit([](ui::TextEditing& m) { m.userDelete(1); });
    } else {
        // Moving, selecting, copying: the widget's own.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MirrorLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Input methods are off; should one commit text all the same, it is typed as keys are.
    if (!event->commitString().isEmpty())
        edit([t = utf8(event->commitString())](ui::TextEditing& m) { m.userType(t); });
    event->accept();
}

void MirrorLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // The X selection pasted where the middle button points.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        paste(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void MirrorLineEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    paste(event->mimeData()->text());
    event->acceptProposedAction();
}

void MirrorLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The usual entries, in Qt's own words; the edits among them go to the model.
    QMenu menu(this);
    auto add = [this, &menu](const char* name, const char* text, QKeySequence::StandardKey key,
                             bool enabled, auto action) {
        QString label = QCoreApplication::translate("QLineEdit", text);
        const QKeySequence shortcut(key);
        if (!shortcut.isEmpty())
            label += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
        QAction* a = menu.addAction(label);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, action);
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    add("edit-undo", "&Undo", QKeySequence::Undo, editable && model_ && model_->canUndo(),
        [this] { edit([](ui::TextEditing& m) { m.userUndo(); }); });
    menu.addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && selected, [this] { cut(); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(QGuiApplication::clipboard()->text()); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && selected,
        [this] { edit([](ui::TextEditing& m) { m.userDelete(1); }); });
    menu.addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty(),
        [this] { selectAll(); });
    menu.exec(event->globalPos());
}

}  // namespace vadem::view
