#include "view/ControlMirror.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <optional>

#include "ui/common/LineFit.h"
#include "view/Fonts.h"
#include "view/QtText.h"
#include "view/Twips.h"

namespace vadem::view {

using ui::Prop;

void ControlMirror::apply(ui::PropSet changed) {
    ui::Control& c = *control_;
    if (changed.has(Prop::Geometry)) widget_->setGeometry(twipsToPixels(c.rect(), host_.scale()));
    applyContent(changed);
    // A caption is fitted to its box, and set in its own script. Every font is a font match
    // and fitting measures, and most controls lie under the intro panel when the window
    // opens: their fonts wait for their first paint, or for the moments after the window's
    // (WindowMirror).
    if (changed.hasAny({Prop::Font, Prop::Geometry}) ||
        (fontFollowsText() && changed.has(Prop::Text))) {
        // A caption sized to its text takes its size now: the layout needs it.
        if (fontWaitsForPaint() && !c.look().autoSize && host_.deferringFonts()) {
            fontPending_ = true;
        } else {
            applyDesignedFont();
        }
    }
    if (changed.hasAny({Prop::ForeColor, Prop::BackColor, Prop::Enabled})) applyColors();
    if (changed.has(Prop::Enabled)) widget_->setEnabled(c.enabled());
    if (changed.has(Prop::ToolTip) || (cut_ && changed.has(Prop::Text))) applyToolTip();
    if (changed.has(Prop::Visible)) widget_->setVisible(c.visible());
}

void ControlMirror::setCut(bool cut) {
    if (cut == cut_ && !cut) return;
    cut_ = cut;
    applyToolTip();
}

void ControlMirror::applyToolTip() {
    const ui::Control& c = *control_;
    widget_->setToolTip(toolTipText(cut_ ? ui::cutToolTip(c.text(), c.toolTip()) : c.toolTip()));
}

void ControlMirror::applyDesignedFont() {
    fontPending_ = false;
    const ui::Control& c = *control_;
    applyFont(
        scaledFont(fontFor(c.look(), host_.windowLook(), captioned() && hasArabic(qs(c.text()))),
                   host_.scale()));
}

void ControlMirror::applyPendingFont() {
    if (fontPending_ && control_) applyDesignedFont();
}

void ControlMirror::applyFont(const QFont& font) {
    if (widget_->font() != font) widget_->setFont(font);
}

void ControlMirror::applyPalette(const QPalette& palette) {
    widget_->setPalette(palette);
}

void ControlMirror::applyColors() {
    const ui::Look& look = control_->look();
    // Colours the design leaves open are the system's, never the window's: a control does
    // not take on the colours of what it stands on.
    const QPalette system = QApplication::palette();
    QPalette pal = widget_->palette();
    // A control inside a disabled panel looks as it did (only the panel's input stops); a
    // control disabled itself keeps its back colour and greys its text.
    const bool ownEnabled = control_->enabled();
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
    if (hasTextColour()) {
        set({QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, look.fore, ownEnabled);
    }
    applyPalette(pal);
}

bool ControlMirror::showContextMenu(const QPoint& global) {
    if (!control_ || !control_->contextMenu) return false;
    std::vector<ui::MenuEntry> entries = control_->contextMenu();
    if (entries.empty()) return false;
    QMenu menu(widget_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The model's "label\tshortcut" is Qt's own way of showing a shortcut.
        QAction* a = menu.addAction(qs(entries[i].label));
        a->setEnabled(entries[i].enabled);
        a->setData(static_cast<int>(i));
    }
    QPointer<QWidget> alive(widget_);
    QAction* chosen = menu.exec(global);
    // The menu's own event loop may have seen the control go.
    if (!chosen || !alive || !control_) return true;
    std::function<void()> choose = entries[static_cast<std::size_t>(chosen->data().toInt())].choose;
    if (choose) host_.userAction(choose);
    return true;
}

bool ControlMirror::mouseEvent(QObject* /*watched*/, QEvent* /*event*/) {
    return false;
}

}  // namespace vadem::view
