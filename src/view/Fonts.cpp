#include "view/Fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <string_view>

#include "ui/common/Faces.h"

namespace vadem::view {

const int kNarrowestStretch = 70;  // percent of the natural width

namespace {
constexpr int kSlack = 3;  // pixels

// The installed faces that stand for each designed one. Each list is tried in order for
// every character, so Latin text in an Arabic face (and Arabic text in a Latin one) still
// finds its glyphs in a face we chose.
QString qtName(std::string_view face) {
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

QStringList facesFor(const QString& designed) {
    const QString arabicUi = QStringLiteral("Noto Sans Arabic UI");
    const QString latin = QStringLiteral("Liberation Sans");
    if (designed == qtName(ui::faces::kArabicTransparent)) return {arabicUi, latin};
    if (designed == qtName(ui::faces::kSansSerif)) return {latin, arabicUi};
    if (designed == qtName(ui::faces::kAkhbar))
        return {QStringLiteral("Noto Naskh Arabic UI"), latin};
    return {designed};
}

}  // namespace

void installFontSubstitutions() {
    for (std::string_view designed : ui::faces::kAll) {
        const QString name = qtName(designed);
        QFont::insertSubstitutions(name, facesFor(name));
    }
}

bool hasArabic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

QFont fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText) {
    const std::string& name = look.font.empty() ? windowLook.font : look.font;
    const double size = look.size > 0 ? look.size : windowLook.size;
    const QString designed =
        name.empty() ? qtName(ui::faces::kDefault) : QString::fromStdString(name);
    // The installed faces that stand for the designed one, the face of the text's script
    // first: its line metrics then place the text in the box.
    QStringList faces = facesFor(designed);
    std::stable_partition(faces.begin(), faces.end(), [arabicText](const QString& face) {
        return face.contains(QStringLiteral("Arabic")) == arabicText;
    });
    QFont font;
    font.setFamilies(faces);
    if (size > 0) font.setPointSizeF(size);
    font.setBold(look.bold);
    return font;
}

QFont fittedToBox(QFont font, const QString& text, QSize box) {
    if (!hasArabic(text) || box.isEmpty()) return font;
    for (int stretch = 100; stretch >= kNarrowestStretch; stretch -= 5) {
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
