#include "winview/WinServices.h"

#include <cstdio>
#include <cwchar>

#include <commdlg.h>
#include <utility>

#include "platform/Console.h"
#include "text/Direction.h"
#include "winview/WinHandles.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

std::string layoutName(HKL layout) {
    const auto language = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(layout) & 0xFFFF);
    if (PRIMARYLANGID(language) == LANG_ARABIC) return std::string(platform::kArabicLayout);
    if (PRIMARYLANGID(language) == LANG_ENGLISH) return std::string(platform::kEnglishLayout);
    char name[16];
    std::snprintf(name, sizeof name, "%08X", language);
    return name;
}

HHOOK boxHook = nullptr;

// Puts the message box above every window as it activates: MB_TOPMOST alone is not kept
// by every system, and a box under the top-most campaign window would hold the program
// hidden.
LRESULT CALLBACK raiseBox(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
        SetWindowPos(reinterpret_cast<HWND>(wp), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return CallNextHookEx(boxHook, code, wp, lp);
}

}  // namespace

void WinServices::activateKeyboardLayout(std::string_view layoutId) {
    // An unknown layout leaves the current one in force.
    if (layoutId != platform::kEnglishLayout && layoutId != platform::kArabicLayout) return;
    // The system's own layout for the whole program: every box types with it, and the
    // user's Alt+Shift switches it back as in any program.
    HKL got = LoadKeyboardLayoutW(wide(layoutId).c_str(), KLF_ACTIVATE);
    layoutRequests.emplace_back(std::string(layoutId), got ? layoutName(got) : std::string());
    layout_ = std::string(layoutId);
}

void WinServices::noteSystemLayout(HKL layout) {
    const std::string name = layoutName(layout);
    if (name == platform::kEnglishLayout || name == platform::kArabicLayout) layout_ = name;
}

void WinServices::placeTopMost(std::string_view windowName) {
    windows_.placeTopMost(windowName);
}

bool WinServices::isTopMost(std::string_view windowName) const {
    return windows_.isTopMost(windowName);
}

HWND WinServices::messageBoxOwner() const {
    if (const platform::ShownWindow* acting = windows_.acting())
        return static_cast<HWND>(acting->nativeHandle());
    HWND active = GetActiveWindow();
    return active ? GetAncestor(active, GA_ROOT) : nullptr;
}

UINT WinServices::messageBoxFlags(std::string_view text) const {
    // Above every window, the top-most campaign window included; a text that starts in
    // Arabic reads right to left (the program's one rule for every text it lays out).
    UINT flags = MB_OK | MB_TOPMOST | MB_SETFOREGROUND;
    if (utf8::readsRightToLeft(text)) flags |= MB_RTLREADING | MB_RIGHT;
    // Without a window of its own the program is still modal to the user's task.
    if (!messageBoxOwner()) flags |= MB_TASKMODAL;
    return flags;
}

void WinServices::messageBox(std::string_view text) {
    showBox(text, MB_OK);
}

bool WinServices::askYesNo(std::string_view text) {
    return showBox(text, MB_YESNO) == IDYES;
}

platform::Services::Answer WinServices::askYesNoCancel(std::string_view text) {
    const int chosen = showBox(text, MB_YESNOCANCEL);
    if (chosen == IDYES) return Answer::Yes;
    return chosen == IDNO ? Answer::No : Answer::Cancel;
}

int WinServices::showBox(std::string_view text, UINT buttons) {
    if (echoMessages_) {
        // Readable in the console the program was started from, whatever its code page.
        console::reachParentConsole();
        console::writeError(std::string(text) + "\n");
    }
    // What the handler wrote so far shows behind the box, as at a yield: the box's own
    // message loop would otherwise paint the windows half brought up to date.
    windows_.flushAll();
    const HWND owner = messageBoxOwner();
    const UINT flags = (messageBoxFlags(text) & ~MB_TYPEMASK) | buttons;
    if (onMessageBox) {
        onMessageBox(std::string(text), owner, flags);
        if (buttons == MB_YESNOCANCEL) return IDCANCEL;
        return buttons == MB_YESNO ? IDNO : IDOK;
    }
    // The title is the program's; CR LF so that every line breaks where the text does.
    std::wstring body;
    for (wchar_t c : wide(text)) {
        if (c == L'\n') body += L'\r';
        body += c;
    }
    HHOOK outer =
        std::exchange(boxHook, SetWindowsHookExW(WH_CBT, raiseBox, nullptr, GetCurrentThreadId()));
    const int chosen =
        MessageBoxW(owner, body.c_str(), wide(platform::kProgramTitle).c_str(), flags);
    if (boxHook) UnhookWindowsHookEx(boxHook);
    boxHook = outer;
    return chosen;
}

std::string WinServices::chooseFile(std::string_view title) {
    windows_.flushAll();
    std::wstring file(32768, L'\0');
    const std::wstring caption = wide(title);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = messageBoxOwner();
    ofn.lpstrFilter = L"Register (*.csv;*.txt)\0*.csv;*.txt\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = caption.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return {};
    file.resize(std::wcslen(file.c_str()));
    return utf8(file);
}

void WinServices::clearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

void WinServices::setClipboardText(std::string_view text) {
    const std::wstring w = wide(text);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
    if (!data) return;
    {
        const Locked<wchar_t> p(data);
        if (!p.get()) {
            GlobalFree(data);
            return;
        }
        std::wmemcpy(p.get(), w.c_str(), w.size() + 1);
    }
    if (!OpenClipboard(nullptr)) {
        GlobalFree(data);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, data)) GlobalFree(data);
    CloseClipboard();
}

void WinServices::yield() {
    if (!windows_.yieldDue()) return;
    windows_.yielded();
    // What the handler wrote so far shows before the pending input is handled.
    windows_.flushAll();
    if (GetQueueStatus(QS_ALLINPUT) == 0) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program's own loop ends it, once the handler has returned.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    windows_.yielded();
}

void WinServices::redrawNow(std::string_view windowName) {
    if (platform::ShownWindow* w = windows_.find(windowName)) w->redrawNow();
}

}  // namespace vadem::winview
