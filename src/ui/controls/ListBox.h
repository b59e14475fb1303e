#pragma once

#include <string>
#include <vector>

#include "ui/controls/Control.h"

namespace vadem::ui {

// An entry and the register row it was listed from (0 for entries that are no product,
// such as the not-found notice or a company name).
struct ListEntry {
    std::string text;
    int row = 0;
    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

class ListBox final : public Control {
public:
    ListBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
            bool sorted = false);

    bool sorted() const { return sorted_; }
    const std::vector<ListEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int selected() const { return selected_; }
    const ListEntry* selectedEntry() const;
    // Counts every clear, add and replacement, also of a list that was empty already:
    // a scan that yields can tell whether another search has written the list meanwhile.
    long revision() const { return revision_; }

    void clear();
    // Appends, or for a sorted list inserts in alphabetical order ignoring letter case
    // (after entries that compare equal).
    void addItem(std::string text, int row = 0);
    // Replaces every entry at once (one change for the view, whatever the count).
    void setEntries(std::vector<ListEntry> entries);

    // Selection from code: runs Click when the selection changes.
    void select(int i);
    // Selection by mouse or keyboard: runs Click.
    void userSelect(int i);

private:
    bool sorted_;
    std::vector<ListEntry> entries_;
    int selected_ = -1;
    long revision_ = 0;
};

}  // namespace vadem::ui
