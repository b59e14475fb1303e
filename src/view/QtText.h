#pragma once

#include <QColor>
#include <QString>
#include <string>

#include "ui/controls/Design.h"

namespace vadem::view {

// The model's UTF-8 texts and colours as Qt takes them.
inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A tool tip as Qt shows it. A long line would run on across the screen: such a tip
// goes as rich text, which a tool tip wraps at a readable width, blanks and line breaks
// kept. Short tips stay plain, on their own lines. Empty: none.
inline QString toolTipText(const std::string& tip) {
    constexpr qsizetype kLongLine = 70;  // characters
    const QString text = qs(tip);
    bool longLine = false;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        longLine = longLine || line.size() > kLongLine;
    if (!longLine) return text;
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<p style='white-space:pre-wrap'>") + html + QLatin1String("</p>");
}

inline QColor qc(ui::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The design's alignment: absolute, since the design means a physical side, also for
// right-to-left text.
inline Qt::Alignment horizontal(ui::Align a) {
    switch (a) {
        case ui::Align::Left:
            return Qt::AlignLeft | Qt::AlignAbsolute;
        case ui::Align::Right:
            return Qt::AlignRight | Qt::AlignAbsolute;
        case ui::Align::Center:
            return Qt::AlignHCenter;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

}  // namespace vadem::view
