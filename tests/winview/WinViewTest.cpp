// The real Win32 windows of the main window and the campaign window, driven with the
// messages Windows sends for real input (key downs translated as the message loop does,
// characters, clicks), under Wine on a virtual X screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/DrugTable.h"
#include "catalogue/RecordFile.h"
#include "support/ViewFixture.h"
#include "support/ViewRules.h"
#include "ui/campaign/FormScriptAsks.h"
#include "ui/main/FormVadem717.h"
#include "ui/program/Program.h"
#include "winview/Dpi.h"
#include "winview/NativeProgram.h"
#include "winview/NativeWindow.h"
#include "winview/SingleInstance.h"
#include "winview/WinFonts.h"
#include "winview/WinHandles.h"
#include "winview/WinServices.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Shows `window` and runs its messages until what its first paint left for after it is
// done, as the program's loop would before the user's first key.
void showStarted(NativeWindow& window) {
    window.show();
    for (int i = 0; i < 500 && !window.finishedStarting(); ++i) {
        pump();
        Sleep(2);
    }
    pump();
}

// A key pressed and released on the focused window, through TranslateMessage as the
// program's loop does it, with the given modifiers held.
void key(WPARAM vk, std::vector<BYTE> held = {}) {
    BYTE state[256]{};
    GetKeyboardState(state);
    BYTE before[256];
    std::copy(std::begin(state), std::end(state), before);
    for (BYTE m : held)
        state[m] = 0x80;
    SetKeyboardState(state);
    HWND target = GetFocus();
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    MSG down{target, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)), 0, {}};
    TranslateMessage(&down);
    DispatchMessageW(&down);
    pump();
    MSG up{GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)), 0, {}};
    DispatchMessageW(&up);
    SetKeyboardState(before);
    pump();
}

// A key down with the character the system's TranslateMessage queues for it before the
// key down is sent, as Windows queues it.
void keyMaking(WPARAM vk, wchar_t made, std::vector<BYTE> held) {
    BYTE state[256]{};
    GetKeyboardState(state);
    BYTE before[256];
    std::copy(std::begin(state), std::end(state), before);
    for (BYTE m : held)
        state[m] = 0x80;
    SetKeyboardState(state);
    HWND target = GetFocus();
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_CHAR, made, static_cast<LPARAM>(1 | (scan << 16)));
    MSG down{target, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)), 0, {}};
    DispatchMessageW(&down);
    pump();
    SetKeyboardState(before);
}

// Characters as the system's input layout delivers them (Arabic ones too).
void type(HWND target, std::wstring_view chars) {
    for (wchar_t c : chars) {
        PostMessageW(target, WM_CHAR, c, 1);
        pump();
    }
}

void click(HWND target, POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
    pump();
}

std::wstring text(HWND hwnd) {
    std::wstring t(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    t.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, t.data(), static_cast<int>(t.size()))));
    return t;
}

std::wstring className(HWND hwnd) {
    wchar_t name[64]{};
    GetClassNameW(hwnd, name, 64);
    return name;
}

int listCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
}

// The edit window of a text box or an editable combo box.
HWND editOf(HWND control) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(control, &info) && info.hwndItem) return info.hwndItem;
    return control;
}

// The pixels the window paints of itself and its children, as it draws them on screen.
std::vector<COLORREF> rendering(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    const WindowDC screen(hwnd);
    const MemoryDC memory(screen.get());
    const HDC dc = memory.get();
    const Bitmap bitmap(CreateCompatibleBitmap(screen.get(), r.right, r.bottom));
    const Selected drawnInto(dc, bitmap.get());
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

int countColour(const std::vector<COLORREF>& pixels, ui::Rgb c) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), RGB(c.r, c.g, c.b)));
}

// The main window over the views' small register and an Arabic trade name, started up and
// shown.
class MainWindowNative : public testing::ViewedMainWindowTest<WinServices> {
protected:
    void SetUp() override {
        std::vector<testing::Product> more = {
            {.tx = "بنادول 500 مجم", .gx = "Paracetamol", .px = "6.00", .cx = "GSK"}};
        for (testing::Product& p : moreProducts())
            more.push_back(std::move(p));
        ASSERT_NO_FATAL_FAILURE(loadModel(more));
        window = std::make_unique<NativeWindow>(*w, services);
        showStarted(*window);
    }

    HWND hwnd(const ui::Control* c) const { return window->hwndFor(c); }

    void hideIntro() {
        click(hwnd(w->Command7), {5, 5});
        ASSERT_FALSE(w->PPPMSG->visible());
    }

    // Counts the Change events of a text box, still running its own handler.
    int& countChanges(ui::TextBox* box) {
        auto count = std::make_shared<int>(0);
        counters.push_back(count);
        box->onChange = [count, handler = box->onChange] {
            ++*count;
            if (handler) handler();
        };
        return *count;
    }

    // Products after the views' four and the Arabic one, from row 6.
    virtual std::vector<testing::Product> moreProducts() { return {}; }

    std::unique_ptr<NativeWindow> window;
    std::vector<std::shared_ptr<int>> counters;
};

TEST(Dpi, TwipsBecomePixelsAtTheMonitorsDensityEachEdgeOnItsOwn) {
    struct Case {
        int dpi;
        double scale;
        ui::Rect twips;
        PixelRect pixels;
    };
    const Case cases[] = {
        {96, 1.0, {0, 0, 10830, 8190}, {0, 0, 722, 546}},    // the main window at 100 %
        {144, 1.0, {0, 0, 10830, 8190}, {0, 0, 1083, 819}},  // at 150 %
        {120, 1.0, {15, 15, 30, 30}, {1, 1, 3, 3}},          // 125 %: edges round alone
        // Two boxes that touch in twips touch on screen.
        {144, 1.0, {1000, 0, 1007, 10}, {100, 0, 101, 1}},
        {144, 1.0, {2007, 0, 1000, 10}, {201, 0, 100, 1}},
        {96, 0.5, {0, 0, 10830, 8190}, {0, 0, 361, 273}},  // shrunk to a small screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi, c.scale), c.pixels)
            << c.dpi << " dpi, " << c.twips.left << "," << c.twips.width;
    }
    // Fonts by points: 8.25 pt is 11 pixels at 96 dpi and 17 at 150 %.
    EXPECT_EQ(fontHeight(8.25, 96), -11);
    EXPECT_EQ(fontHeight(8.25, 144), -17);
    EXPECT_DOUBLE_EQ(fitScale(722, 546, 8, 30, 1366, 768), 1.0);
    EXPECT_LT(fitScale(1083, 819, 8, 30, 1366, 768), 1.0);
}

// A text reads right to left when its first letter is Arabic: the status line, an English
// sentence quoting Arabic input, keeps its order.
TEST(Text, TheFirstLetterDecidesTheReadingOrder) {
    const std::pair<std::wstring, bool> cases[] = {
        {L"All drugs which its Trade Name contains letters (\u0628\u0646)", false},
        {L"\u0628\u062d\u062b ABC", true},
        {L"(\u0628\u0646) ABC", true},
        {L"12.5 - \u0628", true},
        {L"12.5", false},
        {L"", false},
    };
    for (const auto& [text, rtl] : cases)
        EXPECT_EQ(readsRightToLeft(text), rtl) << utf8(text);
}

TEST(Fonts, DesignedFacesComeFirstThenFacesOfTheTextsScript) {
    // The bitmap face is never asked for: its scalable successor stands for it.
    const std::vector<std::wstring> sans = candidateFaces("MS Sans Serif", false);
    EXPECT_EQ(sans.front(), L"Microsoft Sans Serif");
    const std::vector<std::wstring> arabic = candidateFaces("Arabic Transparent", true);
    EXPECT_EQ(arabic.front(), L"Arabic Transparent");
    EXPECT_NE(std::find(arabic.begin(), arabic.end(), L"Noto Sans Arabic UI"), arabic.end());
    // A face chosen is one the system has (Wine's or Windows' own).
    for (const char* designed : {"Arabic Transparent", "MS Sans Serif", "Akhbar MT"}) {
        for (bool script : {false, true}) {
            const std::wstring face = chooseFace(designed, script);
            EXPECT_TRUE(faceInstalled(face)) << designed << (script ? " (Arabic)" : "");
        }
    }
    // Arabic with Latin letters (the status line quoting what was typed) is drawn in one
    // face: one that has the letters of both, not an Arabic face whose Latin letters are
    // empty boxes.
    const std::wstring mixed = chooseFace("MS Sans Serif", true, true);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    mixed.copy(lf.lfFaceName, LF_FACESIZE - 1);
    const Font font(CreateFontIndirectW(&lf));
    const WindowDC screen;
    const Selected withFont(screen.get(), font.get());
    const std::wstring sample = L"Found (\u0628\u0646)";
    std::vector<WORD> glyphs(sample.size());
    ASSERT_EQ(GetGlyphIndicesW(screen.get(), sample.c_str(), static_cast<int>(sample.size()),
                               glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS),
              sample.size());
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}), 0) << utf8(mixed);
}

TEST_F(MainWindowNative, WindowsAreTheDesignedKindsPlacesAndStacking) {
    RECT client;
    GetClientRect(window->hwnd(), &client);
    const PixelRect designed = twipsToPixels(
        ui::Rect{0, 0, w->frame().clientWidth, w->frame().clientHeight}, window->dpi());
    EXPECT_EQ(client.right, designed.width);
    EXPECT_EQ(client.bottom, designed.height);
    EXPECT_EQ(text(window->hwnd()), wide(w->caption()));
    EXPECT_NE(SendMessageW(window->hwnd(), WM_GETICON, ICON_BIG, 0), 0);
    const LONG_PTR style = GetWindowLongPtrW(window->hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    struct Kind {
        const ui::Control* control;
        const wchar_t* cls;
    };
    for (const Kind& k : {Kind{w->Text1, L"Edit"}, Kind{w->List1, L"ListBox"},
                          Kind{w->ComboForms, L"ComboBox"}, Kind{w->Command7, L"Button"},
                          Kind{w->LLLStatus, L"Static"}, Kind{w->PPPMSG, L"VademPanel"}}) {
        EXPECT_EQ(_wcsicmp(className(hwnd(k.control)).c_str(), k.cls), 0)
            << k.control->fullName() << " is a " << utf8(className(hwnd(k.control)));
    }
    // The result list holds no strings: it paints its rows from the table.
    const LONG_PTR list = GetWindowLongPtrW(hwnd(w->List1), GWL_STYLE);
    EXPECT_TRUE(list & LBS_NODATA);
    EXPECT_TRUE(list & LBS_OWNERDRAWFIXED);

    // A control on a panel is a child of the panel's window, placed relative to it.
    EXPECT_EQ(GetParent(hwnd(w->Command7)), hwnd(w->PPPMSG));
    RECT r;
    GetWindowRect(hwnd(w->Text1), &r);
    MapWindowPoints(nullptr, GetParent(hwnd(w->Text1)), reinterpret_cast<POINT*>(&r), 2);
    const PixelRect text1 = twipsToPixels(w->Text1->rect(), window->dpi());
    EXPECT_EQ(r.left, text1.left);
    EXPECT_EQ(r.top, text1.top);
    EXPECT_EQ(r.right - r.left, text1.width);

    // The intro panel comes before the result list in the design: it covers it.
    RECT listRect;
    GetWindowRect(hwnd(w->List1), &listRect);
    POINT mid{(listRect.left + listRect.right) / 2, (listRect.top + listRect.bottom) / 2};
    ScreenToClient(window->hwnd(), &mid);
    EXPECT_EQ(ChildWindowFromPointEx(window->hwnd(), mid, CWP_SKIPINVISIBLE), hwnd(w->PPPMSG));
    hideIntro();
    EXPECT_FALSE(IsWindowVisible(hwnd(w->PPPMSG)));
    EXPECT_EQ(ChildWindowFromPointEx(window->hwnd(), mid, CWP_SKIPINVISIBLE), hwnd(w->List1));
}

// The main window over the views' small register, started up but not yet shown.
class MainWindowBeforeShowing : public testing::ViewedMainWindowTest<WinServices> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadModel());
        window = std::make_unique<NativeWindow>(*w, services);
    }

    int madeWindows() const {
        int n = 0;
        EnumChildWindows(
            window->hwnd(),
            [](HWND, LPARAM count) {
                ++*reinterpret_cast<int*>(count);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
        return n;
    }

    std::unique_ptr<NativeWindow> window;
};

TEST_F(MainWindowBeforeShowing, WhatTheIntroCoversIsMadeAfterTheFirstPaintWhereTheDesignStacksIt) {
    window->show();
    const int shown = madeWindows();
    EXPECT_GT(shown, 0);
    for (int i = 0; i < 200 && madeWindows() == shown; ++i) {
        Sleep(10);
        pump();
    }
    EXPECT_GT(madeWindows(), shown) << "the controls under the intro were made with the rest";

    // Every control has its window, and siblings stack in the design's order: an earlier
    // one above a later one, whenever each was made.
    std::map<HWND, std::vector<HWND>> designed;
    for (ui::Control* c : w->controls()) {
        const HWND h = window->hwndFor(c);
        ASSERT_NE(h, nullptr) << c->fullName();
        designed[GetParent(h)].push_back(h);
    }
    for (const auto& [parent, children] : designed) {
        std::vector<HWND> stacked;
        for (HWND h = GetWindow(children.front(), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
            if (std::find(children.begin(), children.end(), h) != children.end())
                stacked.push_back(h);
        EXPECT_EQ(stacked, children);
    }
    RECT list;
    GetWindowRect(window->hwndFor(w->List1), &list);
    POINT mid{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
    ScreenToClient(window->hwnd(), &mid);
    EXPECT_EQ(ChildWindowFromPointEx(window->hwnd(), mid, CWP_SKIPINVISIBLE),
              window->hwndFor(w->PPPMSG));
}

TEST_F(MainWindowBeforeShowing, UncoveringWhatIsNotMadeYetMakesItAtOnce) {
    window->show();
    const int shown = madeWindows();
    // The intro goes before the message loop has run: no paint, no timer.
    w->Command7->userClick();
    ASSERT_FALSE(w->PPPMSG->visible());
    window->flush();
    EXPECT_GT(madeWindows(), shown);
    EXPECT_TRUE(IsWindowVisible(window->hwndFor(w->List1)));
    EXPECT_FALSE(IsWindowVisible(window->hwndFor(w->PPPMSG)));
}

TEST_F(MainWindowBeforeShowing, TheFocusSentUnderTheIntroFindsItsWindow) {
    window->show();
    w->setFocus(w->List1);
    ASSERT_EQ(w->focus(), w->List1);
    window->flush();
    EXPECT_EQ(GetFocus(), window->hwndFor(w->List1));
}

TEST_F(MainWindowNative, TypingReachesTheModelOneChangePerCharacterAndTheListFollows) {
    hideIntro();
    HWND text1 = hwnd(w->Text1);
    HWND list = hwnd(w->List1);
    EXPECT_EQ(GetFocus(), text1);
    int& changes = countChanges(w->Text1);
    type(text1, L"am");
    EXPECT_EQ(w->Text1->text(), "am");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(text(text1), L"am");
    ASSERT_EQ(w->List1->count(), 2);
    EXPECT_EQ(listCount(list), 2);
    EXPECT_EQ(text(hwnd(w->LLLStatus)), wide(w->LLLStatus->caption()));
    // The rows are painted in the result colour from the table's names.
    EXPECT_GT(countColour(rendering(list), w->List1->foreColor()), 20);

    // Backspace is one change; a paste over the whole text too, up to its first line break.
    type(text1, L"\b");
    EXPECT_EQ(w->Text1->text(), "a");
    EXPECT_EQ(changes, 3);
    services.setClipboardText("pan\r\nsecond line");
    SendMessageW(text1, EM_SETSEL, 0, -1);
    type(text1, L"\x16");  // Ctrl+V
    EXPECT_EQ(w->Text1->text(), "pan");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(text(text1), L"pan");
    EXPECT_EQ(listCount(list), 1);
    // The caret the user moves reaches the model; an edit goes in there.
    key(VK_HOME);
    EXPECT_EQ(w->Text1->caret(), 0);
    type(text1, L"x");
    EXPECT_EQ(w->Text1->text(), "xpan");

    // A search that finds nothing lists the notice's two lines, in red.
    SendMessageW(text1, EM_SETSEL, 0, -1);
    type(text1, L"zq");
    ASSERT_EQ(listCount(list), 2);
    EXPECT_EQ(w->List1->text(1), ui::FormVadem717::kNoticeArabic);
    EXPECT_EQ(w->List1->foreColor(), (ui::Rgb{255, 0, 0}));
    EXPECT_GT(countColour(rendering(list), ui::Rgb{255, 0, 0}), 20);
}

TEST_F(MainWindowNative, ArabicCharactersFromTheSystemsLayoutReachTheModelAndTheSearch) {
    hideIntro();
    HWND text1 = hwnd(w->Text1);
    type(text1, L"\u0628\u0646");  // what the Arabic layout types for "f" and "k"
    EXPECT_EQ(w->Text1->text(), "بن");
    EXPECT_EQ(text(text1), L"\u0628\u0646");
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->row(0), 5);
    EXPECT_EQ(listCount(hwnd(w->List1)), 1);
}

TEST_F(MainWindowNative, TheProgramAsksForTheLayoutsAtTheRightMoments) {
    // The main window's start-up asks for English once; the system was asked for the
    // designed identifier, whatever Wine answers.
    ASSERT_EQ(services.layoutRequests.size(), 1u);
    EXPECT_EQ(services.layoutRequests[0].first, "00000409");
    EXPECT_EQ(services.layoutRequests[0].second, "00000409");
    EXPECT_EQ(services.activeKeyboardLayout(), "00000409");
    // An identifier the design does not use is never sent to the system.
    services.activateKeyboardLayout("00000407");
    EXPECT_EQ(services.layoutRequests.size(), 1u);
    // The user's own switch (the system's) is followed, not made a second time.
    hideIntro();
    key(VK_SHIFT, {VK_MENU, VK_LMENU});
    EXPECT_EQ(services.layoutRequests.size(), 1u);
    SendMessageW(window->hwnd(), WM_INPUTLANGCHANGE, ARABIC_CHARSET, 0x04010401);
    EXPECT_EQ(services.activeKeyboardLayout(), "00000401");
    SendMessageW(window->hwnd(), WM_INPUTLANGCHANGE, ANSI_CHARSET, 0x04090409);
    EXPECT_EQ(services.activeKeyboardLayout(), "00000409");
    EXPECT_EQ(services.layoutRequests.size(), 1u);
}

TEST_F(MainWindowNative, ClickingAnEntryShowsItsOwnRowAndKeysMoveTheSelection) {
    hideIntro();
    type(hwnd(w->Text1), L"amox");
    HWND list = hwnd(w->List1);
    ASSERT_EQ(listCount(list), 2);
    RECT second;
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    click(list, {(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    EXPECT_EQ(w->List1->selected(), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(hwnd(w->LLLPrice)), L"14.00");
    EXPECT_EQ(text(hwnd(w->LLLCo)), L"ADWIA");
    EXPECT_EQ(text(hwnd(w->LLLGen)), L"Amoxicillin");

    EXPECT_EQ(GetFocus(), list);
    key(VK_UP);
    EXPECT_EQ(w->List1->selected(), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(text(hwnd(w->LLLPrice)), L"12.50");
    EXPECT_EQ(text(hwnd(w->LLLCo)), L"AMOUN");
}

// The text of the tool tip a window's tips hold for `control`.
std::wstring toolTip(HWND window, HWND control) {
    std::vector<HWND> tips;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM found) {
            wchar_t cls[64]{};
            GetClassNameW(h, cls, 64);
            if (_wcsicmp(cls, TOOLTIPS_CLASSW) == 0)
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    for (HWND t : tips) {
        if (GetParent(t) != window && GetWindow(t, GW_OWNER) != window) continue;
        wchar_t text[1024]{};
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text;
        SendMessageW(t, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
        return text;
    }
    return {};
}

TEST_F(MainWindowNative, ToolTipsShowTheDesignsAndAnEntrysProduct) {
    EXPECT_EQ(toolTip(window->hwnd(), hwnd(w->ComboForms)), wide(w->ComboForms->toolTip()));
    hideIntro();
    type(hwnd(w->Text1), L"amox");
    HWND list = hwnd(w->List1);
    RECT second;
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(second.left + 5, second.top + 2));
    const std::wstring tip = toolTip(window->hwnd(), list);
    EXPECT_NE(tip.find(L"14.00"), std::wstring::npos) << utf8(tip);
    EXPECT_NE(tip.find(L"ADWIA"), std::wstring::npos) << utf8(tip);

    // Ctrl+C on a selected entry copies its product; the letter moves nothing.
    click(list, {second.left + 5, second.top + 2});
    key('C', {VK_CONTROL});
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const Locked<const wchar_t> locked(data);
    const std::wstring copied = locked.get() ? locked.get() : L"";
    CloseClipboard();
    EXPECT_EQ(copied, L"Amoxil 500 mg cap\tAmoxicillin\t14.00\t\tADWIA\t");
    EXPECT_EQ(w->List1->selected(), 1);
}

TEST_F(MainWindowNative, ThirteenThousandEntriesFillTheListInOneStep) {
    std::vector<int> rows;
    for (int r = 1; r <= 13000; ++r)
        rows.push_back(r % 5 + 1);
    w->List1->setRows(rows);
    // Shown at the handler's yield, before it returns, as the long scans do.
    EXPECT_EQ(listCount(hwnd(w->List1)), 0);
    services.yield();
    EXPECT_EQ(listCount(hwnd(w->List1)), 13000);
    w->List1->clear();
    services.redrawNow(w->name());
    EXPECT_EQ(listCount(hwnd(w->List1)), 0);
}

// Keys reach the model through whichever window has the real focus; the real focus
// follows the model's.
TEST_F(MainWindowNative, TheKeyboardAloneGoesFromTheIntroIntoTheListAndBack) {
    ASSERT_EQ(GetFocus(), hwnd(w->Command7));
    key(VK_SPACE);
    EXPECT_FALSE(w->PPPMSG->visible());
    EXPECT_EQ(GetFocus(), hwnd(w->Text1));
    type(GetFocus(), L"am");
    key(VK_TAB);
    EXPECT_EQ(w->focus(), w->Text2);
    EXPECT_EQ(GetFocus(), hwnd(w->Text2));
    EXPECT_EQ(w->Text2->text(), "");  // the Tab typed nothing
    key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), hwnd(w->Text1));
    EXPECT_EQ(w->Text1->text(), "am");
    key(VK_DOWN);
    EXPECT_EQ(GetFocus(), hwnd(w->List1));
    EXPECT_EQ(w->List1->selected(), 0);
    key(VK_UP);
    EXPECT_EQ(GetFocus(), hwnd(w->Text1));
}

// The window that shows the blinking caret.
HWND caretWindow() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return info.hwndCaret;
}

// A click into a box whose GotFocus sends the focus on: the real focus, the caret and the
// typed text all end where the model's focus went, not in the box clicked.
TEST_F(MainWindowNative, AClickedBoxThatSendsTheFocusOnLeavesFocusAndCaretWhereItWent) {
    hideIntro();
    struct Case {
        ui::TextBox* clicked;
        ui::TextBox* receiver;
    };
    for (const Case& c :
         {Case{w->TextPriceTrade, w->Text3}, Case{w->Text5, w->Text4},
          Case{w->TextTradeEX3, w->TextTradeEX1}, Case{w->TextGenEX2, w->TextGenEX1}}) {
        SCOPED_TRACE(c.clicked->fullName());
        click(hwnd(w->Text1), {3, 3});
        ASSERT_EQ(w->focus(), w->Text1);
        RECT r;
        GetClientRect(hwnd(c.clicked), &r);
        click(hwnd(c.clicked), {r.right / 2, r.bottom / 2});
        EXPECT_EQ(w->focus(), c.receiver);
        EXPECT_EQ(GetFocus(), hwnd(c.receiver));
        EXPECT_EQ(caretWindow(), hwnd(c.receiver));
        type(GetFocus(), L"bip");
        EXPECT_EQ(c.receiver->text(), "bip");
        EXPECT_EQ(text(hwnd(c.receiver)), L"bip");
        EXPECT_EQ(c.clicked->text(), "");
        EXPECT_EQ(text(hwnd(c.clicked)), L"");
        // Typing again goes on where the caret is.
        type(GetFocus(), L"x");
        EXPECT_EQ(c.receiver->text(), "bipx");
        c.receiver->setText("");
        pump();
    }
}

TEST_F(MainWindowNative, CombosPickAndLabelsTakeTheMouse) {
    hideIntro();
    HWND forms = hwnd(w->ComboForms);
    ASSERT_EQ(SendMessageW(forms, CB_GETCOUNT, 0, 0), w->ComboForms->count());
    EXPECT_EQ(text(forms), L"All Forms");
    SetFocus(forms);
    pump();
    key(VK_DOWN);
    EXPECT_EQ(w->ComboForms->text(), "amp");
    EXPECT_EQ(text(forms), L"amp");

    // Typing into an editable combo box changes its text and runs no Click.
    int clicks = 0;
    w->Combo2->onClick = [&clicks] { ++clicks; };
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(hwnd(w->Combo2), &info));
    SetFocus(info.hwndItem);
    pump();
    type(info.hwndItem, L"2.00\r");
    EXPECT_EQ(w->Combo2->text(), "2.00");
    EXPECT_EQ(text(info.hwndItem), L"2.00");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(w->Combo2->selected(), -1);

    HWND label2 = hwnd(w->Label2);
    SendMessageW(label2, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_EQ(w->Label2->foreColor(), (ui::Rgb{0, 255, 0}));
    // The label draws its caption in the new colour.
    EXPECT_GT(countColour(rendering(label2), ui::Rgb{0, 255, 0}), 10);
    SendMessageW(label2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    EXPECT_EQ(w->Label2->fontSize(), 12);
    SendMessageW(label2, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_EQ(w->Label2->fontSize(), 16);
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label2, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, fontHeight(16, window->dpi()));
}

// The keyboard goes on where the mouse would: the open span list takes Enter and Esc, F3
// lands on the alternatives' first button, Enter on a result line shows its product.
TEST_F(MainWindowNative, KeyPathsGoOnInTheOpenListThePanelAndTheResults) {
    hideIntro();
    int clicks = 0;
    auto handler = w->Combo2->onClick;
    w->Combo2->onClick = [&clicks, handler] {
        ++clicks;
        if (handler) handler();
    };
    HWND combo = hwnd(w->Combo2);
    HWND edit = editOf(combo);
    click(edit, {3, 3});
    ASSERT_EQ(GetFocus(), edit);
    clicks = 0;
    key(VK_F4);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(clicks, 0) << "moving through the open list is no choice yet";
    key(VK_RETURN);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w->Combo2->selected(), 1);
    EXPECT_EQ(w->Combo2->text(), "0.25");
    // Esc closes the open list without a choice, and closes nothing else.
    type(hwnd(w->Text1), L"am");
    click(hwnd(w->List1), {5, 5});
    key(VK_F3);
    ASSERT_TRUE(w->PPPPadil->visible());
    EXPECT_EQ(GetFocus(), hwnd(w->CMDBadil[0]));
    SetFocus(edit);
    pump();
    key(VK_F4);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    key(VK_DOWN);
    key(VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w->Combo2->text(), "0.25");
    EXPECT_TRUE(w->PPPPadil->visible());
    key(VK_ESCAPE);
    EXPECT_FALSE(w->PPPPadil->visible());

    // Enter on the line the list's focus is on shows that product.
    w->List1->select(-1);
    SetFocus(hwnd(w->List1));
    pump();
    ASSERT_EQ(w->focus(), w->List1);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(text(hwnd(w->LLLPrice)),
              wide(table.cell(Column::PX, w->List1->row(w->List1->selected()))));
}

// The columns of a label's client area where its caption left ink (not its back colour).
std::pair<int, int> inkColumns(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    const std::vector<COLORREF> pixels = rendering(hwnd);
    const COLORREF back = pixels.empty() ? 0 : pixels.front();
    int first = r.right, last = -1;
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) {
            if (pixels[static_cast<std::size_t>(y * r.right + x)] == back) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return {first, last};
}

TEST_F(MainWindowNative, ArabicCaptionsStartAtTheRightLatinOnesAtTheLeft) {
    hideIntro();
    ui::Label* label = nullptr;
    for (ui::Control* c : w->controls()) {
        if (c->kind() == ui::ControlKind::Label && c->look().align == ui::Align::Left &&
            !c->look().autoSize && !c->look().border && c->shown() && c->width() > 1200) {
            label = static_cast<ui::Label*>(c);
            break;
        }
    }
    ASSERT_NE(label, nullptr);
    HWND h = hwnd(label);
    RECT r;
    GetClientRect(h, &r);
    label->setCaption("سعر");
    services.redrawNow(w->name());
    auto [first, last] = inkColumns(h);
    EXPECT_GT(first, r.right / 2) << label->fullName();
    EXPECT_GE(last, r.right * 3 / 4);
    label->setCaption("Price");
    services.redrawNow(w->name());
    std::tie(first, last) = inkColumns(h);
    EXPECT_LE(first, 8);
    EXPECT_LT(last, r.right / 2);
}

// Whether every character of the edit's text lies inside its formatting rectangle, as
// drawn with the edit's own font after the user typed it (the caret at its end).
::testing::AssertionResult showsWhole(HWND edit) {
    const std::wstring t = text(edit);
    RECT format;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    SIZE whole{};
    {
        const WindowDC dc(edit);
        const Selected withFont(dc.get(),
                                reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc.get(), t.c_str(), static_cast<int>(t.size()), &whole);
    }
    const auto first = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, 0, 0));
    const int firstX = static_cast<short>(LOWORD(first));
    if (whole.cx > format.right - format.left || firstX < format.left ||
        firstX + whole.cx > format.right)
        return ::testing::AssertionFailure()
               << utf8(t) << " needs " << whole.cx << " px from " << firstX << ", shown in "
               << format.left << ".." << format.right;
    return ::testing::AssertionSuccess();
}

// The main window drawn at a given density, over an empty register.
struct MainAt {
    explicit MainAt(int dpi) : form(services, table) {
        EXPECT_TRUE(form.Load([] { return Result<void>(); }));
        window = std::make_unique<NativeWindow>(form, services, dpi);
        showStarted(*window);
        click(window->hwndFor(form.Command7), {5, 5});
    }
    WinServices services;
    DrugTable table;
    ui::FormVadem717 form;
    std::unique_ptr<NativeWindow> window;
};

// What a pharmacist types shows whole in each box, at the usual and a high density.
TEST(BoxesNative, TypedTextsShowWholeAt96And144Dpi) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        MainAt m(dpi);
        struct Case {
            ui::Control* box;
            const wchar_t* typed;
        };
        for (const Case& c : {Case{m.form.Text8, L"48.25"}, Case{m.form.Text3, L"148.25"},
                              Case{m.form.Text7, L"48.25"}, Case{m.form.TextID, L"24958"},
                              Case{m.form.Combo2, L"2.00"}, Case{m.form.Combo2, L"15.0"},
                              Case{m.form.Text9, L"amoxi"}, Case{m.form.TextCoSearch, L"pharco"}}) {
            SCOPED_TRACE(c.box->fullName());
            HWND edit = editOf(m.window->hwndFor(c.box));
            RECT r;
            GetClientRect(edit, &r);
            click(edit, {r.right / 2, r.bottom / 2});
            ASSERT_EQ(GetFocus(), edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            type(edit, c.typed);
            ASSERT_EQ(text(edit), c.typed);
            EXPECT_TRUE(showsWhole(edit));
        }
    }
}

// The main window over the views' small register and products that carry the published
// register's longest prices and ids.
class RealFiguresNative : public MainWindowNative {
protected:
    std::vector<testing::Product> moreProducts() override { return figures.products; }

    // A label shows its caption whole on its line, or cut with the mark and the whole in its
    // tool tip.
    ::testing::AssertionResult wholeOrMarked(const ui::Label* model) {
        HWND label = hwnd(model);
        const std::wstring caption = wide(model->caption());
        const std::wstring shown = text(label);
        SIZE need{};
        {
            const WindowDC dc(label);
            const Selected withFont(dc.get(),
                                    reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
            GetTextExtentPoint32W(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &need);
        }
        RECT r;
        GetClientRect(label, &r);
        if (need.cx > r.right - r.left)
            return ::testing::AssertionFailure()
                   << utf8(shown) << " needs " << need.cx << " px of " << r.right - r.left;
        if (shown == caption) return ::testing::AssertionSuccess();
        std::wstring plain = caption;
        std::replace(plain.begin(), plain.end(), L'\u00A0', L' ');
        const std::wstring tip = toolTip(window->hwnd(), label);
        if (shown.empty() || shown.back() != L'\u2026' ||
            caption.compare(0, shown.size() - 1, shown, 0, shown.size() - 1) != 0 ||
            tip.find(plain) == std::wstring::npos)
            return ::testing::AssertionFailure()
                   << utf8(caption) << " shown as " << utf8(shown) << ", tool tip " << utf8(tip);
        return ::testing::AssertionSuccess();
    }

    testing::RealFigures figures = testing::RealFigures::read();
};

// What a pharmacist types into a box shows whole, the longest price and id of a real list
// too: never "1.75" for 1601.75 or "22269" for 2706222269.
TEST_F(RealFiguresNative, TheLongestFiguresOfTheRealListShowWholeInTheirBoxes) {
    if (figures.products.empty()) GTEST_SKIP() << "no published register beside the project";
    hideIntro();
    struct Case {
        ui::Control* box;
        const std::vector<std::string>& figures;
    };
    const Case cases[] = {{w->Text7, figures.prices},
                          {w->Text3, figures.prices},
                          {w->Text8, figures.prices},
                          {w->TextID, figures.ids}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->fullName());
        HWND edit = editOf(hwnd(c.box));
        for (const std::string& figure : c.figures) {
            RECT r;
            GetClientRect(edit, &r);
            click(edit, {r.right / 2, r.bottom / 2});
            ASSERT_EQ(GetFocus(), edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            type(edit, wide(figure));
            ASSERT_EQ(text(edit), wide(figure));
            EXPECT_TRUE(showsWhole(edit)) << "typed";
            // The focus elsewhere, it stays whole.
            SetFocus(hwnd(w->List1));
            pump();
            EXPECT_TRUE(showsWhole(edit)) << "left";
        }
    }
}

// The detail panel shows each price, id and pack of a real list whole on its line, and an
// old price ("was 247.40") whole where a smaller font is enough, else visibly cut.
TEST_F(RealFiguresNative, TheDetailPanelShowsTheLongestFiguresWholeOrMarkedCut) {
    if (figures.products.empty()) GTEST_SKIP() << "no published register beside the project";
    hideIntro();
    std::vector<std::string> olds = figures.prices;
    olds.push_back("247.40");
    w->oldPriceOf = [olds](int row) -> std::optional<ui::FormVadem717::OldPrice> {
        return ui::FormVadem717::OldPrice{olds[static_cast<std::size_t>(row) % olds.size()],
                                          "+1.0%"};
    };
    type(hwnd(w->Text1), L"Figure");
    HWND list = hwnd(w->List1);
    const int count = static_cast<int>(figures.products.size());
    ASSERT_EQ(w->List1->count(), count);
    RECT first;
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    click(list, {first.left + 5, first.top + 2});
    for (int i = 0; i < count; ++i) {
        if (i > 0) key(VK_DOWN);
        ASSERT_EQ(w->List1->selected(), i);
        SCOPED_TRACE(w->List1->text(i));
        for (const ui::Label* label : {w->LLLPrice, w->LLLRegID, w->LLLUnit, w->Label23})
            EXPECT_TRUE(wholeOrMarked(label)) << label->fullName();
        if (w->Label23->caption() == "was\u00A0247.40") {
            EXPECT_EQ(text(hwnd(w->Label23)), L"was\u00A0247.40");
        }
    }
}

// A text wider than its box, a figure past the smallest size too, shows its start once the
// focus has gone (its end, where the caret is, while the user types), and all of it in the
// box's tool tip; back in the box, the caret is where it was.
TEST_F(MainWindowNative, ATextTooWideForItsBoxShowsItsStartWhileTheFocusIsElsewhere) {
    hideIntro();
    struct Case {
        ui::Control* box;
        const ui::TextEditing* model;
        std::string typed;
    };
    const Case cases[] = {
        {w->Text1, w->Text1, "Amoxil 500 mg cap forte"},
        {w->Text3, w->Text3, "1234567890123456789012345678901234567890"},
        {w->Combo2, w->Combo2, "1234567890.25"},
    };
    auto selection = [](HWND edit) {
        DWORD from = 0, to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        return std::pair<int, int>(static_cast<int>(from), static_cast<int>(to));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND edit = editOf(hwnd(c.box));
        RECT r;
        GetClientRect(edit, &r);
        click(edit, {r.right / 2, r.bottom / 2});
        ASSERT_EQ(GetFocus(), edit);
        type(edit, wide(c.typed));
        ASSERT_EQ(c.box->text(), c.typed);
        const int end = static_cast<int>(c.typed.size());
        EXPECT_EQ(selection(edit), std::pair(end, end));
        SetFocus(hwnd(w->List1));
        pump();
        ASSERT_NE(GetFocus(), edit);
        EXPECT_EQ(selection(edit), std::pair(0, 0)) << "its start in view";
        EXPECT_GE(static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0))), 0);
        EXPECT_EQ(c.model->caret(), end) << "the model's caret stays";
        const std::wstring tip = toolTip(window->hwnd(), hwnd(c.box));
        EXPECT_NE(tip.find(wide(c.typed)), std::wstring::npos) << utf8(tip);
        SetFocus(edit);
        pump();
        EXPECT_EQ(selection(edit), std::pair(end, end));
        type(edit, L"9");
        EXPECT_EQ(c.box->text(), c.typed + "9");
    }
}

// A window moved to a monitor of another scale: where the system puts it, each control
// placed and its font made from the design at the new density, and what is typed still
// shows whole.
TEST(DpiNative, AWindowMovedFrom96To144DpiIsLaidOutAgainFromTheDesign) {
    MainAt m(96);
    HWND top = m.window->hwnd();
    auto place = [](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        return PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    auto fontHeightOf = [](HWND h) {
        LOGFONTW lf{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        return lf.lfHeight;
    };
    HWND list = m.window->hwndFor(m.form.List1);
    HWND box = m.window->hwndFor(m.form.Text1);
    const PixelRect listBefore = place(list);
    const LONG fontBefore = fontHeightOf(box);

    RECT suggested;
    GetWindowRect(top, &suggested);
    suggested = {suggested.left + 40, suggested.top + 30,
                 suggested.left + 40 + (suggested.right - suggested.left) * 3 / 2,
                 suggested.top + 30 + (suggested.bottom - suggested.top) * 3 / 2};
    SendMessageW(top, kDpiChangedMessage, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    pump();

    EXPECT_EQ(m.window->dpi(), 144);
    RECT now;
    GetWindowRect(top, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested))
        << now.left << "," << now.top << " " << now.right << "," << now.bottom;
    const double scale = m.window->scale();
    for (ui::Control* c : m.form.controls()) {
        if (c->kind() == ui::ControlKind::ComboBox || c->look().autoSize) continue;
        EXPECT_EQ(place(m.window->hwndFor(c)), twipsToPixels(c->rect(), 144, scale))
            << c->fullName();
    }
    const PixelRect listAfter = place(list);
    EXPECT_NEAR(listAfter.width, listBefore.width * 1.5, 1.5);
    EXPECT_NEAR(listAfter.height, listBefore.height * 1.5, 1.5);
    EXPECT_NEAR(fontHeightOf(box), fontBefore * 1.5, 1.0);
    EXPECT_EQ(fontHeightOf(box),
              fontHeight(m.form.Text1->look().size > 0 ? m.form.Text1->look().size
                                                       : m.form.frame().look.size,
                         144, scale));

    HWND edit = editOf(m.window->hwndFor(m.form.Text8));
    RECT r;
    GetClientRect(edit, &r);
    click(edit, {r.right / 2, r.bottom / 2});
    type(edit, L"48.25");
    EXPECT_TRUE(showsWhole(edit));
}

// The GDI and USER handles this program takes and gives back, counted at its import table:
// the view is linked into the program, so each of its calls to the system passes there.
// The system's own count (GetGuiResources) is missing under Wine; this one is not, and it
// sees only what the view and these tests do, not the controls' own drawing.
namespace handles {

long live = 0;

// Replaces every import of `function` from `dll` by `replacement`; the original, or null
// where the program does not import it.
void* hook(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    void* original = nullptr;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         d->Name; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                           &protection);
            original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
        }
    }
    return original;
}

// One counted function: `Made` handles count one up when they come, `Given` back one down
// when the call succeeds.
#define VADEM_COUNTED(Dll, Name, Ret, Params, Args, Step)                                \
    Ret(WINAPI* Name##Original) Params = nullptr;                                        \
    Ret WINAPI Name##Counted Params {                                                    \
        const Ret result = Name##Original Args;                                          \
        if (result) live += Step;                                                        \
        return result;                                                                   \
    }                                                                                    \
    bool Name##Hooked = (Name##Original = reinterpret_cast<decltype(Name##Original)>(    \
                             hook(Dll, #Name, reinterpret_cast<void*>(&Name##Counted))), \
                         Name##Original != nullptr);

VADEM_COUNTED("gdi32.dll", CreateSolidBrush, HBRUSH, (COLORREF c), (c), 1)
VADEM_COUNTED("gdi32.dll", CreateFontIndirectW, HFONT, (const LOGFONTW* f), (f), 1)
VADEM_COUNTED("gdi32.dll", CreateCompatibleDC, HDC, (HDC dc), (dc), 1)
VADEM_COUNTED("gdi32.dll", CreateCompatibleBitmap, HBITMAP, (HDC dc, int w, int h), (dc, w, h), 1)
VADEM_COUNTED("gdi32.dll", DeleteObject, BOOL, (HGDIOBJ o), (o), -1)
VADEM_COUNTED("gdi32.dll", DeleteDC, BOOL, (HDC dc), (dc), -1)
VADEM_COUNTED("user32.dll", GetDC, HDC, (HWND w), (w), 1)
VADEM_COUNTED("user32.dll", ReleaseDC, int, (HWND w, HDC dc), (w, dc), -1)
VADEM_COUNTED("user32.dll", BeginPaint, HDC, (HWND w, PAINTSTRUCT* ps), (w, ps), 1)
VADEM_COUNTED("user32.dll", EndPaint, BOOL, (HWND w, const PAINTSTRUCT* ps), (w, ps), -1)
VADEM_COUNTED("user32.dll", CreatePopupMenu, HMENU, (), (), 1)
VADEM_COUNTED("user32.dll", DestroyMenu, BOOL, (HMENU m), (m), -1)
VADEM_COUNTED("user32.dll", LoadImageW, HANDLE,
              (HINSTANCE i, LPCWSTR n, UINT t, int w, int h, UINT f), (i, n, t, w, h, f), 1)
VADEM_COUNTED("user32.dll", DestroyIcon, BOOL, (HICON i), (i), -1)
#undef VADEM_COUNTED

}  // namespace handles

// Painting and typing leave no GDI or USER handle behind: fonts are made once per kind,
// brushes once per colour, and every device context, selection and menu a paint or a
// measure takes is given back.
TEST_F(MainWindowNative, RepaintsAndTypingLeaveNoHandlesBehind) {
    ASSERT_TRUE(handles::GetDCHooked && handles::ReleaseDCHooked && handles::DeleteObjectHooked &&
                handles::CreateFontIndirectWHooked && handles::BeginPaintHooked)
        << "the view's calls are not all counted";
    hideIntro();
    HWND box = hwnd(w->Text1);
    auto round = [&] {
        for (const wchar_t* typed : {L"amox", L"بنا", L"zzz"}) {
            type(box, typed);
            RedrawWindow(window->hwnd(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            pump();
            SendMessageW(box, EM_SETSEL, 0, -1);
            key(VK_BACK);
        }
    };
    round();  // the fonts of these texts are made the first time
    const long before = handles::live;
    const DWORD systemBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 8; ++i)
        round();
    EXPECT_EQ(handles::live, before);
    // Where the system counts them too (Windows), its count agrees.
    if (systemBefore > 0) {
        EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), systemBefore);
    }
}

// The campaign's topics, sized to their captions in faces wider than the designed one:
// none covers a neighbour or passes its panel's edge (the window above would cut the
// other's caption there), and each keeps its words in its own box.
TEST(CaptionsNative, TopicsSizedToTheirCaptionsKeepClearOfEachOtherAt96And144Dpi) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        WinServices services;
        ui::FormScriptAsks campaign(services);
        campaign.Load();
        NativeWindow window(campaign, services, dpi);
        showStarted(window);
        RECT panel;
        GetClientRect(window.hwndFor(campaign.PPPOld), &panel);
        std::vector<std::pair<RECT, std::string>> placed;
        for (ui::Label* topic : campaign.MainLLL) {
            HWND h = window.hwndFor(topic);
            RECT r;
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_LE(r.right, panel.right) << topic->fullName();
            for (const auto& [other, name] : placed) {
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &r, &other))
                    << topic->fullName() << " covers " << name;
            }
            placed.emplace_back(r, topic->fullName());
            // Every word on one line, in the label's own font and width.
            const WindowDC dc(h);
            const Selected withFont(dc.get(),
                                    reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
            const std::wstring caption = wide(topic->caption());
            RECT need{0, 0, r.right - r.left, 0};
            DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &need,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_RTLREADING);
            TEXTMETRICW tm{};
            GetTextMetricsW(dc.get(), &tm);
            EXPECT_LE(need.bottom, tm.tmHeight) << topic->fullName();
        }
    }
}

// The fitted font of every Arabic caption of the main window keeps the caption's words in
// its box: at 96 and 144 dpi, at full size and shrunk to a 1366x768 screen (at 144 dpi the
// window is drawn at 0.87 there, and "بحث بالاسم العلمي" lost its last word).
TEST(CaptionsNative, ArabicCaptionsFitTheirBoxesAtEveryDensityAndScale) {
    WinServices services;
    DrugTable table;
    ui::FormVadem717 form(services, table);
    const WindowDC screen;
    const HDC dc = screen.get();
    for (int dpi : {96, 144}) {
        for (double scale : {1.0, 0.87}) {
            SCOPED_TRACE(::testing::Message() << dpi << " dpi at " << scale);
            for (ui::Control* c : form.controls()) {
                const std::wstring caption = wide(c->text());
                if (c->kind() != ui::ControlKind::Label || c->look().autoSize ||
                    !hasArabic(caption) || c->left() < 0)
                    continue;
                const PixelRect box = twipsToPixels(c->rect(), dpi, scale);
                HFONT f = fittedFont({.look = c->look(),
                                      .windowLook = form.frame().look,
                                      .dpi = dpi,
                                      .scale = scale},
                                     caption, box.width, box.height);
                const Selected withFont(dc, f);
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                RECT need{0, 0, box.width, 0};
                DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &need,
                          DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_RTLREADING);
                const long lines = std::max(1L, box.height / tm.tmHeight);
                EXPECT_LE(need.bottom, lines * tm.tmHeight)
                    << c->fullName() << " " << need.right << " x " << need.bottom << " in "
                    << box.width << " x " << box.height;
            }
        }
    }
}

// A long search text is cut in the status line, never the count, and the line is drawn
// on one line.
TEST_F(MainWindowNative, TheStatusLineKeepsTheCountOnItsOneLine) {
    hideIntro();
    type(hwnd(w->Text1), L"amoxicillin clavulanic acid 1 gm film coated tablets oral suspension");
    const std::wstring status = text(hwnd(w->LLLStatus));
    EXPECT_NE(status.find(L"...)"), std::wstring::npos) << utf8(status);
    EXPECT_EQ(status.substr(status.size() - 3), L"  0");
    HWND label = hwnd(w->LLLStatus);
    RECT r;
    GetClientRect(label, &r);
    const WindowDC dc(label);
    const Selected withFont(dc.get(),
                            reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT strip;
    GetClientRect(GetParent(label), &strip);
    RECT need{0, 0, strip.right, 0};
    DrawTextW(dc.get(), status.c_str(), static_cast<int>(status.size()), &need,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    EXPECT_LE(need.bottom, tm.tmHeight) << need.right << " px across " << strip.right;
}

// A second start in the same session finds the first and brings its window back to the
// front, also from the taskbar; the name is free again once the first has ended.
TEST_F(MainWindowNative, ASecondStartBringsTheRunningWindowToTheFront) {
    {
        SingleInstance running;
        ASSERT_TRUE(running.first());
        SingleInstance::markMain(window->hwnd());
        ShowWindow(window->hwnd(), SW_MINIMIZE);
        pump();
        ASSERT_TRUE(IsIconic(window->hwnd()));
        SingleInstance second;
        EXPECT_FALSE(second.first());
        EXPECT_TRUE(SingleInstance::raiseRunning());
        // The window manager restores it in its own time.
        for (int i = 0;
             i < 100 && (IsIconic(window->hwnd()) || GetForegroundWindow() != window->hwnd());
             ++i) {
            pump();
            Sleep(20);
        }
        EXPECT_FALSE(IsIconic(window->hwnd()));
        EXPECT_EQ(GetForegroundWindow(), window->hwnd());
    }
    SingleInstance later;
    EXPECT_TRUE(later.first());
}

// The shared table of what keys do in a box, through the real EDIT window.
TEST_F(MainWindowNative, TheSharedKeyRulesEditTheBoxAsInEveryView) {
    hideIntro();
    HWND edit = editOf(hwnd(w->Text1));
    SetFocus(edit);
    pump();
    for (const vadem::testing::EditCase& c : vadem::testing::editCases()) {
        w->Text1->userReplace(c.text);
        w->Text1->userSetCaret(c.caret);
        services.flushWindows();
        pump();
        switch (c.key) {
            case vadem::testing::EditKey::CtrlBackspace:
                // The character Windows makes of it (Wine's translation makes a backspace).
                keyMaking(VK_BACK, 0x7F, {VK_CONTROL});
                break;
            case vadem::testing::EditKey::CtrlDelete:
                key(VK_DELETE, {VK_CONTROL});
                break;
            case vadem::testing::EditKey::Enter:
                key(VK_RETURN);
                break;
            case vadem::testing::EditKey::PlainLetterA:
                key('A');
                break;
        }
        EXPECT_EQ(w->Text1->text(), c.after) << c.what;
        EXPECT_EQ(w->Text1->caret(), c.caretAfter) << c.what;
        EXPECT_EQ(text(edit), wide(c.after)) << c.what;
    }
}

TEST(WinServicesTest, AMessageBoxReadsTheWayItsFirstLetterDoes) {
    WinServices services;
    for (const vadem::testing::DirectionCase& c : vadem::testing::directionCases()) {
        const UINT flags = services.messageBoxFlags(c.text);
        EXPECT_EQ((flags & MB_RTLREADING) != 0, c.rightToLeft) << c.text;
        EXPECT_EQ((flags & MB_RIGHT) != 0, c.rightToLeft) << c.text;
    }
}

TEST(WinServicesTest, MessageBoxIsOwnedTopMostAndRightToLeftForArabic) {
    WinServices services;
    // A real box, found and answered as a user would.
    std::atomic<bool> found{false};
    std::wstring title, body;
    LONG_PTR ex = 0;
    std::thread user([&] {
        for (int i = 0; i < 400 && !found; ++i) {
            HWND box = FindWindowW(L"#32770", L"Vadem");
            if (box && IsWindowVisible(box)) {
                wchar_t t[512]{};
                GetDlgItemTextW(box, 0xFFFF, t, 512);
                body = t;
                title = L"Vadem";
                ex = GetWindowLongPtrW(box, GWL_EXSTYLE);
                found = true;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    });
    services.messageBox("اختر شكلا صيدليا\nChoose a form");
    user.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(body, L"اختر شكلا صيدليا\r\nChoose a form");
    EXPECT_TRUE(ex & WS_EX_TOPMOST);

    // Owned by the window whose action shows it; right to left for Arabic text.
    DrugTable table;
    ui::FormVadem717 form(services, table);
    ASSERT_TRUE(form.Load([] { return Result<void>(); }));
    NativeWindow window(form, services);
    showStarted(window);
    HWND owner = nullptr;
    UINT flags = 0;
    std::string shown;
    services.onMessageBox = [&](const std::string& t, HWND o, UINT f) {
        shown = t;
        owner = o;
        flags = f;
    };
    // The alternatives button before any product is chosen explains itself, in Arabic.
    click(window.hwndFor(form.Command7), {3, 3});
    click(window.hwndFor(form.Command4), {3, 3});
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(owner, window.hwnd());
    EXPECT_TRUE(flags & MB_TOPMOST);
    EXPECT_TRUE(hasArabic(wide(shown)));
    EXPECT_TRUE(flags & MB_RTLREADING);
    EXPECT_TRUE(flags & MB_RIGHT);
    EXPECT_FALSE(flags & MB_ICONMASK);
}

TEST(WinServicesTest, ClipboardHoldsUnicodeText) {
    WinServices services;
    services.setClipboardText("نسخ\r\nالنص");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    {
        const Locked<const wchar_t> locked(data);
        ASSERT_NE(locked.get(), nullptr);
        EXPECT_EQ(std::wstring(locked.get()), L"نسخ\r\nالنص");
    }
    CloseClipboard();
    services.clearClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    CloseClipboard();
}

TEST(CampaignWindowNative, OpensTopMostAtItsPlaceInArabicAndGoesWhenClosed) {
    WinServices services;
    ui::Program program(services);
    NativeProgram windows(program, services);
    windows.mainWindow().show();
    pump();
    // As the main window's start-up does.
    services.activateKeyboardLayout("00000409");
    click(windows.mainWindow().hwndFor(program.mainWindow().Command6), {3, 3});
    NativeWindow* campaign = windows.campaignWindow();
    ASSERT_NE(campaign, nullptr);
    ui::FormScriptAsks& form = *program.campaignWindow();
    EXPECT_TRUE(IsWindowVisible(campaign->hwnd()));
    // Its Load asked for top-most before the window existed: the window got it, at the
    // designed place of its client area.
    EXPECT_TRUE(services.isTopMost(form.name()));
    POINT origin{0, 0};
    ClientToScreen(campaign->hwnd(), &origin);
    EXPECT_EQ(origin.x, twipsToPixels(form.frame().screenLeft, campaign->dpi()));
    EXPECT_EQ(origin.y, twipsToPixels(form.frame().screenTop, campaign->dpi()));
    // It asks for the Arabic layout as it opens.
    ASSERT_FALSE(services.layoutRequests.empty());
    EXPECT_EQ(services.layoutRequests.back().first, "00000401");

    // The locked text: read-only, scrollable, right to left, paragraphs with CR LF only.
    HWND area = campaign->hwndFor(form.Text1);
    EXPECT_TRUE(GetWindowLongPtrW(area, GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongPtrW(area, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLongPtrW(area, GWL_EXSTYLE) & WS_EX_RTLREADING);
    const std::wstring shown = text(area);
    EXPECT_EQ(shown.find(L"\r\r"), std::wstring::npos);
    EXPECT_GT(shown.size(), 20u);

    // A topic clicked shows the questions panel; Esc answers its cancel button.
    click(campaign->hwndFor(form.MainLLL[0]), {3, 3});
    EXPECT_TRUE(form.PPPShopohat->visible());
    EXPECT_TRUE(IsWindowVisible(campaign->hwndFor(form.PPPShopohat)));
    key(VK_ESCAPE);
    EXPECT_FALSE(form.PPPShopohat->visible());
    EXPECT_FALSE(IsWindowVisible(campaign->hwndFor(form.PPPShopohat)));
    // On the menu, Down marks the topics in reading order and Enter opens the one marked.
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(form.LLLHead->caption(), form.MainLLL[1]->caption());

    // Esc on the menu closes it as its close box does: its model goes; the next opening
    // makes both anew.
    key(VK_ESCAPE);
    EXPECT_EQ(program.campaignWindow(), nullptr);
    EXPECT_EQ(windows.campaignWindow(), nullptr);
    EXPECT_FALSE(services.isTopMost("FormScriptAsks"));
    // The layout in force when it opened comes back.
    EXPECT_EQ(services.layoutRequests.back().first, "00000409");
    EXPECT_EQ(services.activeKeyboardLayout(), "00000409");
    click(windows.mainWindow().hwndFor(program.mainWindow().Command6), {3, 3});
    ASSERT_NE(windows.campaignWindow(), nullptr);
    EXPECT_TRUE(services.isTopMost("FormScriptAsks"));
}

// The update of the register on screen: Ctrl+O and the system menu's command ask the
// model, the preview is a window of its own, Esc cancels it and Enter confirms.
TEST(UpdateWindowNative, ThePreviewIsAnsweredByKeyboardAndTheSystemMenuHasTheCommands) {
    namespace fs = std::filesystem;
    // In the working folder: this suite's Wine session may not look at the system's temp.
    std::error_code ec;
    const fs::path dir = fs::current_path(ec) / "vadem-update-native";
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir / "data", ec)) << ec.message();
    for (const char* name :
         {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
        const std::string bytes = record_file::encode({std::string("OLD ") + name});
        std::ofstream(dir / "data" / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(dir / "new.csv")
        << "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n"
           "OWN 10MG TAB,paracetamol,12.50,20,tab,ZENECA-UK,,2010,1,Local\n";
    WinServices services;
    std::vector<std::string> boxes;  // a box would wait for a click that never comes
    services.onMessageBox = [&](const std::string& t, HWND, UINT) { boxes.push_back(t); };
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    NativeProgram windows(program, services);
    windows.mainWindow().show();
    pump();
    int asked = 0;
    program.mainWindow().openRegisterFile = [&] { ++asked; };
    SetFocus(windows.mainWindow().hwndFor(program.mainWindow().focus()));
    key('O', {VK_CONTROL});
    EXPECT_EQ(asked, 1) << "Ctrl+O reaches the model";
    HMENU menu = GetSystemMenu(windows.mainWindow().hwnd(), FALSE);
    EXPECT_NE(GetMenuState(menu, NativeProgram::kUpdateCommand, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, NativeProgram::kUndoCommand, MF_BYCOMMAND), static_cast<UINT>(-1));
    SendMessageW(windows.mainWindow().hwnd(), WM_SYSCOMMAND, NativeProgram::kUpdateCommand, 0);
    EXPECT_EQ(asked, 2) << "the system menu's command reaches the model";

    for (const WPARAM vk : {static_cast<WPARAM>(VK_ESCAPE), static_cast<WPARAM>(VK_RETURN)}) {
        program.takeRegisterFile(dir / "new.csv");
        pump();
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        NativeWindow* preview = windows.updateWindow();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(IsWindowVisible(preview->hwnd()));
        ui::FormUpdate& form = *program.updateWindow();
        EXPECT_EQ(text(preview->hwndFor(form.LblCount[0])), L"1");
        SetFocus(preview->hwndFor(form.CmdUpdate));
        key(vk);
        pump();
        EXPECT_EQ(program.updateWindow(), nullptr);
        EXPECT_EQ(windows.updateWindow(), nullptr);
    }
    EXPECT_EQ(program.table().cell(Column::TX, 1), "OWN 10MG TAB");
    EXPECT_TRUE(fs::exists(dir / "data.previous" / "TX", ec));
    fs::remove_all(dir, ec);
}

// A published list's columns on screen: the step is a window of its own before the preview;
// Down in a box's field steps through the header's names (the field shows the model's
// choice), Enter from the field goes on to the preview, Esc there cancels.
TEST(UpdateWindowNative, TheColumnsStepIsAnsweredByKeyboard) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::current_path(ec) / "vadem-mapping-native";
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir / "data", ec)) << ec.message();
    for (const char* name :
         {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
        const std::string bytes = record_file::encode({std::string("OLD ") + name});
        std::ofstream(dir / "data" / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(dir / "list.csv") << "RegisterNumber,Trade Name,Public price\n"
                                       "1-101,OWN 10MG TAB,12.50\n";
    WinServices services;
    std::vector<std::string> boxes;
    services.onMessageBox = [&](const std::string& t, HWND, UINT) { boxes.push_back(t); };
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    NativeProgram windows(program, services);
    windows.mainWindow().show();
    pump();
    program.takeRegisterFile(dir / "list.csv");
    pump();
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(program.mappingWindow(), nullptr);
    NativeWindow* step = windows.updateWindow();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(IsWindowVisible(step->hwnd()));
    ui::FormMapping& form = *program.mappingWindow();
    HWND rx = step->hwndFor(form.ComboSource[9]);
    EXPECT_EQ(SendMessageW(rx, CB_GETCOUNT, 0, 0), 4) << "(empty) and the header's three names";
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(rx, &info));
    SetFocus(info.hwndItem);
    pump();
    ASSERT_EQ(form.focus(), form.ComboSource[9]);
    key(VK_DOWN);
    EXPECT_EQ(form.ComboSource[9]->text(), "RegisterNumber");
    EXPECT_EQ(text(info.hwndItem), L"RegisterNumber");
    key(VK_UP);
    EXPECT_EQ(form.ComboSource[9]->text(), "(empty)");

    key(VK_RETURN);
    pump();
    EXPECT_EQ(program.mappingWindow(), nullptr);
    ASSERT_NE(program.updateWindow(), nullptr) << (boxes.empty() ? "" : boxes.front());
    NativeWindow* preview = windows.updateWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->model(), program.updateWindow());
    SetFocus(preview->hwndFor(program.updateWindow()->CmdCancel));
    key(VK_ESCAPE);
    pump();
    EXPECT_EQ(program.updateWindow(), nullptr);
    EXPECT_EQ(windows.updateWindow(), nullptr);
    EXPECT_EQ(program.table().cell(Column::TX, 1), "OLD TX") << "nothing was written";
    fs::remove_all(dir, ec);
}

// A refusal too long for a message box on screen: a window of its own instead of a box, its
// frame inside a screen of 768 pixels, the details in a box that scrolls; Enter closes it.
TEST(UpdateWindowNative, ALongRefusalIsAWindowThatFitsTheScreen) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::current_path(ec) / "vadem-refusal-native";
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir / "data", ec)) << ec.message();
    for (const char* name :
         {"GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"}) {
        const std::string bytes = record_file::encode({std::string("OLD ") + name});
        std::ofstream(dir / "data" / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        std::ofstream many(dir / "many.csv");
        many << "TX,GX,PX,PakX,UT,CX,COLX,RX,ID,LicTypeX\n";
        for (int i = 0; i < 60; ++i)
            many << "BAD\tTAB " << i << ",g,1,1,tab,X,,2010," << i << ",Local\n";
    }
    WinServices services;
    std::vector<std::string> boxes;
    services.onMessageBox = [&](const std::string& t, HWND, UINT) { boxes.push_back(t); };
    ui::Program program(services);
    ASSERT_TRUE(program.start(dir / "data").ok());
    NativeProgram windows(program, services);
    windows.mainWindow().show();
    pump();
    program.takeRegisterFile(dir / "many.csv");
    pump();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(program.refusalWindow(), nullptr);
    NativeWindow* refusal = windows.refusalWindow();
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(IsWindowVisible(refusal->hwnd()));
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(refusal->hwnd(), &frame));
    EXPECT_LE(frame.bottom - frame.top, 768 - 40) << "room for the task bar";
    const ui::FormRefusal& form = *program.refusalWindow();
    HWND details = refusal->hwndFor(form.TxtDetails);
    const LONG_PTR style = GetWindowLongPtrW(details, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_NE(text(details).find(L"line 21, column TX"), std::wstring::npos);
    SetFocus(refusal->hwndFor(form.CmdOK));
    key(VK_RETURN);
    pump();
    EXPECT_EQ(program.refusalWindow(), nullptr);
    EXPECT_EQ(windows.refusalWindow(), nullptr);
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace vadem::winview
