#include "view/WindowMirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "view/Artwork.h"
#include "view/Fonts.h"
#include "view/KeyInput.h"
#include "view/QtServices.h"
#include "view/QtText.h"
#include "view/Twips.h"

namespace vadem::view {

WindowMirror::WindowMirror(ui::Window& model, QtServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      name_(model.name()),
      look_(model.frame().look),
      sync_(model, *this) {
    build();
    services_.windows().add(*this);
    // The window opens with the focus where the model has it.
    if (QWidget* w = widgetFor(model.focus())) w->setFocus(Qt::OtherFocusReason);
}

WindowMirror::~WindowMirror() {
    detach();
    // The widgets go while this is still a mirror: hiding them sends signals (focus leaves
    // a box) that must find it.
    hide();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void WindowMirror::detach() {
    if (!sync_.detach()) return;
    services_.windows().remove(*this);
    // Widgets stay on screen until deleted; they must not reach the model any more.
    for (auto& [control, mirror] : mirrors_)
        mirror->detach();
}

void WindowMirror::closeSoon() {
    QTimer::singleShot(0, this, [this] { close(); });
}

QWidget* WindowMirror::widgetFor(const ui::Control* control) const {
    auto it = mirrors_.find(control);
    return it == mirrors_.end() ? nullptr : it->second->widget();
}

QWidget* WindowMirror::widgetFor(std::string_view fullName) const {
    return model() ? widgetFor(model()->find(fullName)) : nullptr;
}

const ui::Look& WindowMirror::windowLook() const {
    return look_;
}

std::string WindowMirror::keyboardLayout() const {
    return services_.activeKeyboardLayout();
}

void WindowMirror::applyPendingFonts() {
    for (auto& [control, mirror] : mirrors_)
        mirror->applyPendingFont();
    fontsSettled_ = true;  // from now on every font is set when it changes
}

// --- Building

void WindowMirror::build() {
    const ui::Window::Frame& frame = model()->frame();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (frame.maxButton) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    showTitle();
    if (!frame.icon.empty()) setWindowIcon(artworkIcon(frame.icon));
    const QSize designed(twipsToPixels(frame.clientWidth), twipsToPixels(frame.clientHeight));
    // A window larger than the screen's free area shrinks as a whole, never cut off. The
    // frame is not known before the window shows: room is kept for a usual title bar.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scale_ = fitScale(designed, QSize(12, 40), screen->availableGeometry().size());
    const QSize client =
        twipsToPixels(ui::Rect{0, 0, frame.clientWidth, frame.clientHeight}, scale_).size();
    if (frame.fixedBorder)
        setFixedSize(client);
    else
        resize(client);
    // The designed place of the client area on the screen.
    setGeometry(
        QRect(QPoint(twipsToPixels(frame.screenLeft), twipsToPixels(frame.screenTop)), client));
    if (scale_ < 1.0) {
        // Shrunk to the free area: its frame, title bar and all, starts at its corner.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().topLeft());
    }
    // Positions are absolute and never mirrored; right-to-left is set per widget.
    setLayoutDirection(Qt::LeftToRight);
    QPalette pal = palette();
    if (frame.look.back) pal.setColor(QPalette::Window, qc(*frame.look.back));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(scaledFont(fontFor(frame.look, frame.look, false), scale_));
    setMouseTracking(true);
    installEventFilter(this);

    ui::WindowSync::Applying applying(sync_);
    for (ui::Control* c : model()->controls()) {
        QWidget* parent = c->parent() ? mirrors_.at(c->parent())->widget() : this;
        std::unique_ptr<ControlMirror> mirror = ControlMirror::make(*c, parent, *this);
        for (QObject* object : {static_cast<QObject*>(mirror->widget()), mirror->part()}) {
            if (!object) continue;
            byObject_.insert(object, mirror.get());
            object->installEventFilter(this);
        }
        mirrors_.emplace(c, std::move(mirror));
    }
    // Among siblings an earlier control covers later ones: lowering each in turn leaves
    // the first on top.
    for (ui::Control* c : model()->controls())
        mirrors_.at(c)->widget()->lower();
}

// --- Model to widgets (ui::WindowSync::View)

void WindowMirror::applyControl(ui::Control& control, ui::PropSet changed) {
    auto it = mirrors_.find(&control);
    if (it != mirrors_.end()) it->second->apply(changed);
}

void WindowMirror::takeFocus(ui::Control& control) {
    QWidget* w = widgetFor(&control);
    if (w && !w->hasFocus() && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void WindowMirror::postFlush() {
    QMetaObject::invokeMethod(
        this, [this] { sync_.flush(); }, Qt::QueuedConnection);
}

void WindowMirror::postFollowFocus() {
    QMetaObject::invokeMethod(
        this, [this] { sync_.followFocus(); }, Qt::QueuedConnection);
}

void WindowMirror::runUserAction(const std::function<void()>& action) {
    services_.windows().runUserAction(*this, action);
}

// --- platform::ShownWindow

void WindowMirror::redrawNow() {
    sync_.flush();
    repaint();
}

void WindowMirror::setTopMost() {
    // Through the native window when there is one: QWidget::setWindowFlag would create the
    // window anew, hidden, and the window manager might place it elsewhere.
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

bool WindowMirror::isTopMost() const {
    if (QWindow* handle = windowHandle()) return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// --- Widgets to model

ControlMirror* WindowMirror::mirrorFor(QObject* object) const {
    return byObject_.value(object, nullptr);
}

bool WindowMirror::eventFilter(QObject* watched, QEvent* event) {
    if (!model()) return false;
    switch (event->type()) {
        case QEvent::Paint:
            if (watched == this) {
                if (!painted_) {
                    painted_ = true;
                    // The fonts of the controls not drawn now (under the intro panel), right
                    // after.
                    QTimer::singleShot(0, this, [this] { applyPendingFonts(); });
                }
            } else if (!fontsSettled_) {
                if (ControlMirror* mirror = mirrorFor(watched)) mirror->applyPendingFont();
            }
            return false;
        case QEvent::KeyPress:
            return keyEvent(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            services_.noteKeyboardGroup(keyboardGroup(*static_cast<QKeyEvent*>(event)));
            return false;
        case QEvent::FocusIn: {
            ControlMirror* mirror = mirrorFor(watched);
            if (ui::Control* c = mirror ? mirror->control() : nullptr) sync_.focusArrived(*c);
            // A GotFocus handler sent the focus on before the widget heard it came: the
            // widget must not start a caret (or a focus frame) it no longer owns.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->hasFocus())
                return true;
            return false;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            ControlMirror* mirror = mirrorFor(watched);
            return mirror && mirror->control() ? mirror->mouseEvent(watched, event) : false;
        }
        default:
            return false;
    }
}

void WindowMirror::showTitle() {
    if (!model()) return;
    setWindowTitle(QStringLiteral("[") + services_.layoutMark() + QStringLiteral("]  ") +
                   qs(model()->caption()));
}

bool WindowMirror::keyEvent(QObject* watched, QKeyEvent* key) {
    // A key a widget leaves unused goes on to its parent: only its first receiver counts.
    QWidget* focused = QApplication::focusWidget();
    if (watched != (focused ? static_cast<QObject*>(focused) : this)) return false;
    services_.noteKeyboardGroup(keyboardGroup(*key));
    std::optional<ui::KeyPress> press;
    if (isDesktopLayoutSwitch(*key)) {
        // The desktop switches its group; the program switches its own layout with it.
        services_.noteDesktopSwitchKey();
        press = ui::KeyPress{.key = ui::Key::Shift, .alt = true};
    } else {
        press = windowKey(*key);
    }
    if (!press) return false;
    bool used = false;
    userAction([this, &press, &used] { used = model()->userKey(*press); });
    return used;
}

void WindowMirror::mouseMoveEvent(QMouseEvent* event) {
    // Reaches the window only over its bare surface: controls keep their own moves.
    userAction([this] { model()->userMouseMove(); });
    event->accept();
}

void WindowMirror::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onUserClose) onUserClose();
}

}  // namespace vadem::view
