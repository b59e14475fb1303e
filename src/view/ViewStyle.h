#pragma once

#include <QProxyStyle>

namespace vadem::view {

// Fusion, with combo boxes whose drop-down button is as narrow as the design's (the
// designed boxes leave their text the room that button leaves). Owned by the application
// once set with QApplication::setStyle.
class ViewStyle final : public QProxyStyle {
public:
    ViewStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

}  // namespace vadem::view
