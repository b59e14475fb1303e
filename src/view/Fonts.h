#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include "ui/common/CaptionFit.h"
#include "ui/controls/Design.h"

namespace vadem::view {

// Maps the designed font names onto installed faces: "Arabic Transparent" onto Noto Sans
// Arabic UI (joined Arabic whose line height fits the designed boxes) with Liberation
// Sans for its Latin letters, "MS Sans Serif" onto Liberation Sans, "Akhbar MT" onto
// Noto Naskh Arabic UI. Call once, after the QApplication exists.
void installFontSubstitutions();

bool hasArabic(const QString& text);

// The font of a control: its own name, size and weight, or the window's where the design
// leaves them open. A designed face carries Latin and Arabic letters with one set of line
// metrics; here they come from two faces, and the one of the text's script (Arabic when
// `arabicText`) leads, so that its line metrics place the text in the designed box.
QFont fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText);

// A font for a window drawn at `scale` (below 1 on a screen too small for it).
inline QFont scaledFont(QFont font, double scale) {
    if (scale < 1.0) font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

// A caption's font and how far it is narrowed: drawn scaled across to `stretch` percent.
struct FittedCaption {
    QFont font;
    int stretch = 100;
};

// The caption fitted to its box by the views' shared rule (ui::fitCaption): the font at
// the size it chose, and the stretch. A narrowed caption is laid out at its natural width
// in the box widened by 100/stretch (widenedForStretch) and drawn with the painter scaled
// by stretch/100 across.
FittedCaption fittedToBox(QFont font, const QString& text, QSize box);

// A label's caption fitted by the views' one-line rule (ui::fitLabel): the font and stretch
// as fittedToBox gives them, what the label draws, and whether that is cut.
struct FittedLabel {
    QFont font;
    int stretch = 100;
    QString shown;
    bool cut = false;
};
FittedLabel fittedLabel(QFont font, const QString& text, QSize box);

// A one-line box's text fitted by the one-line rule (ui::fitBox) to the `room` pixels its
// text has: the font (narrowed as a font, since the box draws its own text), and whether
// the text is cut.
struct FittedBox {
    QFont font;
    bool cut = false;
};
FittedBox fittedBox(QFont font, const QString& text, int room);

// The box to lay a caption out in, in the coordinates of a painter scaled across by
// stretch/100, that covers `box` once drawn.
QRectF widenedForStretch(const QRect& box, int stretch);

}  // namespace vadem::view
