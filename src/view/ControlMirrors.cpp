// One mirror per kind of control: text box, multi-line box, list, combo box, button,
// label, and panel (with its picture, if any).
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "text/Direction.h"
#include "ui/common/ViewLayout.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "view/CaptionLabel.h"
#include "view/ControlMirror.h"
#include "view/Fonts.h"
#include "view/MirrorButton.h"
#include "view/MirrorLineEdit.h"
#include "view/MirrorListView.h"
#include "view/MirrorPanel.h"
#include "view/QtText.h"
#include "view/Twips.h"

namespace vadem::view {
namespace {

using ui::Prop;

bool releasedInside(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    return widget && widget->rect().contains(mouse->position().toPoint());
}

// The multi-line box shows its text as paragraphs; a lone CR (some lines end CR CR LF)
// would show as a mark of its own.
QString displayParagraphs(const std::string& text) {
    QString t = qs(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.remove(QLatin1Char('\r'));
    return t;
}

class TextBoxMirror final : public ControlMirror {
public:
    TextBoxMirror(ui::TextBox& box, QWidget* parent, MirrorHost& host)
        : ControlMirror(box, host), box_(box), edit_(new MirrorLineEdit(host, box, parent)) {
        setWidget(edit_);
        edit_->setReadOnly(box.options().locked);
        edit_->setAttribute(Qt::WA_NoMousePropagation);
        if (box.options().rightToLeft) edit_->setLayoutDirection(Qt::RightToLeft);
        edit_->setAlignment(horizontal(box.look().align) | Qt::AlignVCenter);
    }

    void detach() override {
        edit_->detach();
        ControlMirror::detach();
    }

    bool mouseEvent(QObject* watched, QEvent* event) override {
        // Press and release stay the box's own (the caret, a selection); a release inside
        // is a click.
        if (event->type() == QEvent::MouseButtonRelease && releasedInside(watched, event)) {
            ui::TextBox* box = &box_;
            host().userAction([box] { box->userClick(); });
        }
        return false;
    }

protected:
    bool fontWaitsForPaint() const override { return true; }
    bool fontFollowsText() const override { return true; }
    void applyContent(ui::PropSet changed) override {
        if (changed.hasAny({Prop::Text, Prop::Caret}))
            edit_->show(qs(box_.text()), box_.anchor(), box_.caret());
    }

    void applyFont(const QFont& designed) override {
        const FittedBox fitted = fittedBox(designed, qs(box_.text()), edit_->textRoom());
        ControlMirror::applyFont(fitted.font);
        edit_->setStartWhileElsewhere(fitted.cut);
        setCut(fitted.cut);
    }

private:
    ui::TextBox& box_;
    MirrorLineEdit* edit_;
};

class TextAreaMirror final : public ControlMirror {
public:
    TextAreaMirror(ui::TextBox& box, QWidget* parent, MirrorHost& host)
        : ControlMirror(box, host), box_(box), area_(new QTextEdit(parent)) {
        setWidget(area_);
        const ui::TextBoxOptions& options = box.options();
        area_->setAcceptRichText(false);
        area_->setReadOnly(options.locked);
        if (options.locked) {
            area_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        }
        area_->setVerticalScrollBarPolicy(options.scrollBars ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setAttribute(Qt::WA_InputMethodEnabled, false);
        area_->setAttribute(Qt::WA_NoMousePropagation);
        if (options.rightToLeft) area_->setLayoutDirection(Qt::RightToLeft);
        if (!options.locked) {
            // The program's multi-line boxes are read-only texts; one the user could edit
            // would hand its whole text over as one replacement.
            QObject::connect(area_, &QTextEdit::textChanged, area_, [this] {
                if (showing_) return;
                std::string text = area_->toPlainText().toStdString();
                ui::TextBox* model = &box_;
                this->host().userAction([model, &text] { model->userReplace(text); });
            });
        }
    }

protected:
    bool captioned() const override { return true; }

    void applyContent(ui::PropSet changed) override {
        if (!changed.has(Prop::Text)) return;
        showing_ = true;
        area_->setPlainText(displayParagraphs(box_.text()));
        QTextCursor cursor(area_->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(horizontal(box_.look().align));
        format.setLayoutDirection(area_->layoutDirection());
        cursor.mergeBlockFormat(format);
        area_->moveCursor(QTextCursor::Start);
        area_->verticalScrollBar()->setValue(0);
        showing_ = false;
    }

private:
    ui::TextBox& box_;
    QTextEdit* area_;
    bool showing_ = false;
};

class ListBoxMirror final : public ControlMirror {
public:
    ListBoxMirror(ui::ListBox& box, QWidget* parent, MirrorHost& host)
        : ControlMirror(box, host), box_(box), list_(new MirrorListView(box, parent)) {
        setWidget(list_);
        list_->setAttribute(Qt::WA_NoMousePropagation);
        list_->onUserSelect = [this](int row) {
            ui::ListBox* model = &box_;
            this->host().userAction([model, row] { model->userSelect(row); });
        };
        list_->onContextMenu = [this](const QPoint& global) { return showContextMenu(global); };
    }

protected:
    void applyContent(ui::PropSet changed) override {
        // One reset for all the entries an action listed, whatever their number.
        if (changed.has(Prop::Items)) list_->reload();
        if (changed.hasAny({Prop::Items, Prop::Selected})) list_->showSelection(box_.selected());
    }

private:
    ui::ListBox& box_;
    MirrorListView* list_;
};

// A pick-only combo box whose field shows the designed back colour as it is: the style
// draws such a box as a button, in a lighter gradient of its colour.
class DesignedComboBox final : public QComboBox {
public:
    DesignedComboBox(bool designedBack, QWidget* parent)
        : QComboBox(parent), designedBack_(designedBack) {}

    // The list drops down in a window of its own, which Qt makes when it is first asked
    // for: making one for every box as the main window opens was a good part of its
    // start. So the list takes the box's font and colours when it first drops down, and
    // follows them from then on.
    void showPopup() override {
        if (!listShown_) {
            listShown_ = true;
            lookChanged();
        }
        QComboBox::showPopup();
    }

    void lookChanged() {
        if (!listShown_) return;
        view()->setFont(font());
        view()->setPalette(palette());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!designedBack_ || isEditable()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.fillRect(style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxEditField, this),
                         palette().color(QPalette::Button));
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    bool designedBack_;
    bool listShown_ = false;
};

class ComboBoxMirror final : public ControlMirror {
public:
    ComboBoxMirror(ui::ComboBox& box, QWidget* parent, MirrorHost& host)
        : ControlMirror(box, host),
          box_(box),
          combo_(new DesignedComboBox(box.look().back.has_value(), parent)) {
        setWidget(combo_);
        combo_->setAttribute(Qt::WA_NoMousePropagation);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(ui::layout::kComboVisibleRows);
        if (box.style() == ui::ComboBox::Style::Editable) {
            edit_ = new MirrorLineEdit(host, box);
            combo_->setEditable(true);
            combo_->setLineEdit(edit_);
            // The combo box passes its keys to the edit; it must not bring an input method
            // back.
            combo_->setAttribute(Qt::WA_InputMethodEnabled, false);
            // Completion would change the text behind the user's back, and a combo box
            // picks the entry equal to its text when the editing ends (Enter, focus
            // leaving): the user picked nothing.
            combo_->setCompleter(nullptr);
            QObject::disconnect(edit_, &QLineEdit::editingFinished, nullptr, nullptr);
        }
        QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
            ui::ComboBox* model = &box_;
            this->host().userAction([model, index] { model->userPick(index); });
        });
    }

    QObject* part() const override { return edit_; }

    void detach() override {
        if (edit_) edit_->detach();
        ControlMirror::detach();
    }

    bool mouseEvent(QObject* watched, QEvent* event) override {
        // An editable box reports a click as a text box does.
        if (edit_ && event->type() == QEvent::MouseButtonRelease &&
            releasedInside(watched, event)) {
            ui::ComboBox* box = &box_;
            host().userAction([box] { box->userClick(); });
        }
        return false;
    }

protected:
    bool fontWaitsForPaint() const override { return true; }
    void applyContent(ui::PropSet changed) override {
        if (changed.hasAny({Prop::Items, Prop::Selected, Prop::Text})) {
            if (changed.has(Prop::Items)) {
                QStringList entries;
                entries.reserve(box_.count());
                for (const std::string& s : box_.items())
                    entries << qs(s);
                bool same = combo_->count() == entries.size();
                for (int i = 0; same && i < entries.size(); ++i)
                    same = combo_->itemText(i) == entries[i];
                if (!same) {
                    combo_->clear();
                    combo_->addItems(entries);
                }
            }
            // The shown text of a pick-only box is its selected entry.
            combo_->setCurrentIndex(box_.selected());
        }
        if (edit_ && changed.hasAny({Prop::Items, Prop::Selected, Prop::Text, Prop::Caret}))
            edit_->show(qs(box_.text()), box_.anchor(), box_.caret());
    }

    bool fontFollowsText() const override { return edit_ != nullptr; }

    void applyFont(const QFont& font) override {
        ControlMirror::applyFont(font);
        combo_->lookChanged();
        if (!edit_) return;
        // The typed text's fitting is the field's alone: the list keeps the designed font.
        const FittedBox fitted = fittedBox(font, qs(box_.text()), edit_->textRoom());
        if (edit_->font() != fitted.font) edit_->setFont(fitted.font);
        edit_->setStartWhileElsewhere(fitted.cut);
        setCut(fitted.cut);
    }

    void applyPalette(const QPalette& palette) override {
        ControlMirror::applyPalette(palette);
        combo_->lookChanged();
    }

private:
    ui::ComboBox& box_;
    DesignedComboBox* combo_;
    MirrorLineEdit* edit_ = nullptr;
};

class ButtonMirror final : public ControlMirror {
public:
    ButtonMirror(ui::Button& button, QWidget* parent, MirrorHost& host)
        : ControlMirror(button, host), button_(new MirrorButton(parent)) {
        setWidget(button_);
        button_->setAttribute(Qt::WA_NoMousePropagation);
        ui::Control* c = &button;
        QObject::connect(button_, &QPushButton::clicked, button_,
                         [this, c] { this->host().userAction([c] { c->userClick(); }); });
    }

    bool mouseEvent(QObject* /*watched*/, QEvent* event) override {
        // The button reports press and release, and keeps its own handling: its click
        // comes as its clicked signal, after the release.
        ui::Control* c = control();
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                host().userAction([c] { c->userMouseDown(); });
                break;
            case QEvent::MouseButtonRelease:
                host().userAction([c] { c->userMouseUp(); });
                break;
            default:
                break;
        }
        return false;
    }

protected:
    bool fontWaitsForPaint() const override { return true; }
    bool captioned() const override { return true; }

    void applyContent(ui::PropSet changed) override {
        if (changed.has(Prop::Text)) button_->setText(qs(control()->text()));
    }

    void applyFont(const QFont& font) override {
        const FittedCaption fitted = fittedToBox(
            font, qs(control()->text()),
            button_->size() - QSize(ui::layout::kButtonInsetX, ui::layout::kButtonInsetY));
        button_->setStretch(fitted.stretch);
        ControlMirror::applyFont(fitted.font);
    }

private:
    MirrorButton* button_;
};

// Labels and panels take the mouse themselves: moves, presses and releases, and a click
// when a press is released over them.
class MouseOwner {
public:
    bool mouseEvent(ui::Control* c, MirrorHost& host, QObject* watched, QEvent* event) {
        switch (event->type()) {
            case QEvent::MouseMove:
                host.userAction([c] { c->userMouseMove(); });
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                host.userAction([c] { c->userMouseDown(); });
                return true;
            case QEvent::MouseButtonRelease: {
                const bool inside = releasedInside(watched, event);
                host.userAction([c, inside] { c->userRelease(inside); });
                return true;
            }
            default:
                return false;
        }
    }
};

class LabelMirror final : public ControlMirror {
public:
    LabelMirror(ui::Label& label, QWidget* parent, MirrorHost& host)
        : ControlMirror(label, host), label_(new CaptionLabel(parent)) {
        setWidget(label_);
        label_->setWordWrap(true);
        label_->setMouseTracking(true);
        label_->setTextFormat(Qt::PlainText);
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
        label_->setIndent(0);
        label_->setAutoFillBackground(!label.look().transparent);
    }

    bool mouseEvent(QObject* watched, QEvent* event) override {
        return mouse_.mouseEvent(control(), host(), watched, event);
    }

protected:
    bool fontWaitsForPaint() const override { return true; }
    bool captioned() const override { return true; }

    void applyContent(ui::PropSet changed) override {
        if (!changed.has(Prop::Text)) return;
        const QString text = qs(control()->text());
        label_->setText(text);
        label_->setLayoutDirection(utf8::readsRightToLeft(control()->text()) ? Qt::RightToLeft
                                                                             : Qt::LeftToRight);
    }

    void applyFont(const QFont& designed) override {
        const ui::Look& look = control()->look();
        const QString text = qs(control()->text());
        if (look.autoSize) {
            // Sized to its caption: it grows from its left edge where even the narrowest
            // drawing of the caption would not fit the designed width.
            const QRect box = twipsToPixels(control()->rect(), host().scale());
            const int narrowest = ui::layout::narrowestCaptionedWidth(
                QFontMetrics(designed).horizontalAdvance(text), label_->frameWidth());
            label_->resize(std::max(box.width(), narrowest), box.height());
        }
        // A label reaching past its container (the status line past its strip) lays its
        // text out in the part that shows: centred there, its start kept in view.
        if (const QWidget* parent = label_->parentWidget()) {
            const QRect shown = label_->rect() & parent->rect().translated(-label_->pos());
            if (!shown.isEmpty()) {
                label_->setContentsMargins(shown.left(), 0, label_->width() - 1 - shown.right(), 0);
            }
        }
        const FittedLabel fitted = fittedLabel(designed, text, label_->contentsRect().size());
        // A line taller than its label is centred on it, so that both ends lose alike.
        const bool tall = QFontMetrics(fitted.font).lineSpacing() > label_->contentsRect().height();
        label_->setAlignment(horizontal(look.align) | (tall ? Qt::AlignVCenter : Qt::AlignTop));
        label_->setStretch(fitted.stretch);
        if (label_->text() != fitted.shown) label_->setText(fitted.shown);
        setCut(fitted.cut);
        ControlMirror::applyFont(fitted.font);
    }

private:
    CaptionLabel* label_;
    MouseOwner mouse_;
};

class PanelMirror final : public ControlMirror {
public:
    PanelMirror(ui::Panel& panel, QWidget* parent, MirrorHost& host) : ControlMirror(panel, host) {
        auto* widget = new MirrorPanel(panel.picture(), parent);
        widget->setScale(host.scale());
        widget->setMouseTracking(true);
        setWidget(widget);
    }

    bool mouseEvent(QObject* watched, QEvent* event) override {
        return mouse_.mouseEvent(control(), host(), watched, event);
    }

protected:
    void applyContent(ui::PropSet /*changed*/) override {}
    // Its fore colour is for what is drawn on it, not for its children.
    bool hasTextColour() const override { return false; }

private:
    MouseOwner mouse_;
};

}  // namespace

std::unique_ptr<ControlMirror> ControlMirror::make(ui::Control& c, QWidget* parent,
                                                   MirrorHost& host) {
    std::unique_ptr<ControlMirror> mirror;
    switch (c.kind()) {
        case ui::ControlKind::TextBox: {
            auto& box = static_cast<ui::TextBox&>(c);
            if (box.options().multiLine)
                mirror = std::make_unique<TextAreaMirror>(box, parent, host);
            else
                mirror = std::make_unique<TextBoxMirror>(box, parent, host);
            break;
        }
        case ui::ControlKind::ComboBox:
            mirror = std::make_unique<ComboBoxMirror>(static_cast<ui::ComboBox&>(c), parent, host);
            break;
        case ui::ControlKind::ListBox:
            mirror = std::make_unique<ListBoxMirror>(static_cast<ui::ListBox&>(c), parent, host);
            break;
        case ui::ControlKind::Label:
            mirror = std::make_unique<LabelMirror>(static_cast<ui::Label&>(c), parent, host);
            break;
        case ui::ControlKind::Button:
            mirror = std::make_unique<ButtonMirror>(static_cast<ui::Button&>(c), parent, host);
            break;
        case ui::ControlKind::Panel:
            mirror = std::make_unique<PanelMirror>(static_cast<ui::Panel&>(c), parent, host);
            break;
    }
    if (c.look().border) {
        if (auto* frame = qobject_cast<QFrame*>(mirror->widget())) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
        }
    }
    // Everything the model holds, as for a change of each.
    mirror->apply(ui::allShownProps());
    return mirror;
}

}  // namespace vadem::view
