#include "winview/NativeWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "platform/KeyboardLayouts.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Covering.h"
#include "winview/Dpi.h"
#include "winview/WinArtwork.h"
#include "winview/WinFonts.h"
#include "winview/WinServices.h"
#include "winview/WinText.h"
#include "winview/WindowClasses.h"

namespace vadem::winview {
namespace {

constexpr UINT kFlushMessage = WM_APP + 1;
constexpr UINT kFollowFocusMessage = WM_APP + 2;
constexpr UINT_PTR kAfterFirstPaintTimer = 1;

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            // The controls on a panel are the window's: it handles what they report.
            return SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wp, lp);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// The character the physical key gives on a US keyboard (the program's own keyboard
// table, as the Qt view reads it), for shortcuts and list typing that do not depend on the
// input layout in force; empty for none. The key message carries the key's scan code, which
// is the X keycode less 8 for the character keys.
std::string usCharacter(WPARAM vk, LPARAM lp) {
    UINT scan = (static_cast<UINT>(lp) >> 16) & 0xFF;
    if (scan == 0) scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    const std::string_view text =
        platform::keyboard::keyText(platform::kEnglishLayout, static_cast<int>(scan) + 8, false);
    return text == " " ? std::string() : std::string(text);
}

}  // namespace

void registerWindowClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = NativeWindow::windowProc;
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = panelProc;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
}
NativeWindow::NativeWindow(ui::Window& model, WinServices& services, int dpi)
    : services_(services),
      name_(model.name()),
      look_(model.frame().look),
      dpi_(dpi),
      sync_(model, *this) {
    registerWindowClasses();
    build();
    services_.windows().add(*this);
}

NativeWindow::~NativeWindow() {
    detach();
    // The controls' windows go with the window; their mirrors after them.
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    mirrors_.clear();
}

void NativeWindow::detach() {
    if (!sync_.detach()) return;
    services_.windows().remove(*this);
    // The windows stay on screen until destroyed; they must not reach the model any more.
    for (auto& [control, mirror] : mirrors_)
        mirror->detach();
}

void NativeWindow::closeSoon() {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

HWND NativeWindow::hwndFor(const ui::Control* control) {
    if (!control) return nullptr;
    if (std::find(unmade_.begin(), unmade_.end(), control) != unmade_.end()) makeTheRest();
    auto it = mirrors_.find(control);
    return it == mirrors_.end() ? nullptr : it->second->hwnd();
}

HWND NativeWindow::hwndFor(std::string_view fullName) {
    return model() ? hwndFor(model()->find(fullName)) : nullptr;
}

NativeControl* NativeWindow::mirrorFor(HWND hwnd) const {
    auto it = byHwnd_.find(hwnd);
    return it == byHwnd_.end() ? nullptr : it->second;
}

ui::Control* NativeWindow::controlFor(HWND hwnd) const {
    NativeControl* m = mirrorFor(hwnd);
    return m ? m->control() : nullptr;
}

// --- Building

void NativeWindow::build() {
    const ui::Window::Frame& frame = model()->frame();
    const bool ownDensity = dpi_ <= 0;
    if (ownDensity) dpi_ = screenDpi();
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    if (frame.maxButton) style |= WS_MAXIMIZEBOX;
    if (!frame.fixedBorder) style |= WS_THICKFRAME;
    const int designedWidth = twipsToPixels(frame.clientWidth, dpi_);
    const int designedHeight = twipsToPixels(frame.clientHeight, dpi_);
    RECT outer{0, 0, designedWidth, designedHeight};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int frameWidth = (outer.right - outer.left) - designedWidth;
    const int frameHeight = (outer.bottom - outer.top) - designedHeight;
    // A window larger than the screen's free area shrinks as a whole, never cut off.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    scale_ = fitScale(designedWidth, designedHeight, frameWidth, frameHeight,
                      work.right - work.left, work.bottom - work.top);
    const PixelRect client =
        twipsToPixels(ui::Rect{0, 0, frame.clientWidth, frame.clientHeight}, dpi_, scale_);
    // The designed place of the client area on the screen.
    int left = twipsToPixels(frame.screenLeft, dpi_) + outer.left;
    int top = twipsToPixels(frame.screenTop, dpi_) + outer.top;
    if (scale_ < 1.0) {
        left = work.left;
        top = work.top;
    }
    if (frame.look.back) {
        const ui::Rgb b = *frame.look.back;
        back_.reset(CreateSolidBrush(RGB(b.r, b.g, b.b)));
    }
    hwnd_ = CreateWindowExW(0, kWindowClass, wide(model()->caption()).c_str(), style, left, top,
                            client.width + frameWidth, client.height + frameHeight, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
    if (!frame.icon.empty()) {
        const int big = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
        // Kept by the window until it goes: the system draws from them.
        bigIcon_ = programIcon(big);
        smallIcon_ = programIcon(small);
        if (bigIcon_.get())
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
        if (smallIcon_.get())
            SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont()), FALSE);

    // The controls' windows are made when the window is shown (see show()).
    unmade_ = model()->controls();
    // Placed on a monitor of another density than the screen's (the system tells no
    // window that is made there): drawn at that monitor's.
    if (ownDensity) {
        if (const int there = windowDpi(hwnd_); there != dpi_) changeDpi(there, nullptr);
    }
}

void NativeWindow::makeMirror(ui::Control& c) {
    ui::WindowSync::Applying applying(sync_);
    HWND parent = c.parent() ? mirrors_.at(c.parent())->hwnd() : hwnd_;
    std::unique_ptr<NativeControl> mirror = NativeControl::make(c, parent, *this);
    byHwnd_[mirror->hwnd()] = mirror.get();
    if (HWND part = mirror->part()) byHwnd_[part] = mirror.get();
    if (c.kind() == ui::ControlKind::ComboBox) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(mirror->hwnd(), &info) && info.hwndList)
            byHwnd_[info.hwndList] = mirror.get();
    }
    mirrors_.emplace(&c, std::move(mirror));
}

void NativeWindow::makeFirstSeen() {
    // What the first paint cannot show (under the intro panel) is made right after it: a
    // control's window, its font and its entries cost milliseconds apiece, and most of
    // the design lies under that panel then. Decided as the model is when the window is
    // shown: the start-up moves and shows panels.
    if (unmade_.empty() || !model()) return;
    const std::unordered_set<const ui::Control*> covered = ui::coveredControls(*model());
    std::vector<ui::Control*> later;
    for (ui::Control* c : std::exchange(unmade_, {})) {
        if (covered.count(c))
            later.push_back(c);
        else
            makeMirror(*c);
    }
    unmade_ = std::move(later);
    restackIfNeeded();
}

void NativeWindow::makeTheRest() {
    if (unmade_.empty() || !model()) return;
    // Nothing is drawn while they are made (they lie under the intro panel as a rule; a
    // window made while its parent draws costs half again as much), and everything once
    // after, in case something changed meanwhile. (Turning drawing back on shows a window,
    // so a window not shown yet is left alone.)
    const bool shown = IsWindowVisible(hwnd_) != FALSE;
    if (shown) SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    for (ui::Control* c : std::exchange(unmade_, {})) {
        makeMirror(*c);
        placeBelowDesignedPredecessor(*c);
    }
    if (shown) {
        SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void NativeWindow::placeBelowDesignedPredecessor(const ui::Control& c) {
    // A window made now joins its siblings at the bottom; the design has it right below
    // the nearest earlier sibling (the top when there is none). Each one made in the
    // design's order and put there keeps the made ones in the design's order.
    const HWND hwnd = mirrors_.at(&c)->hwnd();
    HWND above = HWND_TOP;
    for (ui::Control* other : model()->controls()) {
        if (other == &c) break;
        if (other->parent() != c.parent()) continue;
        if (auto it = mirrors_.find(other); it != mirrors_.end()) above = it->second->hwnd();
    }
    const HWND now = GetWindow(hwnd, GW_HWNDPREV);
    if (above == HWND_TOP ? now == nullptr : now == above) return;
    SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void NativeWindow::restackIfNeeded() {
    // Among siblings an earlier control covers later ones. A child window joins its
    // siblings at the bottom, so made in the design's order they stack so already; where
    // they do not, sending each to the bottom in turn leaves the first on top.
    if (stackedInOrder()) return;
    for (ui::Control* c : model()->controls()) {
        if (auto it = mirrors_.find(c); it != mirrors_.end())
            SetWindowPos(it->second->hwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

HFONT NativeWindow::windowFont() const {
    return fontFor({.look = look_, .windowLook = look_, .dpi = dpi_, .scale = scale_});
}

void NativeWindow::changeDpi(int dpi, const RECT* suggested) {
    RECT place{};
    if (suggested) {
        place = *suggested;
    } else {
        // Where the system suggests nothing: the same place, the size at the new density.
        const double factor = double(dpi) / dpi_;
        RECT client;
        GetClientRect(hwnd_, &client);
        RECT outer{0, 0, static_cast<LONG>(client.right * factor),
                   static_cast<LONG>(client.bottom * factor)};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        GetWindowRect(hwnd_, &place);
        place.right = place.left + (outer.right - outer.left);
        place.bottom = place.top + (outer.bottom - outer.top);
    }
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    // Every place and font again from the design, at the new density: nothing is scaled
    // from what the old one drew.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont()), FALSE);
    if (tips_) SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, twipsToPixels(7000, dpi_));
    if (ui::Window* m = model()) {
        ui::WindowSync::Applying applying(sync_);
        for (ui::Control* c : m->controls()) {
            if (auto it = mirrors_.find(c); it != mirrors_.end())
                it->second->apply({ui::Prop::Geometry});
        }
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool NativeWindow::stackedInOrder() const {
    std::unordered_map<HWND, HWND> lastOnParent;
    for (ui::Control* c : model()->controls()) {
        auto it = mirrors_.find(c);
        if (it == mirrors_.end()) continue;
        const HWND hwnd = it->second->hwnd();
        HWND& above = lastOnParent[GetParent(hwnd)];
        if (GetWindow(hwnd, GW_HWNDPREV) != above) return false;
        above = hwnd;
    }
    return true;
}

void NativeWindow::addSystemCommand(UINT id, const std::wstring& label, std::function<void()> run) {
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    if (!menu) return;
    if (systemCommands_.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, id, label.c_str());
    systemCommands_[id] = std::move(run);
}

void NativeWindow::show() {
    makeFirstSeen();
    if (onFilesDropped) DragAcceptFiles(hwnd_, TRUE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    if (model()) {
        if (HWND w = hwndFor(model()->focus())) SetFocus(w);
    }
    UpdateWindow(hwnd_);
}

// --- Model to windows (ui::WindowSync::View)

void NativeWindow::applyControl(ui::Control& control, ui::PropSet changed) {
    auto it = mirrors_.find(&control);
    // A control not made yet takes everything the model holds when it is made; a control
    // moved or shown or hidden before then may uncover one.
    if (it == mirrors_.end()) return;
    if (changed.hasAny({ui::Prop::Visible, ui::Prop::Geometry})) makeTheRest();
    it->second->apply(changed);
}

void NativeWindow::applyCaption() {
    SetWindowTextW(hwnd_, wide(model()->caption()).c_str());
}

void NativeWindow::takeFocus(ui::Control& control) {
    // The real focus follows the model's where its window can take it, in the window the
    // user is in (an inactive window takes it back when activated). A window not shown yet
    // takes none (show() gives it).
    if (!IsWindowVisible(hwnd_)) return;
    HWND w = hwndFor(&control);
    if (!w) return;
    const HWND active = GetActiveWindow();
    if (active && active != hwnd_) return;
    const HWND now = GetFocus();
    if (now == w || (now && mirrorFor(now) == mirrorFor(w))) return;
    if (IsWindowVisible(w) && IsWindowEnabled(w)) SetFocus(w);
}

void NativeWindow::postFlush() {
    PostMessageW(hwnd_, kFlushMessage, 0, 0);
}

void NativeWindow::postFollowFocus() {
    PostMessageW(hwnd_, kFollowFocusMessage, 0, 0);
}

void NativeWindow::runUserAction(const std::function<void()>& action) {
    services_.windows().runUserAction(*this, action);
}

// --- platform::ShownWindow

void NativeWindow::redrawNow() {
    sync_.flush();
    // UpdateWindow for the window and every control in it.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void NativeWindow::setTopMost() {
    // Its place and size stay as they are.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool NativeWindow::isTopMost() const {
    return (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// --- Windows to model

void NativeWindow::focusArrived(HWND hwnd) {
    NativeControl* mirror = mirrorFor(hwnd);
    if (ui::Control* c = mirror ? mirror->control() : nullptr) sync_.focusArrived(*c);
}

void NativeWindow::makeToolTips() {
    if (tips_ || !hwnd_) return;
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (!tips_) return;
    // Long tips wrap; their own line breaks stay.
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, twipsToPixels(7000, dpi_));
    for (const auto& [hwnd, text] : std::exchange(pendingTips_, {}))
        setToolTip(hwnd, text);
}

void NativeWindow::setToolTip(HWND hwnd, const std::wstring& text) {
    if (!tips_) {
        // The tips' window is made once the window has painted.
        if (text.empty())
            pendingTips_.erase(hwnd);
        else
            pendingTips_[hwnd] = text;
        return;
    }
    TOOLINFOW tool{};
    // The size every version of the common controls takes.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    SendMessageW(tips_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty()) return;
    std::wstring shown = text;
    tool.lpszText = shown.data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool NativeWindow::userKeyDown(WPARAM vk, LPARAM lp) {
    if (!model()) return false;
    ui::KeyPress k;
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.ctrl = GetKeyState(VK_CONTROL) < 0;
    k.alt = GetKeyState(VK_MENU) < 0;
    switch (vk) {
        case VK_TAB:
            k.key = ui::Key::Tab;
            break;
        case VK_UP:
            k.key = ui::Key::Up;
            break;
        case VK_DOWN:
            k.key = ui::Key::Down;
            break;
        case VK_PRIOR:
            k.key = ui::Key::PageUp;
            break;
        case VK_NEXT:
            k.key = ui::Key::PageDown;
            break;
        case VK_HOME:
            k.key = ui::Key::Home;
            break;
        case VK_END:
            k.key = ui::Key::End;
            break;
        case VK_RETURN:
            k.key = ui::Key::Enter;
            break;
        case VK_SPACE:
            k.key = ui::Key::Space;
            break;
        case VK_ESCAPE:
            k.key = ui::Key::Esc;
            break;
        case VK_F3:
            k.key = ui::Key::F3;
            break;
        case VK_SHIFT:
            k.key = ui::Key::Shift;
            break;
        case VK_CONTROL:
            k.key = ui::Key::Ctrl;
            break;
        case VK_MENU:
            k.key = ui::Key::Alt;
            break;
        default: {
            // Whose a character key is, the model decides; plain typing it leaves reaches
            // the box as the system's layout types it (WM_CHAR).
            k.character = usCharacter(vk, lp);
            if (k.character.empty()) return false;
            k.key = ui::Key::Character;
            break;
        }
    }
    bool used = false;
    userAction([this, &k, &used] { used = model() && model()->userKey(k); });
    if (used) {
        // The character this key made (Tab, Enter, Space, Esc, a letter) is spent too: the
        // first one queued (TranslateMessage queued it before this key down was sent), and
        // no later key's. Alt alone makes a system character; with Ctrl it is AltGr.
        MSG pending;
        if (k.alt && !k.ctrl)
            PeekMessageW(&pending, nullptr, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE);
        else
            PeekMessageW(&pending, nullptr, WM_CHAR, WM_DEADCHAR, PM_REMOVE);
    }
    return used;
}

LRESULT CALLBACK NativeWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<NativeWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

LRESULT NativeWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            if (NativeControl* m = mirrorFor(reinterpret_cast<HWND>(lp)); m && m->control())
                m->command(HIWORD(wp));
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            NativeControl* m = mirrorFor(item->hwndItem);
            return m && m->control() && m->drawItem(*item) ? TRUE : FALSE;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            if (NativeControl* m = mirrorFor(reinterpret_cast<HWND>(lp))) {
                if (HBRUSH b = m->colors(reinterpret_cast<HDC>(wp)))
                    return reinterpret_cast<LRESULT>(b);
            }
            break;
        case WM_ERASEBKGND:
            if (back_) {
                RECT r;
                GetClientRect(hwnd_, &r);
                FillRect(reinterpret_cast<HDC>(wp), &r, back_.get());
                return 1;
            }
            break;
        case WM_PAINT:
            if (!painted_) {
                const LRESULT result = DefWindowProcW(hwnd_, msg, wp, lp);
                painted_ = true;
                // The controls under the intro panel are made, the captions the first
                // paint did not draw (hidden) get their fonts, and the tool tips their
                // window (a window of its own on the screen), once every control has
                // painted: a timer's message comes after the paints.
                SetTimer(hwnd_, kAfterFirstPaintTimer, USER_TIMER_MINIMUM, nullptr);
                if (onFirstPaint) onFirstPaint();
                return result;
            }
            break;
        case WM_MOUSEMOVE:
            // Reaches the window only over its bare surface: controls keep their own moves.
            userAction([this] { model()->userMouseMove(); });
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (userKeyDown(wp, lp)) return 0;
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && model() && onActivated) onActivated();
            // The focus comes back to where the model has it.
            if (LOWORD(wp) != WA_INACTIVE && model()) {
                if (HWND w = hwndFor(model()->focus());
                    w && IsWindowVisible(w) && IsWindowEnabled(w)) {
                    SetFocus(w);
                    return 0;
                }
            }
            break;
        case WM_SYSCOMMAND:
            if (auto it = systemCommands_.find(static_cast<UINT>(wp & 0xFFF0));
                it != systemCommands_.end()) {
                userAction(it->second);
                return 0;
            }
            break;
        case WM_DROPFILES: {
            const auto drop = reinterpret_cast<HDROP>(wp);
            std::vector<std::filesystem::path> files;
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
                name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
                files.emplace_back(name);
            }
            DragFinish(drop);
            if (onFilesDropped) userAction([&] { onFilesDropped(files); });
            return 0;
        }
        case kDpiChangedMessage:
            changeDpi(LOWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_INPUTLANGCHANGE:
            services_.noteSystemLayout(reinterpret_cast<HKL>(lp));
            break;
        case WM_CLOSE:
            if (onUserClose) onUserClose();
            return 0;
        case kFlushMessage:
            sync_.flush();
            return 0;
        case kFollowFocusMessage:
            sync_.followFocus();
            return 0;
        case WM_TIMER:
            if (wp != kAfterFirstPaintTimer) break;
            KillTimer(hwnd_, kAfterFirstPaintTimer);
            makeToolTips();
            makeTheRest();
            for (auto& [control, mirror] : mirrors_)
                mirror->applyPendingFont();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace vadem::winview
