#include "view/EntryListModel.h"

namespace vadem::view {

EntryListModel::EntryListModel(const ui::ListBox& box, QObject* parent)
    : QAbstractListModel(parent), box_(box), count_(box.count()) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    // Between a change of the box and the next reset the box may hold fewer entries.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= box_.count()) return {};
    return QString::fromStdString(box_.entries()[static_cast<std::size_t>(index.row())].text);
}

void EntryListModel::reload() {
    beginResetModel();
    count_ = box_.count();
    endResetModel();
}

}  // namespace vadem::view
