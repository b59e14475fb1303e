#include "view/Artwork.h"

#include "view/ArtPixels.h"
#include "view/SvgDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <string>

namespace vadem::resources {
std::string_view artSource(std::string_view key);
}

namespace vadem::view {
namespace {

QSvgRenderer* renderer(std::string_view name) {
    // Parsed once per picture: panels repaint often.
    static std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::unique_ptr<QSvgRenderer> r;
        std::string_view source = resources::artSource(name);
        if (!source.empty()) {
            r = std::make_unique<QSvgRenderer>(
                QByteArray::fromRawData(source.data(), static_cast<qsizetype>(source.size())));
            if (!r->isValid()) r.reset();
        }
        it = cache.emplace(std::string(name), std::move(r)).first;
    }
    return it->second.get();
}

// A picture as rendered at build time: at `size`, or (without one) at its designed size,
// the one rendering of its name; a null image when there is none.
QImage prerendered(std::string_view name, QSize size = {}) {
    QImage found;
    int renderings = 0;
    for (int i = 0; i < kArtPixelsCount; ++i) {
        const ArtPixels& p = kArtPixels[i];
        if (name != p.name) continue;
        ++renderings;
        if (size.isEmpty() || size == QSize(p.width, p.height))
            found = QImage(p.pixels, p.width, p.height, QImage::Format_ARGB32_Premultiplied);
    }
    return size.isEmpty() && renderings != 1 ? QImage() : found;
}

}  // namespace

bool hasArtwork(std::string_view name) {
    return renderer(name) != nullptr;
}

QSize artworkSize(std::string_view name) {
    QSvgRenderer* r = renderer(name);
    return r ? r->defaultSize() : QSize();
}

void paintArtwork(QPainter& painter, std::string_view name) {
    // At its designed size on a plain screen, the picture as rendered at build time: its
    // first drawing (and even reading its source) is much of a window's first paint.
    if (painter.worldTransform().isIdentity() && painter.device()->devicePixelRatio() == 1) {
        const QImage pixels = prerendered(name);
        if (!pixels.isNull()) {
            painter.drawImage(QPoint(0, 0), pixels);
            return;
        }
    }
    if (QSvgRenderer* r = renderer(name)) drawSvg(*r, painter, false);
}

QIcon artworkIcon(std::string_view name) {
    QIcon icon;
    // The sizes rendered at build time (VADEM_ICON_SIDES, set where they are rendered).
    for (int side : {VADEM_ICON_SIDES}) {
        if (const QImage pixels = prerendered(name, QSize(side, side)); !pixels.isNull()) {
            icon.addPixmap(QPixmap::fromImage(pixels));
            continue;
        }
        QSvgRenderer* r = renderer(name);
        if (!r) return icon;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        drawSvg(*r, p, true);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace vadem::view
