#include "winview/SingleInstance.h"

namespace vadem::winview {
namespace {

// "Local\": the user's own session; another user on the same PC runs a program of his own.
constexpr wchar_t kMutexName[] = L"Local\\Vadem.Program";
constexpr wchar_t kMainMark[] = L"Vadem.MainWindow";

BOOL CALLBACK findMarked(HWND window, LPARAM found) {
    if (!GetPropW(window, kMainMark)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

SingleInstance::SingleInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

void SingleInstance::markMain(HWND window) {
    SetPropW(window, kMainMark, reinterpret_cast<HANDLE>(1));
}

bool SingleInstance::raiseRunning() {
    HWND running = nullptr;
    // A program that has just started may not have its window yet.
    for (int tries = 0; tries < 30 && !running; ++tries) {
        EnumWindows(findMarked, reinterpret_cast<LPARAM>(&running));
        if (!running) Sleep(100);
    }
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

}  // namespace vadem::winview
