/*
 * Shows a list box's entries in a Qt list view and reports only the user's selections. The
 * showing_ flag marks changes made for the model: reload, showSelection and focusInEvent set it
 * around their work, and currentChanged stays silent while it is set. A click on the entry already
 * current is reported by mousePressEvent instead.
 */
#include "view/MirrorListView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace vadem::view {

MirrorListView::MirrorListView(const ui::ListBox& box, QWidget* parent)
    : QListView(parent), entries_(box, this) {
    setModel(&entries_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Long entries are not shortened with an ellipsis, and no horizontal scroll bar is offered.
    setTextElideMode(Qt::ElideNone);
}

void MirrorListView::reload() {
    showing_ = true;
    entries_.reload();
    showing_ = false;
}

void MirrorListView::showSelection(int row) {
    showing_ = true;
    const QModelIndex index = entries_.index(row, 0);
    // A row outside the entries, such as -1, clears the selection.
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    showing_ = false;
}

void MirrorListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    // This is worked out before the base call, which moves the current entry.
    const bool again = hit.isValid() && hit == currentIndex();
    QListView::mousePressEvent(event);
    // A click on the entry already selected changes nothing in Qt, yet it is a selection.
    if (again && event->button() == Qt::LeftButton && onUserSelect) onUserSelect(hit.row());
}

void MirrorListView::contextMenuEvent(QContextMenuEvent* event) {
    // When onContextMenu is unset or returns false, Qt's own menu handling follows.
    if (onContextMenu && onContextMenu(event->globalPos())) {
        event->accept();
        return;
    }
    QListView::contextMenuEvent(event);
}

void MirrorListView::focusInEvent(QFocusEvent* event) {
    // Qt makes the first entry current when a list gets the focus; nobody selected it.
    showing_ = true;
    QListView::focusInEvent(event);
    showing_ = false;
}

void MirrorListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (!showing_ && current.isValid() && onUserSelect) onUserSelect(current.row());
}

}  // namespace vadem::view
