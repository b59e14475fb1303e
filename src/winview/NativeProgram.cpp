#include "winview/NativeProgram.h"

#include <utility>

namespace vadem::winview {
namespace {

// What a thread timer runs once: the timer's procedure reaches no object of its own.
std::function<void()> afterTimer;

void CALLBACK runAfterTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (auto run = std::exchange(afterTimer, nullptr)) run();
}

}  // namespace

void NativeProgram::after(std::chrono::milliseconds wait, std::function<void()> run) {
    afterTimer = std::move(run);
    SetTimer(nullptr, 0, static_cast<UINT>(wait.count()), runAfterTimer);
}

NativeProgram::NativeProgram(ui::Program& program, WinServices& services)
    : program_(program), main_(std::make_unique<NativeWindow>(program.mainWindow(), services)) {
    main_->onUserClose = [] { PostQuitMessage(0); };
    // The pharmacist comes back to the window: a register replaced meanwhile is read again.
    main_->onActivated = [this] { program_.checkRegister(); };
    program_.checkAgainAfter = [this](std::chrono::milliseconds wait) {
        after(wait, [this] { program_.checkRegister(); });
    };
    // Updating the register: a file dropped on the window, and the system menu's commands
    // (the same the window's keys run).
    auto run = [](const std::function<void()>& command) {
        if (command) command();
    };
    main_->onFilesDropped = [this](const std::vector<std::filesystem::path>& files) {
        if (files.size() == 1) program_.takeRegisterFile(files.front());
    };
    main_->addSystemCommand(kUpdateCommand,
                            L"تحديث سجل الادوية... / Update the register...\tCtrl+O",
                            [this, run] { run(program_.mainWindow().openRegisterFile); });
    main_->addSystemCommand(kUndoCommand,
                            L"التراجع عن اخر تحديث / Undo the last update\tCtrl+Shift+Z",
                            [this, run] { run(program_.mainWindow().undoLastUpdate); });
    program_.onWindowOpened = [this, &services](ui::Window& window) {
        retired_.clear();
        // The update's steps (its columns, its preview) open one after the other; a refusal
        // opens over the step that stays.
        const bool isUpdate =
            &window == program_.updateWindow() || &window == program_.mappingWindow();
        const bool isRefusal = &window == program_.refusalWindow();
        std::unique_ptr<NativeWindow>& slot = isRefusal ? refusal_ : isUpdate ? update_ : campaign_;
        slot = std::make_unique<NativeWindow>(window, services);
        if (isRefusal) {
            slot->onUserClose = [this] { program_.closeRefusal(); };
        } else if (isUpdate) {
            slot->onUserClose = [this] { program_.cancelUpdate(); };
        } else {
            slot->onUserClose = [this] { program_.closeCampaign(); };
        }
        slot->show();
    };
    program_.onWindowClosing = [this](ui::Window& window) {
        for (std::unique_ptr<NativeWindow>* slot : {&campaign_, &update_, &refusal_}) {
            if (!*slot || (*slot)->model() != &window) continue;
            // The model goes as soon as this returns; the window may be handling the very
            // message that closes it, so it is hidden now and destroyed later.
            (*slot)->detach();
            ShowWindow((*slot)->hwnd(), SW_HIDE);
            retired_.push_back(std::move(*slot));
        }
    };
}

NativeProgram::~NativeProgram() {
    afterTimer = nullptr;
    program_.checkAgainAfter = nullptr;
    program_.onWindowOpened = nullptr;
    program_.onWindowClosing = nullptr;
    campaign_.reset();
    update_.reset();
    refusal_.reset();
    retired_.clear();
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
