#include "view/Fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <map>
#include <string_view>

#include "ui/common/CaptionFit.h"
#include "ui/common/Faces.h"
#include "ui/common/LineFit.h"

namespace vadem::view {

namespace {

QString qtName(std::string_view face) {
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

// The installed faces that stand for each designed one. Each list is tried in order for
// every character, so Latin text in an Arabic face (and Arabic text in a Latin one) still
// finds its glyphs in a face we chose.
QStringList facesFor(const QString& designed) {
    const QString arabic = qtName(ui::faces::arabicStandIn(designed.toStdString()));
    const QString latin = qtName(ui::faces::kLatinStandIn);
    if (designed == qtName(ui::faces::kArabicTransparent)) return {arabic, latin};
    if (designed == qtName(ui::faces::kSansSerif)) return {latin, arabic};
    if (designed == qtName(ui::faces::kAkhbar)) return {arabic, latin};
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

QFont sized(const QFont& font, int percent) {
    if (percent == 100) return font;
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * percent / 100);
    return f;
}

// A narrowed caption is laid out at its natural width in a box widened by 100/stretch and
// drawn scaled by stretch/100 across: its lines are exactly those measured here, and no
// font engine is made per stretch (making one is the dearest step of opening a window).
class QtMeasurer final : public ui::CaptionMeasurer {
public:
    explicit QtMeasurer(const QFont& font) : font_(font) {}

    double lineWidth(std::string_view text, ui::CaptionFit fit) const override {
        const QFontMetricsF& m = metrics(fit.size);
        const QString t = qtName(text);
        // The ink too: a last letter's curve may pass its advance.
        return std::max(m.horizontalAdvance(t), m.boundingRect(t).right()) * fit.stretch / 100;
    }

    ui::TextExtent wrapped(std::string_view text, ui::CaptionFit fit, double width) const override {
        const double room = width * 100.0 / fit.stretch;
        const QRectF need = metrics(fit.size).boundingRect(QRectF(0, 0, room, 1 << 20),
                                                           Qt::TextWordWrap, qtName(text));
        return {need.width() * fit.stretch / 100, need.height()};
    }

    double lineHeight(ui::CaptionFit fit) const override { return metrics(fit.size).lineSpacing(); }

private:
    const QFontMetricsF& metrics(int size) const {
        auto it = metrics_.find(size);
        if (it == metrics_.end())
            it = metrics_.emplace(size, QFontMetricsF(sized(font_, size))).first;
        return it->second;
    }

    QFont font_;
    mutable std::map<int, QFontMetricsF> metrics_;
};

}  // namespace

FittedCaption fittedToBox(QFont font, const QString& text, QSize box) {
    if (box.isEmpty()) return {font};
    const QtMeasurer measurer(font);
    const ui::CaptionFit fit =
        ui::fitCaption(text.toStdString(), hasArabic(text), box.width(), box.height(), measurer);
    return {sized(font, fit.size), fit.stretch};
}

FittedLabel fittedLabel(QFont font, const QString& text, QSize box) {
    if (box.isEmpty()) return {font, 100, text};
    const QtMeasurer measurer(font);
    const std::string caption = text.toStdString();
    const ui::LineFit line =
        ui::fitLabel(caption, hasArabic(text), box.width(), box.height(), measurer);
    return {sized(font, line.fit.size), line.fit.stretch,
            QString::fromStdString(ui::shownText(caption, line)), line.cut};
}

FittedBox fittedBox(QFont font, const QString& text, int room) {
    if (text.isEmpty()) return {font};
    const ui::LineFit line = ui::fitBox(text.toStdString(), room, QtMeasurer(font));
    QFont fitted = sized(font, line.fit.size);
    if (line.fit.stretch != 100) fitted.setStretch(line.fit.stretch);
    return {fitted, line.cut};
}

QRectF widenedForStretch(const QRect& box, int stretch) {
    const double k = 100.0 / stretch;
    return {box.x() * k, double(box.y()), box.width() * k, double(box.height())};
}

}  // namespace vadem::view
