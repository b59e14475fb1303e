#include "view/QtServices.h"

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "view/WindowMirror.h"

namespace vadem::view {

void QtServices::activateKeyboardLayout(std::string_view layoutId) {
    // An unknown layout leaves the current one in force.
    if (layoutId != platform::kEnglishLayout && layoutId != platform::kArabicLayout) return;
    layout_ = std::string(layoutId);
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
    if (echoMessages_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromUtf8(platform::kProgramTitle.data(),
                                         static_cast<qsizetype>(platform::kProgramTitle.size())));
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    // The style puts an icon on the OK button even in a box without one.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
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
