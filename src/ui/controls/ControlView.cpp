/*
 * Collects change notices per control until take() hands them over in first-change order and
 * starts afresh.
 */
#include "ui/controls/ControlView.h"

#include <utility>

namespace vadem::ui {

void PendingChanges::note(Control* c, Prop p) {
    // A null control counts only for the window caption; other null notices are dropped.
    if (!c) {
        if (p == Prop::Caption) caption_ = true;
        return;
    }
    // Only the latest focus move is kept.
    if (p == Prop::Focus) {
        focus_ = c;
        return;
    }
    auto [it, added] = changed_.try_emplace(c);
    if (added) order_.push_back(c);
    it->second.add(p);
}

void PendingChanges::clear() {
    changed_.clear();
    order_.clear();
    caption_ = false;
    focus_ = nullptr;
}

PendingChanges::Taken PendingChanges::take() {
    Taken out;
    out.controls.reserve(order_.size());
    for (Control* c : order_)
        out.controls.emplace_back(c, changed_[c]);
    out.caption = caption_;
    out.focus = focus_;
    clear();
    return out;
}

}  // namespace vadem::ui
