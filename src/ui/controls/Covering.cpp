/*
 * Walks the window's controls in order, marking each one that lies wholly inside an earlier,
 * unmarked, visible, opaque sibling panel, or whose parent is already marked.
 */
#include "ui/controls/Covering.h"

#include <vector>

namespace vadem::ui {
namespace {

bool inside(const Rect& r, const Rect& a) {
    return r.left >= a.left && r.top >= a.top && r.left + r.width <= a.left + a.width &&
           r.top + r.height <= a.top + a.height;
}

}  // namespace

std::unordered_set<const Control*> coveredControls(const Window& window) {
    std::unordered_set<const Control*> covered;
    std::vector<const Control*> covers;  // visible opaque panels not covered, in order
    for (const Control* c : window.controls()) {
        // A parent counts here only when it came before the child in controls().
        bool hidden = c->parent() && covered.count(c->parent()) > 0;
        for (const Control* panel : covers) {
            if (hidden) break;
            hidden = panel->parent() == c->parent() && inside(c->rect(), panel->rect());
        }
        if (hidden) {
            covered.insert(c);
        } else if (c->kind() == ControlKind::Panel && c->visible() && !c->look().transparent) {
            covers.push_back(c);
        }
    }
    return covered;
}

}  // namespace vadem::ui
