/*
 * Draws a QLabel's text scaled across to a stretch percentage. At 100 or more the label paints
 * itself; below that, the text is drawn through a horizontally scaled painter, in the rectangle
 * widenedForStretch gives, and the frame is then drawn unscaled.
 */
#include "view/CaptionLabel.h"

#include <QPainter>
#include <QStyle>

#include "view/Fonts.h"

namespace vadem::view {

void CaptionLabel::setStretch(int percent) {
    // An unchanged value skips the repaint.
    if (percent == stretch_) return;
    stretch_ = percent;
    update();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (stretch_ >= 100) {
        QLabel::paintEvent(event);
        return;
    }
    // As the label draws plain text, in a painter scaled across.
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.scale(stretch_ / 100.0, 1.0);
    painter.drawText(widenedForStretch(contentsRect(), stretch_),
                     int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                         (wordWrap() ? Qt::TextWordWrap : 0),
                     text());
    // Reset so the frame is drawn at the label's real width.
    painter.resetTransform();
    drawFrame(&painter);
}

}  // namespace vadem::view
