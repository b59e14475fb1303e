#include "view/QtServices.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>
#include "text/Direction.h"

namespace vadem::view {

namespace {

// The layouts of the desktop's keyboard groups, in group order, from the root window's
// _XKB_RULES_NAMES (rules, model, layouts, variants, options; NUL-separated).
std::vector<std::string> desktopLayouts() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return {};
    xcb_connection_t* c = x11->connection();
    static constexpr char kName[] = "_XKB_RULES_NAMES";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return {};
    const xcb_atom_t name = atom->atom;
    free(atom);
    if (name == XCB_ATOM_NONE) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* prop = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, name, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (!prop) return {};
    const std::string value(static_cast<const char*>(xcb_get_property_value(prop)),
                            static_cast<std::size_t>(xcb_get_property_value_length(prop)));
    free(prop);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == '\0') {
            fields.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<std::string> layouts;
    if (fields.size() < 3) return layouts;
    std::size_t from = 0;
    const std::string& list = fields[2];
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        layouts.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return layouts;
}

}  // namespace

void QtServices::activateKeyboardLayout(std::string_view layoutId) {
    // An unknown layout leaves the current one in force.
    if (layoutId != platform::kEnglishLayout && layoutId != platform::kArabicLayout) return;
    if (layout_ == layoutId) return;
    layout_ = std::string(layoutId);
    layoutChanged();
}

QString QtServices::layoutMark() const {
    return layout_ == platform::kArabicLayout ? QStringLiteral("AR") : QStringLiteral("EN");
}

void QtServices::layoutChanged() {
    for (platform::ShownWindow* w : windows_.all())
        w->layoutChanged();
}

void QtServices::noteKeyboardGroup(int group) {
    if (group < 0 || group == lastGroup_) return;
    const bool first = lastGroup_ < 0;
    lastGroup_ = group;
    if (first) return;  // the group in force at start is no switch
    if (std::exchange(switchKeyPending_, false)) return;
    if (!groupLayout) {
        groupLayout = [layouts = desktopLayouts()](int g) {
            const bool arabic = g >= 0 && static_cast<std::size_t>(g) < layouts.size() &&
                                layouts[static_cast<std::size_t>(g)].starts_with("ara");
            return std::string(arabic ? platform::kArabicLayout : platform::kEnglishLayout);
        };
    }
    activateKeyboardLayout(groupLayout(group));
}

void QtServices::placeTopMost(std::string_view windowName) {
    windows_.placeTopMost(windowName);
}

bool QtServices::isTopMost(std::string_view windowName) const {
    return windows_.isTopMost(windowName);
}

QWidget* QtServices::owner() const {
    if (const platform::ShownWindow* acting = windows_.acting())
        return static_cast<QWidget*>(acting->nativeHandle());
    return QApplication::activeWindow();
}

void QtServices::messageBox(std::string_view text) {
    showBox(text, QMessageBox::Ok);
}

bool QtServices::askYesNo(std::string_view text) {
    return showBox(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

platform::Services::Answer QtServices::askYesNoCancel(std::string_view text) {
    const int chosen = showBox(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (chosen == QMessageBox::Yes) return Answer::Yes;
    return chosen == QMessageBox::No ? Answer::No : Answer::Cancel;
}

int QtServices::showBox(std::string_view text, int buttons) {
    if (echoMessages_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    // What the handler wrote so far shows behind the box, as at a yield: the box's own
    // event loop would otherwise paint the windows half brought up to date.
    windows_.flushAll();
    // Centred on the window whose action shows it, above every window of the program
    // (the campaign window stays on top of the others).
    QWidget* parent = owner();
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(platform::kProgramTitle.data(),
                                         static_cast<qsizetype>(platform::kProgramTitle.size())));
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::StandardButtons(buttons));
    if (buttons & QMessageBox::Cancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons & QMessageBox::No) {
        box.setEscapeButton(QMessageBox::No);
    }
    // The style puts an icon on a button even in a box without one.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    const QString qtext = box.text();
    if (utf8::readsRightToLeft(text)) box.setLayoutDirection(Qt::RightToLeft);
    // The box is fitted to its lines, so that no line breaks inside a figure ("95 %"),
    // unless a line would not fit the screen.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() * 8 / 10 : 800;
        int widest = 0;
        for (const QString& line : qtext.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest < room) {
            label->setWordWrap(false);
            label->setMinimumWidth(widest + 4);
        }
    }
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok}) {
        if (clicked && clicked == box.button(b)) return b;
    }
    return QMessageBox::Cancel;
}

std::string QtServices::chooseFile(std::string_view title) {
    windows_.flushAll();
    const QString chosen = QFileDialog::getOpenFileName(
        owner(), QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), QString(),
        QStringLiteral("Register (*.csv *.txt *.xlsx);;All files (*)"));
    return chosen.toStdString();
}

void QtServices::clearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void QtServices::setClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtServices::yield() {
    if (!windows_.yieldDue()) return;
    // What the handler wrote so far shows before the pending input is handled.
    windows_.flushAll();
    QCoreApplication::processEvents();
    windows_.yielded();
}

void QtServices::redrawNow(std::string_view windowName) {
    if (platform::ShownWindow* w = windows_.find(windowName)) w->redrawNow();
}

}  // namespace vadem::view
