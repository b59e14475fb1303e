#include "winview/NativeProgram.h"

namespace vadem::winview {

NativeProgram::NativeProgram(ui::Program& program, WinServices& services)
    : program_(program), main_(std::make_unique<NativeWindow>(program.mainWindow(), services)) {
    main_->onUserClose = [] { PostQuitMessage(0); };
    // The pharmacist comes back to the window: a register replaced meanwhile is read again.
    main_->onActivated = [this] { program_.checkRegister(); };
    program_.onWindowOpened = [this, &services](ui::Window& window) {
        retired_.reset();
        campaign_ = std::make_unique<NativeWindow>(window, services);
        campaign_->onUserClose = [this] { program_.closeCampaign(); };
        campaign_->show();
    };
    program_.onWindowClosing = [this](ui::Window& window) {
        if (!campaign_ || campaign_->model() != &window) return;
        // The model goes as soon as this returns; the window may be handling the very
        // message that closes it, so it is hidden now and destroyed later.
        campaign_->detach();
        ShowWindow(campaign_->hwnd(), SW_HIDE);
        retired_ = std::move(campaign_);
    };
}

NativeProgram::~NativeProgram() {
    program_.onWindowOpened = nullptr;
    program_.onWindowClosing = nullptr;
    campaign_.reset();
    retired_.reset();
}

int NativeProgram::run() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace vadem::winview
