#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/program/Program.h"
#include "view/QtServices.h"
#include "view/WindowMirror.h"

namespace vadem::view {

// The program's windows on screen: the main window, and the campaign window for as long
// as it is open (closing it unloads its model; opening it again makes both anew).
class ProgramWindows final : public QObject {
public:
    // The program must have started; both must outlive this.
    ProgramWindows(ui::Program& program, QtServices& services);
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    ~ProgramWindows();

    WindowMirror& mainWindow() { return *main_; }
    // Null while the campaign window is not open.
    WindowMirror* campaignWindow() { return campaign_.data(); }
    // Null while no step of the update (its columns, its preview) is open.
    WindowMirror* updateWindow() { return update_.data(); }
    // Null while no refusal window is open.
    WindowMirror* refusalWindow() { return refusal_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Program& program_;
    QtServices& services_;
    std::unique_ptr<WindowMirror> main_;
    QPointer<WindowMirror> campaign_;
    QPointer<WindowMirror> update_;   // a step of the update, while one is open
    QPointer<WindowMirror> refusal_;  // a file's long refusal, while it is shown
    bool painted_ = false;
};

}  // namespace vadem::view
