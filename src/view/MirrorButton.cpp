/*
 * Paints a push button in two passes. The style draws the button with its text cleared, and the
 * caption is then drawn over it: centred, wrapped, in the direction of its own text, and narrowed
 * by stretch_. setStretch repaints only when the percentage changes.
 */
#include "view/MirrorButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "text/Direction.h"
#include "view/Fonts.h"

namespace vadem::view {

MirrorButton::MirrorButton(QWidget* parent) : QPushButton(parent) {}

void MirrorButton::setStretch(int percent) {
    if (percent == stretch_) return;
    stretch_ = percent;
    update();
}

void MirrorButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the text cleared, the style draws frame and background only, so the caption is never
    // drawn twice.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed button moves its caption by the style's own shift, as the style would move its own
    // text.
    if (option.state & QStyle::State_Sunken) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setLayoutDirection(utf8::readsRightToLeft(caption.toStdString()) ? Qt::RightToLeft
                                                                             : Qt::LeftToRight);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // At a stretch of 80 the painter scales across by 0.8, and the box is widened by 100/80 =
    // 1.25, so the caption still covers the button once drawn. Any stretch of 100 or more draws
    // unscaled.
    if (stretch_ < 100) {
        painter.scale(stretch_ / 100.0, 1.0);
        painter.drawText(widenedForStretch(area, stretch_), Qt::AlignCenter | Qt::TextWordWrap,
                         caption);
    } else {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
}

}  // namespace vadem::view
