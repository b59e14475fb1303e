#include "view/Fonts.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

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

namespace {

// The largest stretch from `from` down to the narrowest, in steps of 5, at which `fits`
// holds (fits is monotonic: a narrower drawing never needs more room), or 0. Each try lays
// the text out, so the search starts at `guess` (from a model of the drawing) and measures
// only around it.
template <typename Fits>
int widestFitting(int from, int guess, const Fits& fits) {
    guess = std::clamp(guess / 5 * 5, kNarrowestStretch, from);
    if (fits(guess)) {
        int best = guess;
        while (best + 5 <= from && fits(best + 5))
            best += 5;
        return best;
    }
    for (int stretch = guess - 5; stretch >= kNarrowestStretch; stretch -= 5) {
        if (fits(stretch)) return stretch;
    }
    return 0;
}

QStringList wordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

FittedCaption fittedToBox(QFont font, const QString& text, QSize box) {
    if (box.isEmpty()) return {font};
    // A narrowed caption is laid out at its natural width in a box widened by 100/s and
    // drawn scaled by s/100 across: its lines are exactly those measured here, and no font
    // engine is made per stretch (making one is the dearest step of opening a window).
    if (!hasArabic(text)) {
        // The Latin faces have the designed metrics: only a word that a pixel of hinting
        // makes wider than its box (the detail panel's "ID") is narrowed, so that it is
        // neither cut nor broken. A text far too wide keeps its face and is cut.
        const QFontMetricsF metrics(font);
        double widest = 0;
        // A box one line high (the status line) has no second line to break onto: the
        // whole text must fit across.
        if (box.height() < 2 * metrics.lineSpacing()) widest = metrics.horizontalAdvance(text);
        for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The ink too: a last letter's curve may pass its advance.
            widest =
                std::max({widest, metrics.horizontalAdvance(w), metrics.boundingRect(w).right()});
        }
        if (widest <= box.width()) return {font};
        for (int s = 95; s >= kNarrowestStretch; s -= 5) {
            if (widest * s / 100 <= box.width()) return {font, s};
        }
        return {font};
    }
    // A little room to spare: the label's own layout breaks lines a pixel or two sooner.
    const int width = box.width() - kSlack;
    auto fits = [&text, box, width](const QFont& f, int stretch) {
        const QFontMetricsF metrics(f);
        const double line = std::max(1.0, std::round(metrics.lineSpacing()));
        // A box lower than one line still shows one.
        const int lines = std::max(1, int(box.height() / line));
        const double room = width * 100.0 / stretch;
        const QRectF need =
            metrics.boundingRect(QRectF(0, 0, room, 1 << 20), Qt::TextWordWrap, text);
        return need.width() <= room && int((need.height() + line / 2) / line) <= lines;
    };
    const QStringList words = wordsOf(text);
    // Narrower first; where even the narrowest drawing would lose its last words (a long
    // campaign heading), a little smaller too: the designed face is narrower than ours.
    for (int size = 100; size >= kSmallestSize; size -= 5) {
        QFont sized = font;
        if (size < 100) sized.setPointSizeF(font.pointSizeF() * size / 100);
        if (fits(sized, 100)) return {sized};
        // The model: the words' widths, wrapped greedily into the widened box; the widest
        // stretch whose lines fit is where the measured search starts.
        const QFontMetricsF metrics(sized);
        const double space = metrics.horizontalAdvance(QLatin1Char(' '));
        const int lines = std::max(1, box.height() / std::max(1, int(metrics.lineSpacing())));
        std::vector<double> advances;
        for (const QString& w : words)
            advances.push_back(metrics.horizontalAdvance(w));
        auto modelFits = [&](int s) {
            const double room = width * 100.0 / s;
            int used = 1;
            double filled = 0;
            for (double a : advances) {
                if (a > room) return false;
                if (filled > 0 && filled + space + a > room) {
                    ++used;
                    filled = a;
                } else {
                    filled += (filled > 0 ? space : 0) + a;
                }
            }
            return used <= lines;
        };
        int guess = kNarrowestStretch;
        for (int s = 95; s >= kNarrowestStretch; s -= 5) {
            if (modelFits(s)) {
                guess = s;
                break;
            }
        }
        const int stretch = widestFitting(95, guess, [&](int s) { return fits(sized, s); });
        if (stretch != 0) return {sized, stretch};
    }
    return {font, kNarrowestStretch};
}

QRectF widenedForStretch(const QRect& box, int stretch) {
    const double k = 100.0 / stretch;
    return {box.x() * k, double(box.y()), box.width() * k, double(box.height())};
}

}  // namespace vadem::view
