#include "ui/controls/WindowSync.h"

#include <utility>

namespace vadem::ui {

WindowSync::WindowSync(Window& model, View& view) : model_(&model), view_(view) {
    model_->setObserver([this](Control* c, Prop p) { noted(c, p); });
    model_->onCloseAsked = [this] { view_.closeSoon(); };
}

WindowSync::~WindowSync() {
    *alive_ = false;
    detach();
}

bool WindowSync::detach() {
    if (!model_) return false;
    model_->setObserver(nullptr);
    model_->onCloseAsked = nullptr;
    model_ = nullptr;
    pending_.clear();
    return true;
}

void WindowSync::noted(Control* control, Prop prop) {
    pending_.note(control, prop);
    if (flushPosted_) return;
    flushPosted_ = true;
    // Changes made outside a user action (start-up, a timer, another window's action) still
    // reach the screen.
    view_.postFlush();
}

void WindowSync::flush() {
    flushPosted_ = false;
    for (int round = 0; round < kFlushRounds && model_ && !pending_.empty(); ++round) {
        PendingChanges::Taken changes = pending_.take();
        if (changes.focus && focusArriving_ > 0) {
            if (!std::exchange(followPosted_, true)) view_.postFollowFocus();
            changes.focus = nullptr;
        }
        // First where it can already go: hiding the focused widget (the intro's button)
        // would otherwise hand the focus elsewhere, and the model would follow.
        if (changes.focus && model_->focus() == changes.focus) view_.takeFocus(*changes.focus);
        {
            Applying applying(*this);
            if (changes.caption) view_.applyCaption();
            for (const auto& [control, props] : changes.controls)
                view_.applyControl(*control, props);
        }
        // A GotFocus handler moved the focus on, or its widget has just been shown.
        if (changes.focus && model_ && model_->focus() == changes.focus)
            view_.takeFocus(*changes.focus);
    }
    if (model_ && !pending_.empty() && !std::exchange(flushPosted_, true)) view_.postFlush();
}

void WindowSync::followFocus() {
    followPosted_ = false;
    if (model_ && model_->focus()) view_.takeFocus(*model_->focus());
}

void WindowSync::userAction(const std::function<void()>& action) {
    if (!model_ || applying_) return;
    view_.runUserAction(action);
}

void WindowSync::focusArrived(Control& control) {
    if (!model_ || model_->focus() == &control) return;
    ++focusArriving_;
    std::shared_ptr<bool> alive = alive_;
    // The real focus moved, also when a change being applied moved it.
    if (applying_)
        model_->setFocus(&control);
    else
        userAction([this, &control] { model_->setFocus(&control); });
    if (!*alive) return;
    --focusArriving_;
    // A GotFocus handler sent the focus on.
    if (model_ && model_->focus() != &control && !std::exchange(followPosted_, true))
        view_.postFollowFocus();
}

}  // namespace vadem::ui
