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

#include "view/WindowMirror.h"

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
    for (auto& [name, mirror] : windows_)
        mirror->showTitle();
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
    topMost_.emplace(windowName);
    if (WindowMirror* mirror = window(windowName)) applyTopMost(*mirror);
}

void QtServices::applyTopMost(WindowMirror& mirror) {
    // Through the native window when there is one: QWidget::setWindowFlag would create the
    // window anew, hidden, and the window manager might place it elsewhere.
    if (QWindow* handle = mirror.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
    else
        mirror.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

bool QtServices::isTopMost(std::string_view windowName) const {
    WindowMirror* mirror = window(windowName);
    if (!mirror) return false;
    if (QWindow* handle = mirror->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return mirror->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void QtServices::messageBox(std::string_view text) {
    showBox(text, false);
}

bool QtServices::askYesNo(std::string_view text) {
    return showBox(text, true);
}

bool QtServices::showBox(std::string_view text, bool yesNo) {
    if (echoMessages_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    // Centred on the window whose action shows it, above every window of the program
    // (the campaign window stays on top of the others).
    QWidget* owner = acting_ ? static_cast<QWidget*>(acting_) : QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromUtf8(platform::kProgramTitle.data(),
                                         static_cast<qsizetype>(platform::kProgramTitle.size())));
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    if (yesNo) box.setEscapeButton(QMessageBox::No);
    // The style puts an icon on a button even in a box without one.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    const QString qtext = box.text();
    if (qtext.isRightToLeft()) box.setLayoutDirection(Qt::RightToLeft);
    // The box is fitted to its lines, so that no line breaks inside a figure ("95 %"),
    // unless a line would not fit the screen.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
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
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

std::string QtServices::chooseFile(std::string_view title) {
    QWidget* owner = acting_ ? static_cast<QWidget*>(acting_) : QApplication::activeWindow();
    const QString chosen = QFileDialog::getOpenFileName(
        owner, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), QString(),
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
    // The long scans yield once per row. A pass of the event loop at every one costs more
    // than the scan itself; at most one a millisecond keeps the window as responsive (no
    // one sees input handled a millisecond later) and a newer search still stops the
    // older scan within that millisecond.
    if (sinceEvents_.isValid() && sinceEvents_.nsecsElapsed() < kYieldIntervalNs) return;
    // What the handler wrote so far shows before the pending input is handled.
    for (auto& [name, mirror] : windows_)
        mirror->flush();
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

void QtServices::redrawNow(std::string_view windowName) {
    if (WindowMirror* mirror = window(windowName)) {
        mirror->flush();
        mirror->repaint();
    }
}

void QtServices::flushWindows() {
    // A flush may run handlers (the focus moved) that open or close a window.
    std::vector<QPointer<WindowMirror>> mirrors;
    for (auto& [name, mirror] : windows_)
        mirrors.emplace_back(mirror);
    for (const QPointer<WindowMirror>& mirror : mirrors) {
        if (mirror) mirror->flush();
    }
}

void QtServices::addWindow(WindowMirror& mirror) {
    const std::string& name = mirror.model()->name();
    windows_[name] = &mirror;
    if (topMost_.count(name)) applyTopMost(mirror);
}

void QtServices::removeWindow(WindowMirror& mirror) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->second == &mirror) {
            // A window made anew runs its Load, which asks again.
            topMost_.erase(it->first);
            if (acting_ == &mirror) acting_ = nullptr;
            windows_.erase(it);
            return;
        }
    }
}

WindowMirror* QtServices::window(std::string_view name) const {
    auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second;
}

}  // namespace vadem::view
