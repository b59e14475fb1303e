#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "ui/controls/ControlView.h"
#include "ui/controls/Window.h"
#include "view/ControlMirror.h"
#include "view/MirrorHost.h"

namespace vadem::view {

class QtServices;

// The real window of a window model, built from the model's controls and their design
// alone, whichever window it is: one ControlMirror per control. It gathers the model's
// change notices and has each mirror apply its control's changes once, when the user's
// action is over; it routes every real user event to the mirror of its widget. It decides
// nothing itself.
class WindowMirror final : public QWidget, private MirrorHost {
public:
    WindowMirror(ui::Window& model, QtServices& services, QWidget* parent = nullptr);
    ~WindowMirror() override;
    WindowMirror(const WindowMirror&) = delete;
    WindowMirror& operator=(const WindowMirror&) = delete;

    // Null once detached.
    ui::Window* model() const { return model_; }
    QWidget* widgetFor(const ui::Control* control) const;
    QWidget* widgetFor(std::string_view fullName) const;

    // Lets go of the model before it goes: no further calls into it.
    void detach();

    // Applies the changes gathered since the last flush: at the end of each user action,
    // when a handler yields or redraws, and soon after changes made outside a user action.
    void flush();

    // The model's caption behind a mark of the active input layout, so that the user
    // sees which language the boxes type.
    void showTitle();

    // The factor the design is drawn at: below 1 when the window would not fit the
    // screen's free area at the user's scale.
    double scale() const override { return scale_; }

    // The user closes the window (the model is not unloaded by the mirror).
    std::function<void()> onUserClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void onModelChanged(ui::Control* control, ui::Prop prop);
    void scheduleFlush();
    ControlMirror* mirrorFor(QObject* object) const;
    // The window's keys and the focused control's go to the model; true when used.
    bool keyEvent(QObject* watched, QKeyEvent* key);

    // MirrorHost
    void userAction(const std::function<void()>& action) override;
    const ui::Look& windowLook() const override;
    std::string keyboardLayout() const override;
    bool deferringFonts() const override { return !painted_; }

    // Sets the fonts that still wait for their widget's first paint.
    void applyPendingFonts();

    ui::Window* model_;
    QtServices& services_;
    ui::Look look_;
    std::unordered_map<const ui::Control*, std::unique_ptr<ControlMirror>> mirrors_;
    QHash<QObject*, ControlMirror*> byObject_;
    ui::PendingChanges pending_;
    double scale_ = 1.0;
    bool flushScheduled_ = false;
    bool applying_ = false;      // widgets being set for the model: their signals are no input
    bool painted_ = false;       // the window has been drawn once
    bool fontsSettled_ = false;  // no font waits for a paint any more
};

}  // namespace vadem::view
