#pragma once

#include <QPalette>
#include <memory>

#include "ui/controls/ControlView.h"
#include "view/MirrorHost.h"

class QEvent;
class QFont;
class QPoint;
class QWidget;

namespace vadem::view {

// The Qt side of one control: its widget, the model's properties applied to it, and the
// user's input on it handed to the model. One subclass per kind of control; the window
// (WindowMirror) builds them, routes the model's changes to them and the widgets' events.
class ControlMirror : public ui::ControlView {
public:
    // Makes the mirror of `control` with its widget under `parent`, and shows the
    // control's whole design and state.
    static std::unique_ptr<ControlMirror> make(ui::Control& control, QWidget* parent,
                                               MirrorHost& host);
    ~ControlMirror() override = default;

    QWidget* widget() const { return widget_; }
    // Null once detached.
    ui::Control* control() const { return control_; }

    void apply(ui::PropSet changed) override;
    // Sets (and fits) a font that waited for the widget's first paint.
    void applyPendingFont();
    // The model goes: the widget stays on screen until deleted, and reaches nothing.
    virtual void detach() { control_ = nullptr; }
    // A mouse event on the widget (or a part of it); true when it is consumed here.
    virtual bool mouseEvent(QObject* watched, QEvent* event);
    // Further objects whose events belong to this control (the edit field of a combo box).
    virtual QObject* part() const { return nullptr; }

protected:
    ControlMirror(ui::Control& control, MirrorHost& host) : control_(&control), host_(host) {}
    void setWidget(QWidget* widget) { widget_ = widget; }
    MirrorHost& host() const { return host_; }
    // Shows the control's own context menu at `global`, its choice run as the user's
    // action; false when the control has none.
    bool showContextMenu(const QPoint& global);

    // Text, entries, selection, caret: what each kind shows of its own.
    virtual void applyContent(ui::PropSet changed) = 0;
    // Whether the font follows the text's script (captions), so a new text sets it anew.
    virtual bool captioned() const { return false; }
    // Whether the font is fitted to the text, so a new text sets it anew (captions, and the
    // boxes that fit a figure to their width).
    virtual bool fontFollowsText() const { return captioned(); }
    // Whether the text shows cut: the tool tip then gives it whole (ui::cutToolTip).
    void setCut(bool cut);
    // Whether the widget itself gets the first paint event of anything drawn of it (not a
    // scroll area's viewport), so that its font may wait for it.
    virtual bool fontWaitsForPaint() const { return false; }
    virtual void applyFont(const QFont& font);
    // The palette built from the control's colours is set; some kinds pass it on.
    virtual void applyPalette(const QPalette& palette);
    // Whether the control's fore colour is its own text's (a panel's is not its children's).
    virtual bool hasTextColour() const { return true; }

private:
    void applyColors();
    void applyDesignedFont();
    void applyToolTip();

    ui::Control* control_;
    MirrorHost& host_;
    QWidget* widget_ = nullptr;
    bool fontPending_ = false;
    bool cut_ = false;
};

}  // namespace vadem::view
