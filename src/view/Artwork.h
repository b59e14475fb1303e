#pragma once

#include <QIcon>
#include <QSize>
#include <string_view>

class QPainter;

namespace vadem::view {

// The program's own pictures ("banner", "intro", "icon"), drawn from their SVG sources,
// which the program carries inside itself.
bool hasArtwork(std::string_view name);
// The picture's own size in pixels (empty for an unknown name).
QSize artworkSize(std::string_view name);
// Draws the picture at its own size with its top-left corner at (0, 0), as a picture
// box shows its picture.
void paintArtwork(QPainter& painter, std::string_view name);
// The picture as a window icon, rendered sharp at the usual icon sizes.
QIcon artworkIcon(std::string_view name);

}  // namespace vadem::view
