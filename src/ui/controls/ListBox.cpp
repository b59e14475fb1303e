#include "ui/controls/ListBox.h"

#include <algorithm>
#include <utility>

#include "ui/controls/Window.h"

namespace vadem::ui {
namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

}  // namespace

ListBox::ListBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
                 bool sorted)
    : Control(w, ControlKind::ListBox, std::move(name), index, parent, r, std::move(l)),
      sorted_(sorted) {}

const ListEntry* ListBox::selectedEntry() const {
    return selected_ >= 0 && selected_ < count() ? &entries_[static_cast<std::size_t>(selected_)]
                                                 : nullptr;
}

void ListBox::clear() {
    ++revision_;
    if (entries_.empty() && selected_ == -1) return;
    entries_.clear();
    selected_ = -1;
    changed(Prop::Items);
}

void ListBox::addItem(std::string text, int row) {
    ++revision_;
    ListEntry e{std::move(text), row};
    if (sorted_) {
        auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                                   [](const ListEntry& a, const ListEntry& b) {
                                       return lessIgnoringCase(a.text, b.text);
                                   });
        auto pos = at - entries_.begin();
        entries_.insert(at, std::move(e));
        if (selected_ >= pos) ++selected_;
    } else {
        entries_.push_back(std::move(e));
    }
    changed(Prop::Items);
}

void ListBox::setEntries(std::vector<ListEntry> entries) {
    if (sorted_) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ListEntry& a, const ListEntry& b) {
                             return lessIgnoringCase(a.text, b.text);
                         });
    }
    ++revision_;
    entries_ = std::move(entries);
    selected_ = -1;
    changed(Prop::Items);
}

void ListBox::select(int i) {
    if (i < -1 || i >= count() || i == selected_) return;
    selected_ = i;
    changed(Prop::Selected);
    if (i >= 0 && onClick) onClick();
}

void ListBox::userSelect(int i) {
    if (!active() || i < 0 || i >= count()) return;
    if (window().focus() != this) window().setFocus(this);
    if (i != selected_) {
        selected_ = i;
        changed(Prop::Selected);
    }
    if (onClick) onClick();
}

}  // namespace vadem::ui
