#include "view/Fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <string_view>

#include "ui/common/Faces.h"

namespace vadem::view {

const int kNarrowestStretch = 70;  // percent of the natural width
constexpr int kSmallestSize = 80;  // percent of the designed size, for what no stretch fits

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
    if (box.isEmpty()) return font;
    if (!hasArabic(text)) {
        // The Latin faces have the designed metrics: only a word that a pixel of hinting
        // makes wider than its box (the detail panel's "ID") is narrowed, so that it is
        // neither cut nor broken. A text far too wide keeps its face and is cut.
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto fits = [&words, box](const QFont& f) {
            const QFontMetrics metrics(f);
            return std::all_of(words.begin(), words.end(), [&](const QString& w) {
                // The ink too: a last letter's curve may pass its advance.
                return std::max(metrics.horizontalAdvance(w),
                                metrics.boundingRect(w).right() + 1) <= box.width();
            });
        };
        if (fits(font)) return font;
        for (int stretch = 95; stretch >= kNarrowestStretch; stretch -= 5) {
            QFont narrowed = font;
            narrowed.setStretch(stretch);
            if (fits(narrowed)) return narrowed;
        }
        return font;
    }
    auto fits = [&text, box](const QFont& f) {
        const QFontMetrics metrics(f);
        const int line = std::max(1, metrics.lineSpacing());
        // A box lower than one line still shows one.
        const int lines = std::max(1, box.height() / line);
        // A little room to spare: the label's own layout breaks lines a pixel or two sooner.
        const int width = box.width() - kSlack;
        const QRect need =
            metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        return need.width() <= width && (need.height() + line / 2) / line <= lines;
    };
    // Narrower first; where even the narrowest drawing would lose its last words (a long
    // campaign heading), a little smaller too: the designed face is narrower than ours.
    for (int size = 100; size >= kSmallestSize; size -= 5) {
        QFont sized = font;
        if (size < 100) sized.setPointSizeF(font.pointSizeF() * size / 100);
        for (int stretch = 100; stretch >= kNarrowestStretch; stretch -= 5) {
            sized.setStretch(stretch);
            if (fits(sized)) return sized;
        }
    }
    font.setStretch(kNarrowestStretch);
    return font;
}

}  // namespace vadem::view
