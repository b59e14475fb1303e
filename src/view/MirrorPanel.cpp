/*
 * A picture box: auto-fill paints its back colour, the named artwork is painted from the top-left
 * at the window's scale, and QFrame draws any border over it.
 */
#include "view/MirrorPanel.h"

#include <QPainter>
#include <utility>

#include "view/Artwork.h"

namespace vadem::view {

MirrorPanel::MirrorPanel(std::string picture, QWidget* parent)
    : QFrame(parent), picture_(std::move(picture)) {
    setAutoFillBackground(true);
}

void MirrorPanel::paintEvent(QPaintEvent* event) {
    // An empty picture name paints no artwork.
    if (!picture_.empty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale_, scale_);
        paintArtwork(painter, picture_);
    }
    QFrame::paintEvent(event);  // the border, if any, over the picture
}

}  // namespace vadem::view
