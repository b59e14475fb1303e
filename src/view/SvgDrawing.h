#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace vadem::view {

// Draws a picture from its SVG source as the view shows it, antialiased: at its own size
// from (0, 0), or filling the painter's device (an icon). Text in the picture takes what it
// leaves open from a plain font, not the painter's (a panel's is bold): every property is
// set, since a painter fills unset ones from its widget. The program and the build-time
// renderer (tools/art) both draw through here, so their pixels agree.
inline void drawSvg(QSvgRenderer& svg, QPainter& painter, bool fillDevice) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont neutral = QGuiApplication::font();
    neutral.setWeight(QFont::Normal);
    neutral.setItalic(false);
    neutral.setStretch(QFont::Unstretched);
    painter.setFont(neutral);
    if (fillDevice) {
        svg.render(&painter);
    } else {
        svg.render(&painter, QRectF(QPointF(0, 0), svg.defaultSize()));
    }
    painter.restore();
}

}  // namespace vadem::view
