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
    if (watched == main_.get() && event->type() == QEvent::Paint) {
        // Once the window is drawn, the searches' index: the user sees the window without
        // waiting for it, and a key typed meanwhile is handled right after it.
        main_->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { program_.mainWindow().prepareSearches(); });
    }
    return false;
}

ProgramWindows::~ProgramWindows() {
    program_.onWindowOpened = nullptr;
    program_.onWindowClosing = nullptr;
    delete campaign_.data();
}

}  // namespace vadem::view
