#pragma once

#include <QListView>
#include <functional>

#include "ui/controls/ListBox.h"
#include "view/EntryListModel.h"

namespace vadem::view {

// A list box: a list view over the box's entries, one text colour for all of them. Every
// selection by the user (a click, also on the entry already selected; the arrow keys;
// typing a letter) is reported; selections shown for the model are not.
class MirrorListView final : public QListView {
public:
    MirrorListView(const ui::ListBox& box, QWidget* parent);

    // Brings entries and selection in line with the box.
    void reload();
    void showSelection(int row);

    std::function<void(int row)> onUserSelect;
    // A right click or the menu key: true when the program showed a menu of its own.
    std::function<bool(const QPoint& global)> onContextMenu;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    EntryListModel entries_;
    bool showing_ = false;  // the view is being brought in line with the model
};

}  // namespace vadem::view
