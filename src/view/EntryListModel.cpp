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
    // Asked only for the lines on screen: the texts of a long result are never all made.
    const std::string_view text = box_.text(index.row());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void EntryListModel::reload() {
    beginResetModel();
    count_ = box_.count();
    endResetModel();
}

}  // namespace vadem::view
