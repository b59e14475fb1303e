#include "view/EntryListModel.h"

#include "view/QtText.h"

namespace vadem::view {

EntryListModel::EntryListModel(const ui::ListBox& box, QObject* parent)
    : QAbstractListModel(parent), box_(box), count_(box.count()) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    // Between a change of the box and the next reset the box may hold fewer entries.
    if (!index.isValid() || index.row() >= box_.count()) return {};
    if (role == Qt::ToolTipRole) {
        // An entry without a tip of its own shows the list's (Qt falls back to it).
        const std::string tip = box_.entryToolTip(index.row());
        return tip.empty() ? QVariant() : QVariant(toolTipText(tip));
    }
    if (role != Qt::DisplayRole) return {};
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
