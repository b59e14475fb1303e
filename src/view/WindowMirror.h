#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/WindowRegistry.h"
#include "ui/controls/Window.h"
#include "ui/controls/WindowSync.h"
#include "view/ControlMirror.h"
#include "view/MirrorHost.h"

namespace vadem::view {

class QtServices;

// The real window of a window model, built from the model's controls and their design
// alone, whichever window it is: one ControlMirror per control. It keeps the widgets in
// line with the model by the shared protocol (ui::WindowSync), which it adapts to Qt, and
// routes every real user event to the mirror of its widget. It decides nothing itself.
class WindowMirror final : public QWidget,
                           public platform::ShownWindow,
                           private MirrorHost,
                           private ui::WindowSync::View {
public:
    WindowMirror(ui::Window& model, QtServices& services, QWidget* parent = nullptr);
    ~WindowMirror() override;
    WindowMirror(const WindowMirror&) = delete;
    WindowMirror& operator=(const WindowMirror&) = delete;

    // Null once detached.
    ui::Window* model() const { return sync_.model(); }
    QWidget* widgetFor(const ui::Control* control) const;
    QWidget* widgetFor(std::string_view fullName) const;

    // Lets go of the model before it goes: no further calls into it.
    void detach();

    // platform::ShownWindow
    const std::string& windowName() const override { return name_; }
    void flush() override { sync_.flush(); }
    void redrawNow() override;
    void setTopMost() override;
    bool isTopMost() const override;
    void layoutChanged() override { showTitle(); }
    void* nativeHandle() const override { return const_cast<WindowMirror*>(this); }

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
    ControlMirror* mirrorFor(QObject* object) const;
    // The window's keys and the focused control's go to the model; true when used.
    bool keyEvent(QObject* watched, QKeyEvent* key);

    // MirrorHost
    void userAction(const std::function<void()>& action) override { sync_.userAction(action); }
    const ui::Look& windowLook() const override;
    std::string keyboardLayout() const override;
    bool deferringFonts() const override { return !painted_; }

    // ui::WindowSync::View
    void applyControl(ui::Control& control, ui::PropSet changed) override;
    void applyCaption() override { showTitle(); }
    void takeFocus(ui::Control& control) override;
    void postFlush() override;
    void postFollowFocus() override;
    void runUserAction(const std::function<void()>& action) override;
    void closeSoon() override;

    // Sets the fonts that still wait for their widget's first paint.
    void applyPendingFonts();

    QtServices& services_;
    std::string name_;
    ui::Look look_;
    std::unordered_map<const ui::Control*, std::unique_ptr<ControlMirror>> mirrors_;
    QHash<QObject*, ControlMirror*> byObject_;
    double scale_ = 1.0;
    bool painted_ = false;       // the window has been drawn once
    bool fontsSettled_ = false;  // no font waits for a paint any more
    // Last: observes the model once the widgets are there, and lets go of it first.
    ui::WindowSync sync_;
};

}  // namespace vadem::view
