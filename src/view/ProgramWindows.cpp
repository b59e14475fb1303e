#include "view/ProgramWindows.h"

#include <QEvent>
#include <QTimer>

namespace vadem::view {

ProgramWindows::ProgramWindows(ui::Program& program, QtServices& services)
    : program_(program),
      services_(services),
      main_(std::make_unique<WindowMirror>(program.mainWindow(), services)) {
    main_->installEventFilter(this);
    program_.onWindowOpened = [this](ui::Window& window) {
        campaign_ = new WindowMirror(window, services_);
        campaign_->onUserClose = [this] { program_.closeCampaign(); };
        campaign_->show();
    };
    program_.onWindowClosing = [this](ui::Window& window) {
        if (!campaign_ || campaign_->model() != &window) return;
        // The model goes as soon as this returns; the widgets when the event loop allows.
        campaign_->detach();
        campaign_->hide();
        campaign_->deleteLater();
        campaign_ = nullptr;
    };
}

bool ProgramWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched != main_.get()) return false;
    if (event->type() == QEvent::Paint && !painted_) {
        // Once the window is drawn, the searches' index: the user sees the window without
        // waiting for it, and a key typed meanwhile is handled right after it.
        painted_ = true;
        QTimer::singleShot(0, this, [this] { program_.mainWindow().prepareSearches(); });
    } else if (event->type() == QEvent::WindowActivate) {
        // The pharmacist comes back to the window: a register replaced meanwhile is read
        // again (the mirror applies what that changes right after).
        QTimer::singleShot(0, this, [this] { program_.checkRegister(); });
    }
    return false;
}

ProgramWindows::~ProgramWindows() {
    program_.onWindowOpened = nullptr;
    program_.onWindowClosing = nullptr;
    delete campaign_.data();
}

}  // namespace vadem::view
