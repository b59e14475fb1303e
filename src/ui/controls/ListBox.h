#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/Control.h"

namespace vadem::ui {

// A list of entries. An entry is either a register row, whose text the list asks of the
// window's row text when it is needed (a result of 12,000 products copies no name), or a
// text of its own with no row (a notice, a company name).
class ListBox final : public Control {
public:
    using RowText = std::function<std::string_view(int row)>;

    ListBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
            bool sorted = false);

    bool sorted() const { return sorted_; }
    // Where the text of a row entry comes from; set before the first row is listed.
    void setRowText(RowText rowText) { rowText_ = std::move(rowText); }
    // What the pointer resting on entry `i` shows; empty for the list's own tool tip.
    std::string entryToolTip(int i) const;
    void setEntryToolTip(std::function<std::string(int i)> tip) { entryTip_ = std::move(tip); }

    int count() const { return static_cast<int>(entries_.size()); }
    // The text of entry `i` (0 <= i < count()).
    std::string_view text(int i) const;
    // The register row of entry `i`, or 0 for an entry with a text of its own.
    int row(int i) const;
    int selected() const { return selected_; }
    // Counts every clear, add and replacement, also of a list that was empty already:
    // a scan that yields can tell whether another search has written the list meanwhile.
    long revision() const { return revision_; }

    void clear();
    // Appends an entry with a text of its own, or for a sorted list inserts it in
    // alphabetical order ignoring letter case (after entries that compare equal).
    void addItem(std::string text);
    // Replaces every entry at once by the given rows (one change for the view, whatever
    // the count); a sorted list orders them by their texts.
    void setRows(std::vector<int> rows);

    // Selection from code: runs Click when the selection changes.
    void select(int i);
    // Selection by mouse or keyboard: runs Click.
    void userSelect(int i);

    // The arrows, Page Up and Down, Home and End move the selection; a letter goes to the
    // next entry beginning with the letters typed so far; Enter and Space run Click on the
    // selected entry, as a click does.
    bool userKey(const KeyPress& key) override;
    // A list that chooses on Enter only (a drop-down list of names): the keys above move
    // the selection without running Click, so that typing "ze" does not choose the first
    // name in "z".
    void setChoosesOnEnter(bool v) { choosesOnEnter_ = v; }
    // Entries one page holds, from the list's height and font.
    int pageRows() const;

private:
    // A row (>= 1), or the negated place of a text of its own in own_ (<= 0).
    using Entry = int;
    std::string_view textOf(Entry e) const;

    bool sorted_;
    RowText rowText_;
    std::function<std::string(int i)> entryTip_;
    std::vector<Entry> entries_;
    std::vector<std::string> own_;
    int selected_ = -1;
    long revision_ = 0;
    bool choosesOnEnter_ = false;
    std::string typed_;  // letters typed in a row, for the search by first letters
};

}  // namespace vadem::ui
