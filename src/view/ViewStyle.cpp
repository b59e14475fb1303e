/*
 * Gives combo boxes a fixed edit field and a 16-pixel drop-down button inside a 2-pixel frame, on
 * top of Fusion; every other sub-control is left to Fusion.
 */
#include "view/ViewStyle.h"

#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace vadem::view {
namespace {

constexpr int kFrame = 2;    // pixels
constexpr int kButton = 16;  // the drop-down button's width

}  // namespace

ViewStyle::ViewStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QRect ViewStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* widget) const {
    if (control == CC_ComboBox && (sub == SC_ComboBoxEditField || sub == SC_ComboBoxArrow)) {
        const QRect r = option->rect;
        // A 100×24 box gets a field at (2,2), 80×20, and a button at x=82, 16×20, touching the
        // field.
        QRect part = sub == SC_ComboBoxEditField
                         ? QRect(r.left() + kFrame, r.top() + kFrame,
                                 r.width() - 2 * kFrame - kButton, r.height() - 2 * kFrame)
                         : QRect(r.right() - kFrame - kButton + 1, r.top() + kFrame, kButton,
                                 r.height() - 2 * kFrame);
        // The rectangles are laid out left to right; visualRect mirrors them for a right-to-left
        // box.
        return visualRect(option->direction, r, part);
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

}  // namespace vadem::view
