#include "view/Fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace vadem::view {
namespace {

const QString kArabicUi = QStringLiteral("Noto Sans Arabic UI");
const QString kLatin = QStringLiteral("Liberation Sans");

constexpr int kNarrowest = 70;  // percent of the natural width
constexpr int kSlack = 3;       // pixels

}  // namespace

void installFontSubstitutions() {
    // Each list is tried in order for every character, so Latin text in an Arabic face
    // (and Arabic text in a Latin one) still finds its glyphs in a face we chose.
    QFont::insertSubstitutions(QStringLiteral("Arabic Transparent"), {kArabicUi, kLatin});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {kLatin, kArabicUi});
    QFont::insertSubstitutions(QStringLiteral("Akhbar MT"),
                               {QStringLiteral("Noto Naskh Arabic UI"), kLatin});
}

bool hasArabic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

QFont fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText) {
    const std::string& name = look.font.empty() ? windowLook.font : look.font;
    const double size = look.size > 0 ? look.size : windowLook.size;
    // Every designed face draws Latin letters with Arial's metrics (Liberation Sans has
    // them) and Arabic in its own style; the face of the text's script comes first, so
    // that its line metrics place the text in the box.
    const QString arabicFace =
        name == "Akhbar MT" ? QStringLiteral("Noto Naskh Arabic UI") : kArabicUi;
    QFont font;
    font.setFamilies(arabicText ? QStringList{arabicFace, kLatin}
                                : QStringList{kLatin, arabicFace});
    if (size > 0) font.setPointSizeF(size);
    font.setBold(look.bold);
    return font;
}

QFont fittedToBox(QFont font, const QString& text, QSize box) {
    if (!hasArabic(text) || box.isEmpty()) return font;
    for (int stretch = 100; stretch >= kNarrowest; stretch -= 5) {
        font.setStretch(stretch);
        const QFontMetrics metrics(font);
        const int line = std::max(1, metrics.lineSpacing());
        // A box lower than one line still shows one.
        const int lines = std::max(1, box.height() / line);
        // A little room to spare: the label's own layout breaks lines a pixel or two sooner.
        const int width = box.width() - kSlack;
        const QRect need =
            metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        if (need.width() <= width && (need.height() + line / 2) / line <= lines) break;
    }
    return font;
}

}  // namespace vadem::view
