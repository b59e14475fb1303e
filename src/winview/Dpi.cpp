#include "winview/Dpi.h"

#include "winview/WinHandles.h"

namespace vadem::winview {
namespace {

// A function of a system library that older Windows may lack; null there.
template <typename F>
F systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = LoadLibraryW(library);
    if (!module) return nullptr;
    // Through void*: the address is of the function named, whatever FARPROC says.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void becomeDpiAware() {
    // Windows 10 1703 on: per monitor, the frame and menus scaled by the system too.
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (auto set = systemFunction<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
        if (set(perMonitorV2)) return;
        // Already set, by the manifest: it says the same.
        if (GetLastError() == ERROR_ACCESS_DENIED) return;
    }
    // Windows 8.1: per monitor, the frame left to us.
    using SetAwareness = HRESULT(WINAPI*)(int);
    if (auto set = systemFunction<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
        constexpr int kPerMonitor = 2;
        if (SUCCEEDED(set(kPerMonitor))) return;
    }
    SetProcessDPIAware();
}

int screenDpi() {
    const WindowDC screen;
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return dpi > 0 ? dpi : kDesignDpi;
}

int windowDpi(HWND hwnd) {
    using GetForWindow = UINT(WINAPI*)(HWND);
    static const auto get = systemFunction<GetForWindow>(L"user32.dll", "GetDpiForWindow");
    if (get && hwnd) {
        if (const UINT dpi = get(hwnd); dpi > 0) return static_cast<int>(dpi);
    }
    return screenDpi();
}

}  // namespace vadem::winview
