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

// A tool tip as Qt shows it: as rich text, which a tool tip wraps at a readable width
// (plain text runs on across the screen); the model's line breaks kept. Empty: none.
inline QString toolTipText(const std::string& tip) {
    if (tip.empty()) return {};
    QString html = qs(tip).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<qt>") + html + QLatin1String("</qt>");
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
