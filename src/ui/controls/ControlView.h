#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "ui/controls/Control.h"

namespace vadem::ui {

// A set of changed properties.
class PropSet {
public:
    PropSet() = default;
    PropSet(std::initializer_list<Prop> props) {
        for (Prop p : props)
            add(p);
    }
    void add(Prop p) { bits_ |= bit(p); }
    bool has(Prop p) const { return (bits_ & bit(p)) != 0; }
    bool hasAny(PropSet other) const { return (bits_ & other.bits_) != 0; }
    bool empty() const { return bits_ == 0; }
    friend bool operator==(PropSet, PropSet) = default;

private:
    static std::uint32_t bit(Prop p) { return std::uint32_t{1} << static_cast<unsigned>(p); }
    std::uint32_t bits_ = 0;
};

// Everything a mirror shows of its control: applied once, when the mirror is made.
inline PropSet allShownProps() {
    return {Prop::Geometry, Prop::ForeColor, Prop::BackColor, Prop::Text,    Prop::Caret,
            Prop::Items,    Prop::Selected,  Prop::ToolTip,   Prop::Enabled, Prop::Visible};
}

// A view's side of one control: the widget of some toolkit that shows it. A view has one
// kind of ControlView per kind of control; each applies the control's properties to its
// widget and hands the user's input on that widget to the control's user*() entry points
// (and TextEditing for boxes the user types into). It decides nothing itself.
class ControlView {
public:
    virtual ~ControlView() = default;
    // Brings the widget in line with the control's properties that changed.
    virtual void apply(PropSet changed) = 0;
};

// The change notices a window's model sends during one user action, gathered per control
// so that a view applies each control's changes once, when the action is over (or when a
// handler yields), however often a handler changed them meanwhile.
class PendingChanges {
public:
    // From the window's observer. The window's own caption and focus moves count too.
    void note(Control* c, Prop p);
    bool empty() const { return order_.empty() && !caption_ && !focus_; }
    void clear();

    struct Taken {
        // Controls in the order they first changed, each with all its changes.
        std::vector<std::pair<Control*, PropSet>> controls;
        bool caption = false;
        Control* focus = nullptr;  // the control the focus last moved to, if it moved
    };
    // Hands over what is pending and starts afresh.
    Taken take();

private:
    std::unordered_map<Control*, PropSet> changed_;
    std::vector<Control*> order_;
    bool caption_ = false;
    Control* focus_ = nullptr;
};

}  // namespace vadem::ui
