#pragma once

#include <QAbstractListModel>

#include "ui/controls/ListBox.h"

namespace vadem::view {

// The entries of a list box as Qt sees them: read from the box itself, counted once per
// reset, so that a search that lists 13,000 rows costs one reset and the view asks only
// for the lines it shows.
class EntryListModel final : public QAbstractListModel {
public:
    EntryListModel(const ui::ListBox& box, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Takes the box's entries as they are now.
    void reload();

private:
    const ui::ListBox& box_;
    int count_ = 0;
};

}  // namespace vadem::view
