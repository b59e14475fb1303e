/*
 * Keeps the list as entry numbers: a register row (1 or more) whose text rowText_ gives, or the
 * negated place of a text of its own in own_. Clearing, adding and replacing bump revision_ and
 * notify Items. Selection from code or from the user notifies Selected and may run onClick. Keys
 * move the selection by arrows, pages and typed letters, through userSelect, or quietly for a list
 * that chooses on Enter.
 */
#include "ui/controls/ListBox.h"

#include <algorithm>
#include <utility>

#include "ui/controls/Window.h"

namespace vadem::ui {
namespace {

// Folds only ASCII capitals; other bytes, such as those of UTF-8 letters, compare as they are.
char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared unsigned, so bytes from 0x80 up sort after ASCII.
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold(text[i]) != fold(prefix[i])) return false;
    }
    return true;
}

}  // namespace

ListBox::ListBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
                 bool sorted)
    : Control(w, ControlKind::ListBox, std::move(name), index, parent, r, std::move(l)),
      sorted_(sorted) {}

std::string ListBox::entryToolTip(int i) const {
    if (!entryTip_ || i < 0 || i >= count()) return {};
    return entryTip_(i);
}

std::string_view ListBox::textOf(Entry e) const {
    // Entry -2 reads own_[2]; entry 0 reads own_[0].
    if (e <= 0) return own_[static_cast<std::size_t>(-e)];
    // With no rowText_ set, row entries read as empty.
    return rowText_ ? rowText_(e) : std::string_view();
}

std::string_view ListBox::text(int i) const {
    return textOf(entries_[static_cast<std::size_t>(i)]);
}

int ListBox::row(int i) const {
    const Entry e = entries_[static_cast<std::size_t>(i)];
    return e > 0 ? e : 0;
}

void ListBox::clear() {
    ++revision_;
    if (entries_.empty() && selected_ == -1) return;
    entries_.clear();
    own_.clear();
    selected_ = -1;
    changed(Prop::Items);
}

void ListBox::addItem(std::string text) {
    ++revision_;
    // The place in own_, negated before the push: the first own text is entry 0, the second -1.
    const Entry e = -static_cast<Entry>(own_.size());
    own_.push_back(std::move(text));
    if (sorted_) {
        const std::string_view t = own_.back();
        auto at = std::upper_bound(
            entries_.begin(), entries_.end(), t,
            [this](std::string_view a, Entry b) { return lessIgnoringCase(a, textOf(b)); });
        // upper_bound places the new entry after equal texts. A selection at or after that place
        // shifts to stay on its entry: with entry 3 selected and an insertion at 2, the selection
        // becomes 4.
        auto pos = at - entries_.begin();
        entries_.insert(at, e);
        if (selected_ >= pos) ++selected_;
    } else {
        entries_.push_back(e);
    }
    changed(Prop::Items);
}

void ListBox::setRows(std::vector<int> rows) {
    if (sorted_) {
        std::stable_sort(rows.begin(), rows.end(),
                         [this](int a, int b) { return lessIgnoringCase(textOf(a), textOf(b)); });
    }
    ++revision_;
    entries_ = std::move(rows);
    own_.clear();
    selected_ = -1;
    changed(Prop::Items);
}

void ListBox::select(int i) {
    // Deselecting with -1 notifies Selected but runs no Click.
    if (i < -1 || i >= count() || i == selected_) return;
    selected_ = i;
    changed(Prop::Selected);
    if (i >= 0 && onClick) onClick();
}

void ListBox::userSelect(int i) {
    if (!active() || i < 0 || i >= count()) return;
    if (window().focus() != this) window().setFocus(this);
    // Click runs even when the user picks the entry already selected; only a different entry
    // notifies Selected.
    if (i != selected_) {
        selected_ = i;
        changed(Prop::Selected);
    }
    if (onClick) onClick();
}

}  // namespace vadem::ui

namespace vadem::ui {

int ListBox::pageRows() const {
    // A line is about 1.25 times the font size; a point is 20 twips.
    const double size = fontSize() > 0 ? fontSize() : 8.25;
    // With height 1200 and no font size set, a line is 8.25*20*1.25 = 206.25 twips, and
    // 1200/206.25 gives 5 rows; the result is never below 1.
    return std::max(1, static_cast<int>(height() / (size * 20 * 1.25)));
}

bool ListBox::userKey(const KeyPress& key) {
    if (key.alt || key.ctrl || !active()) return false;
    const int last = count() - 1;
    const int at = selected_;
    int to = at;
    switch (key.key) {
        case Key::Up:
            // With nothing selected, Up and Page Down go to the first entry; Page Up goes below
            // zero and is clamped further down.
            to = at < 0 ? 0 : at - 1;
            break;
        case Key::Down:
            to = at + 1;
            break;
        case Key::PageUp:
            to = at - pageRows();
            break;
        case Key::PageDown:
            to = at < 0 ? 0 : at + pageRows();
            break;
        case Key::Home:
            to = 0;
            break;
        case Key::End:
            to = last;
            break;
        case Key::Enter:
        case Key::Space:
            typed_.clear();
            // Runs Click through userSelect, also for a list that chooses on Enter.
            if (at >= 0) userSelect(at);
            return true;
        case Key::Character: {
            if (key.character.empty()) return false;
            // The letters typed in a row narrow the search; a letter that no longer fits
            // starts a new one, and the same letter again goes on to the next such entry.
            std::string longer = typed_ + key.character;
            int found = -1;
            // First looks for the longer prefix from the current entry on, so a letter that
            // extends the match can stay on that entry.
            for (int i = std::max(at, 0); i <= last && found < 0; ++i) {
                if (startsWithIgnoringCase(text(i), longer)) found = i;
            }
            if (found < 0 || typed_.empty()) {
                longer = key.character;
                found = -1;
                for (int k = 1; k <= count() && found < 0; ++k) {
                    // Then searches with this letter alone from the next entry, wrapping round.
                    // With 5 entries and entry 3 selected, i runs 4, 0, 1, 2, 3; with none
                    // selected, it runs 0 to 4.
                    const int i = (std::max(at, 0) + k - (at < 0 ? 1 : 0)) % count();
                    if (startsWithIgnoringCase(text(i), longer)) found = i;
                }
            }
            typed_ = longer;
            if (found < 0) return true;
            to = found;
            break;
        }
        default:
            return false;
    }
    if (key.key != Key::Character) typed_.clear();
    // An empty list has nothing to move to; the key still counts as used.
    if (count() == 0) return true;
    to = std::clamp(to, 0, last);
    // Down on the last entry clamps back to it and changes nothing.
    if (to == at) return true;
    // A quiet move: no focus change and no Click.
    if (choosesOnEnter_) {
        selected_ = to;
        changed(Prop::Selected);
    } else {
        userSelect(to);
    }
    return true;
}

}  // namespace vadem::ui
