#include "view/WindowMirror.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>
#include <utility>

#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "view/Artwork.h"
#include "view/Fonts.h"
#include "view/MirrorButton.h"
#include "view/MirrorLineEdit.h"
#include "view/MirrorListView.h"
#include "view/MirrorPanel.h"
#include "view/QtServices.h"
#include "view/Twips.h"

namespace vadem::view {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor qc(ui::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

Qt::Alignment horizontal(ui::Align a) {
    // Absolute: the design means a physical side, also for right-to-left text.
    switch (a) {
        case ui::Align::Left:
            return Qt::AlignLeft | Qt::AlignAbsolute;
        case ui::Align::Right:
            return Qt::AlignRight | Qt::AlignAbsolute;
        case ui::Align::Center:
            return Qt::AlignHCenter;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// The multi-line box shows its text as paragraphs; a lone CR (some lines end CR CR LF)
// would show as a mark of its own.
QString displayParagraphs(const std::string& text) {
    QString t = qs(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.remove(QLatin1Char('\r'));
    return t;
}

}  // namespace

WindowMirror::WindowMirror(ui::Window& model, QtServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(&model), services_(services) {
    build();
    model_->setObserver([this](ui::Control* c, ui::Prop p) { onModelChanged(c, p); });
    services_.addWindow(*this);
}

WindowMirror::~WindowMirror() {
    detach();
    // The widgets go while this is still a mirror: hiding them sends signals (focus leaves
    // a box) that must find it.
    hide();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void WindowMirror::detach() {
    if (!model_) return;
    model_->setObserver(nullptr);
    services_.removeWindow(*this);
    model_ = nullptr;
    pendingFocus_ = nullptr;
    for (auto& [control, item] : items_) {
        // Widgets stay on screen until deleted; they must not reach the model any more.
        item.control = nullptr;
    }
}

QWidget* WindowMirror::widgetFor(const ui::Control* control) const {
    auto it = items_.find(control);
    return it == items_.end() ? nullptr : it->second.widget;
}

QWidget* WindowMirror::widgetFor(std::string_view fullName) const {
    return model_ ? widgetFor(model_->find(fullName)) : nullptr;
}

// --- Building

void WindowMirror::build() {
    const ui::Window::Frame& frame = model_->frame();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (frame.maxButton) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(qs(model_->caption()));
    if (!frame.icon.empty()) setWindowIcon(artworkIcon(frame.icon));
    const QSize client(twipsToPixels(frame.clientWidth), twipsToPixels(frame.clientHeight));
    if (frame.fixedBorder)
        setFixedSize(client);
    else
        resize(client);
    // The designed place of the client area on the screen.
    setGeometry(
        QRect(QPoint(twipsToPixels(frame.screenLeft), twipsToPixels(frame.screenTop)), client));
    // Positions are absolute and never mirrored; right-to-left is set per widget.
    setLayoutDirection(Qt::LeftToRight);
    QPalette pal = palette();
    if (frame.look.back) pal.setColor(QPalette::Window, qc(*frame.look.back));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(fontFor(frame.look, frame.look, false));
    setMouseTracking(true);
    installEventFilter(this);

    for (ui::Control* c : model_->controls()) {
        Item& item = items_[c];
        item.control = c;
        QWidget* parent = c->parent() ? items_.at(c->parent()).widget : this;
        item.widget = create(item, parent);
        byObject_.insert(item.widget, c);
        item.widget->installEventFilter(this);
        applyAll(item);
    }
    // Among siblings an earlier control covers later ones: lowering each in turn leaves
    // the first on top.
    for (ui::Control* c : model_->controls())
        items_.at(c).widget->lower();
}

QWidget* WindowMirror::create(Item& item, QWidget* parent) {
    ui::Control& c = *item.control;
    switch (c.kind()) {
        case ui::ControlKind::TextBox:
            return createTextBox(item, parent);
        case ui::ControlKind::ComboBox:
            return createComboBox(item, parent);
        case ui::ControlKind::ListBox: {
            auto& box = static_cast<ui::ListBox&>(c);
            item.list = new MirrorListView(box, parent);
            item.list->setAttribute(Qt::WA_NoMousePropagation);
            item.list->onUserSelect = [this, &box](int row) {
                if (applying_ || !model_) return;
                run([&box, row] { box.userSelect(row); });
            };
            item.contentPending = true;
            return item.list;
        }
        case ui::ControlKind::Label: {
            item.label = new QLabel(parent);
            item.label->setWordWrap(true);
            item.label->setMouseTracking(true);
            item.label->setTextFormat(Qt::PlainText);
            item.label->setTextInteractionFlags(Qt::NoTextInteraction);
            return item.label;
        }
        case ui::ControlKind::Button: {
            item.button = new MirrorButton(parent);
            item.button->setAttribute(Qt::WA_NoMousePropagation);
            ui::Control* control = &c;
            connect(item.button, &QPushButton::clicked, this, [this, control] {
                if (model_) run([control] { control->userClick(); });
            });
            return item.button;
        }
        case ui::ControlKind::Panel: {
            item.panel = new MirrorPanel(static_cast<ui::Panel&>(c).picture(), parent);
            item.panel->setMouseTracking(true);
            return item.panel;
        }
    }
    return new QWidget(parent);
}

template <class Box>
EditTarget WindowMirror::editTarget(Box& box) {
    // Edits stop reaching the model once the mirror has let go of it.
    return EditTarget{
        .text = [this, &box] { return model_ ? box.text() : std::string(); },
        .type =
            [this, &box](std::string_view s) {
                if (model_) box.userType(s);
            },
        .backspace =
            [this, &box](int n) {
                if (model_) box.userBackspace(n);
            },
        .replace =
            [this, &box](std::string s) {
                if (model_) box.userReplace(std::move(s));
            },
    };
}

QWidget* WindowMirror::createTextBox(Item& item, QWidget* parent) {
    auto& box = static_cast<ui::TextBox&>(*item.control);
    const ui::TextBoxOptions& options = box.options();
    if (options.multiLine) {
        item.area = new QTextEdit(parent);
        item.area->setAcceptRichText(false);
        item.area->setReadOnly(options.locked);
        if (options.locked) {
            item.area->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);
        }
        item.area->setVerticalScrollBarPolicy(options.scrollBars ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
        item.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        item.area->setAttribute(Qt::WA_InputMethodEnabled, false);
        item.area->setAttribute(Qt::WA_NoMousePropagation);
        if (options.rightToLeft) item.area->setLayoutDirection(Qt::RightToLeft);
        if (!options.locked) {
            connect(item.area, &QTextEdit::textChanged, this, [this, &box, area = item.area] {
                if (applying_ || !model_) return;
                run([&box, text = area->toPlainText().toStdString()] { box.userReplace(text); });
            });
        }
        return item.area;
    }

    item.edit = new MirrorLineEdit(
        editTarget(box), [this] { return services_.activeKeyboardLayout(); },
        [this] {
            if (model_) flush();
        },
        parent);
    item.edit->setReadOnly(options.locked);
    item.edit->setAttribute(Qt::WA_NoMousePropagation);
    if (options.rightToLeft) item.edit->setLayoutDirection(Qt::RightToLeft);
    return item.edit;
}

QWidget* WindowMirror::createComboBox(Item& item, QWidget* parent) {
    auto& box = static_cast<ui::ComboBox&>(*item.control);
    item.combo = new QComboBox(parent);
    item.combo->setAttribute(Qt::WA_NoMousePropagation);
    item.combo->setInsertPolicy(QComboBox::NoInsert);
    item.combo->setMaxVisibleItems(8);
    if (box.style() == ui::ComboBox::Style::Editable) {
        auto* edit = new MirrorLineEdit(
            editTarget(box), [this] { return services_.activeKeyboardLayout(); },
            [this] {
                if (model_) flush();
            });
        item.combo->setEditable(true);
        item.combo->setLineEdit(edit);
        // The combo box passes its keys to the edit; it must not bring an input method back.
        item.combo->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Completion would change the text behind the user's back, and a combo box picks
        // the entry equal to its text when the editing ends (Enter, focus leaving): the user
        // picked nothing.
        item.combo->setCompleter(nullptr);
        QObject::disconnect(edit, &QLineEdit::editingFinished, nullptr, nullptr);
        item.edit = edit;
        byObject_.insert(edit, &box);
        edit->installEventFilter(this);
    }
    connect(item.combo, &QComboBox::activated, this, [this, &box](int index) {
        if (applying_ || !model_) return;
        run([&box, index] { box.userPick(index); });
    });
    item.contentPending = true;
    return item.combo;
}

// --- Model to widgets

void WindowMirror::applyAll(Item& item) {
    const ui::Look& look = item.control->look();
    if (look.border) {
        if (auto* frame = qobject_cast<QFrame*>(item.widget)) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
        }
    }
    if (item.label) {
        item.label->setIndent(0);
        item.label->setAutoFillBackground(!look.transparent);
    }
    if (item.edit && item.control->kind() == ui::ControlKind::TextBox)
        item.edit->setAlignment(horizontal(look.align) | Qt::AlignVCenter);
    for (ui::Prop p : {ui::Prop::Geometry, ui::Prop::ForeColor, ui::Prop::Text, ui::Prop::ToolTip,
                       ui::Prop::Enabled, ui::Prop::Visible}) {
        apply(item, p);
    }
}

void WindowMirror::apply(Item& item, ui::Prop prop) {
    ui::Control& c = *item.control;
    QWidget* w = item.widget;
    const bool wasApplying = std::exchange(applying_, true);
    switch (prop) {
        case ui::Prop::Text:
            applyText(item);
            break;
        case ui::Prop::Items:
        case ui::Prop::Selected:
            item.contentPending = true;
            scheduleFlush();
            break;
        case ui::Prop::ForeColor:
        case ui::Prop::BackColor:
            applyColors(item);
            break;
        case ui::Prop::Font:
            applyFont(item);
            break;
        case ui::Prop::Visible:
            w->setVisible(c.visible());
            break;
        case ui::Prop::Enabled:
            w->setEnabled(c.enabled());
            applyColors(item);
            break;
        case ui::Prop::Geometry:
            w->setGeometry(twipsToPixels(c.rect()));
            applyFont(item);  // a caption is fitted to its box
            break;
        case ui::Prop::ToolTip:
            w->setToolTip(qs(c.toolTip()));
            break;
        case ui::Prop::Focus:
            pendingFocus_ = &c;
            scheduleFlush();
            break;
        case ui::Prop::Caption:
            break;
    }
    applying_ = wasApplying;
}

void WindowMirror::applyText(Item& item) {
    const QString text = qs(item.control->text());
    if (item.label) {
        item.label->setText(text);
        item.label->setLayoutDirection(directionOf(text));
        applyFont(item);
    } else if (item.button) {
        item.button->setText(text);
        applyFont(item);
    } else if (item.area) {
        applyFont(item);
        item.area->setPlainText(displayParagraphs(item.control->text()));
        QTextCursor cursor(item.area->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(horizontal(item.control->look().align));
        format.setLayoutDirection(item.area->layoutDirection());
        cursor.mergeBlockFormat(format);
        item.area->moveCursor(QTextCursor::Start);
        item.area->verticalScrollBar()->setValue(0);
    } else if (item.combo) {
        // The shown text of a pick-only box is its selected entry: it comes with the content.
        if (item.edit) item.edit->showText(text);
        item.contentPending = true;
        scheduleFlush();
    } else if (item.edit) {
        item.edit->showText(text);
    }
}

void WindowMirror::applyColors(Item& item) {
    const ui::Look& look = item.control->look();
    // Colours the design leaves open are the system's, never the window's: a control does
    // not take on the colours of what it stands on.
    const QPalette system = QApplication::palette();
    QPalette pal = item.widget->palette();
    // A control inside a disabled panel looks as it did (only the panel's input stops); a
    // control disabled itself keeps its back colour and greys its text.
    const bool ownEnabled = item.control->enabled();
    auto set = [&pal, &system](std::initializer_list<QPalette::ColorRole> roles,
                               std::optional<ui::Rgb> c, bool keepWhenDisabled) {
        for (QPalette::ColorRole r : roles) {
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                pal.setColor(g, r, c ? qc(*c) : system.color(g, r));
            }
            pal.setColor(QPalette::Disabled, r,
                         keepWhenDisabled ? pal.color(QPalette::Active, r)
                                          : system.color(QPalette::Disabled, r));
        }
    };
    set({QPalette::Window, QPalette::Base, QPalette::Button}, look.back, true);
    // A panel's own text colour is for what is drawn on it, not for its children.
    if (!item.panel) {
        set({QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, look.fore, ownEnabled);
    }
    item.widget->setPalette(pal);
    if (item.combo) item.combo->view()->setPalette(pal);
}

void WindowMirror::applyFont(Item& item) {
    const ui::Look& look = item.control->look();
    const QString text = qs(item.control->text());
    // Boxes and lists hold the register's English texts; captions and the text area are
    // set in whatever script their text is written in.
    const bool captioned = item.label || item.button || item.area;
    QFont font = fontFor(look, model_->frame().look, captioned && hasArabic(text));
    if (item.label && look.autoSize) {
        // Sized to its caption: it grows from its left edge where even the narrowest
        // drawing of the caption would not fit the designed width.
        const QRect designed = twipsToPixels(item.control->rect());
        const int natural =
            QFontMetrics(font).horizontalAdvance(text) + 2 * item.label->frameWidth() + 4;
        const int narrowest = (natural * kNarrowestStretch + 99) / 100;
        item.label->resize(std::max(designed.width(), narrowest), designed.height());
    }
    if (item.label) font = fittedToBox(font, text, item.label->contentsRect().size());
    if (item.label) {
        // A line taller than its label is centred on it, so that both ends lose alike.
        const bool tall = QFontMetrics(font).lineSpacing() > item.label->contentsRect().height();
        item.label->setAlignment(horizontal(look.align) | (tall ? Qt::AlignVCenter : Qt::AlignTop));
    } else if (item.button) {
        font = fittedToBox(font, text, item.button->size() - QSize(8, 4));
    }
    if (item.widget->font() != font) item.widget->setFont(font);
    if (item.combo) item.combo->view()->setFont(font);
}

void WindowMirror::applyContent(Item& item) {
    item.contentPending = false;
    const bool wasApplying = std::exchange(applying_, true);
    if (item.list) {
        const auto& box = static_cast<const ui::ListBox&>(*item.control);
        item.list->reload();
        item.list->showSelection(box.selected());
    } else if (item.combo) {
        const auto& box = static_cast<const ui::ComboBox&>(*item.control);
        QStringList entries;
        entries.reserve(box.count());
        for (const std::string& s : box.items())
            entries << qs(s);
        bool same = item.combo->count() == entries.size();
        for (int i = 0; same && i < entries.size(); ++i)
            same = item.combo->itemText(i) == entries[i];
        if (!same) {
            item.combo->clear();
            item.combo->addItems(entries);
        }
        item.combo->setCurrentIndex(box.selected());
        if (item.edit) item.edit->showText(qs(box.text()));
    }
    applying_ = wasApplying;
}

void WindowMirror::onModelChanged(ui::Control* control, ui::Prop prop) {
    if (!control) {
        if (prop == ui::Prop::Caption) setWindowTitle(qs(model_->caption()));
        return;
    }
    auto it = items_.find(control);
    if (it != items_.end()) apply(it->second, prop);
}

void WindowMirror::scheduleFlush() {
    if (flushScheduled_) return;
    flushScheduled_ = true;
    // Changes made outside a user action (start-up, a timer) still reach the screen.
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void WindowMirror::flush() {
    flushScheduled_ = false;
    if (!model_) return;
    for (auto& [control, item] : items_) {
        if (item.contentPending) applyContent(item);
    }
    if (ui::Control* target = pendingFocus_) {
        pendingFocus_ = nullptr;
        // A GotFocus handler moved the focus on: the real focus follows.
        QWidget* w = widgetFor(target);
        if (w && model_->focus() == target && !w->hasFocus() && w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    }
}

// --- Widgets to model

void WindowMirror::run(const std::function<void()>& action) {
    if (!model_) return;
    QPointer<WindowMirror> self(this);
    action();
    if (self && model_) flush();
}

WindowMirror::Item* WindowMirror::itemFor(QObject* object) {
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return nullptr;
    auto found = items_.find(it.value());
    return found == items_.end() ? nullptr : &found->second;
}

bool WindowMirror::eventFilter(QObject* watched, QEvent* event) {
    if (!model_) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                run([this] { model_->userKeyEsc(); });
                return true;
            }
            return false;
        }
        case QEvent::FocusIn: {
            Item* item = itemFor(watched);
            if (item && item->control && model_->focus() != item->control) {
                ui::Control* c = item->control;
                run([this, c] { model_->setFocus(c); });
            }
            return false;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            Item* item = itemFor(watched);
            return item ? mouseEvent(*item, event) : false;
        }
        default:
            return false;
    }
}

bool WindowMirror::mouseEvent(Item& item, QEvent* event) {
    ui::Control* c = item.control;
    if (!c) return false;
    // Buttons and text boxes also report press and release, and keep their own handling.
    const bool owned = item.label || item.panel;
    if (item.edit && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (item.widget->rect().contains(mouse->position().toPoint())) run([c] { c->userClick(); });
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove:
            if (owned) run([c] { c->userMouseMove(); });
            return owned;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            item.clickPending = owned;
            if (owned || item.button) run([c] { c->userMouseDown(); });
            return owned;
        case QEvent::MouseButtonRelease: {
            if (!owned && !item.button) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside = item.widget->rect().contains(mouse->position().toPoint());
            const bool click = item.clickPending && inside;
            item.clickPending = false;
            run([c, click] {
                c->userMouseUp();
                if (click) c->userClick();
            });
            return owned;
        }
        default:
            return false;
    }
}

void WindowMirror::mouseMoveEvent(QMouseEvent* event) {
    // Reaches the window only over its bare surface: controls keep their own moves.
    run([this] { model_->userMouseMove(); });
    event->accept();
}

void WindowMirror::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onUserClose) onUserClose();
}

}  // namespace vadem::view
