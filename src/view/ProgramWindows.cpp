#include "view/ProgramWindows.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <string>

namespace vadem::view {

ProgramWindows::ProgramWindows(ui::Program& program, QtServices& services)
    : program_(program),
      services_(services),
      main_(std::make_unique<WindowMirror>(program.mainWindow(), services)) {
    main_->installEventFilter(this);
    program_.checkAgainAfter = [this](std::chrono::milliseconds wait) {
        QTimer::singleShot(wait, this, [this] { program_.checkRegister(); });
    };
    // A register file dropped on the window is taken as Ctrl+O takes one.
    main_->setAcceptDrops(true);
    program_.onWindowOpened = [this](ui::Window& window) {
        // The update's steps (its columns, its preview) open one after the other; a refusal
        // opens over the step that stays.
        const bool isUpdate =
            &window == program_.updateWindow() || &window == program_.mappingWindow();
        const bool isRefusal = &window == program_.refusalWindow();
        QPointer<WindowMirror>& slot = isRefusal ? refusal_ : isUpdate ? update_ : campaign_;
        slot = new WindowMirror(window, services_);
        if (isRefusal) {
            slot->onUserClose = [this] { program_.closeRefusal(); };
        } else if (isUpdate) {
            slot->onUserClose = [this] { program_.cancelUpdate(); };
        } else {
            slot->onUserClose = [this] { program_.closeCampaign(); };
        }
        slot->show();
        if (isUpdate || isRefusal) slot->activateWindow();
    };
    program_.onWindowClosing = [this](ui::Window& window) {
        for (QPointer<WindowMirror>* slot : {&campaign_, &update_, &refusal_}) {
            if (!*slot || (*slot)->model() != &window) continue;
            // The model goes as soon as this returns; the widgets when the event loop allows.
            (*slot)->detach();
            (*slot)->hide();
            (*slot)->deleteLater();
            *slot = nullptr;
        }
    };
}

bool ProgramWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched != main_.get()) return false;
    if (event->type() == QEvent::Paint && !painted_) {
        // Once the window is drawn, the searches' index: the user sees the window without
        // waiting for it, and a key typed meanwhile is handled right after it.
        painted_ = true;
        QTimer::singleShot(0, this, [this] { program_.mainWindow().prepareSearches(); });
    } else if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        if (urls.size() == 1 && urls.front().isLocalFile()) drag->acceptProposedAction();
        return true;
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (urls.size() != 1 || !urls.front().isLocalFile()) return true;
        drop->acceptProposedAction();
        const std::string file = urls.front().toLocalFile().toStdString();
        // After the drop has ended: the preview is a window of its own.
        QTimer::singleShot(0, this, [this, file] {
            program_.takeRegisterFile(std::filesystem::path(
                std::u8string(reinterpret_cast<const char8_t*>(file.data()), file.size())));
        });
        return true;
    } else if (event->type() == QEvent::WindowActivate) {
        // The pharmacist comes back to the window: a register replaced meanwhile is read
        // again (the mirror applies what that changes right after).
        QTimer::singleShot(0, this, [this] { program_.checkRegister(); });
    }
    return false;
}

ProgramWindows::~ProgramWindows() {
    program_.checkAgainAfter = nullptr;
    program_.onWindowOpened = nullptr;
    program_.onWindowClosing = nullptr;
    delete campaign_.data();
    delete update_.data();
    delete refusal_.data();
}

}  // namespace vadem::view
