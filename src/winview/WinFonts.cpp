#include "winview/WinFonts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include "ui/common/Faces.h"
#include "winview/Dpi.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

int CALLBACK foundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool substituted(const std::wstring& face) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool has =
        RegQueryValueExW(key, face.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return has;
}

}  // namespace

std::vector<std::wstring> candidateFaces(const std::string& designed, bool arabicText) {
    const std::string& name = designed.empty() ? std::string(ui::faces::kDefault) : designed;
    std::vector<std::wstring> faces;
    if (name == ui::faces::kSansSerif) {
        // The designed face is a bitmap font, blurred or blocky at any density but 96 dpi;
        // its scalable successor has the same metrics.
        faces = {L"Microsoft Sans Serif", L"Tahoma", L"Arial", L"Liberation Sans"};
    } else if (name == ui::faces::kAkhbar) {
        faces = {L"Akhbar MT", L"Simplified Arabic", L"Traditional Arabic", L"Noto Naskh Arabic UI",
                 L"Arial"};
    } else if (name == ui::faces::kArabicTransparent) {
        faces = {L"Arabic Transparent", L"Arial", L"Liberation Sans", L"Tahoma"};
    } else {
        faces = {wide(name), L"Arial", L"Tahoma"};
    }
    if (arabicText) {
        // Where the designed face is missing (Wine), the joined Arabic faces the Linux
        // view uses come before the general ones, whose Arabic letters are narrower.
        if (name == ui::faces::kAkhbar)
            faces.insert(faces.begin() + 1, {L"Noto Naskh Arabic UI", L"Noto Sans Arabic UI"});
        else
            faces.insert(faces.begin() + 1, {L"Noto Sans Arabic UI", L"Noto Naskh Arabic UI"});
    }
    return faces;
}

bool faceInstalled(const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    static std::map<std::wstring, bool> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, foundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    if (!found) found = substituted(face);
    known.emplace(face, found);
    return found;
}

namespace {

// Whether `face` has glyphs for Latin and Arabic letters both.
bool hasBothScripts(const std::wstring& face) {
    static std::map<std::wstring, bool> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const wchar_t sample[] = L"Aaz\u0627\u0644\u0628";
    WORD glyphs[std::size(sample) - 1] = {};
    const int n = static_cast<int>(std::size(sample) - 1);
    bool both =
        GetGlyphIndicesW(dc, sample, n, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == DWORD(n) &&
        std::none_of(std::begin(glyphs), std::end(glyphs), [](WORD g) { return g == 0xFFFF; });
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    known.emplace(face, both);
    return both;
}

}  // namespace

std::wstring chooseFace(const std::string& designed, bool arabicText, bool latinToo) {
    std::vector<std::wstring> faces = candidateFaces(designed, arabicText);
    if (arabicText && latinToo) {
        std::vector<std::wstring> wider = faces;
        wider.insert(wider.end(), {L"Segoe UI", L"Tahoma", L"Arial", L"DejaVu Sans"});
        for (const std::wstring& f : wider) {
            if (faceInstalled(f) && hasBothScripts(f)) return f;
        }
    }
    for (const std::wstring& f : faces) {
        if (faceInstalled(f)) return f;
    }
    return faces.front();  // the system maps it onto something
}

HFONT fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText, int dpi,
              double scale, int stretch, int sizePercent, bool latinToo) {
    latinToo = latinToo && arabicText;
    const std::string& name = look.font.empty() ? windowLook.font : look.font;
    double size = look.size > 0 ? look.size : windowLook.size;
    if (size <= 0) size = 8.25;
    size = size * sizePercent / 100;
    using Key = std::tuple<std::string, double, bool, bool, int, double, int, bool>;
    static std::map<Key, HFONT> fonts;
    const Key key{name, size, look.bold, arabicText, dpi, scale, stretch, latinToo};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = fontHeight(size, dpi, scale);
    if (stretch != 100) {
        // A narrower drawing of the same face: its average width, scaled.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(
            dc, fontFor(look, windowLook, arabicText, dpi, scale, 100, sizePercent, latinToo));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        lf.lfWidth = std::max(1L, tm.tmAveCharWidth * stretch / 100);
    }
    lf.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = arabicText ? ARABIC_CHARSET : DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    chooseFace(name, arabicText, latinToo).copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    fonts.emplace(key, font);
    return font;
}

namespace {

constexpr int kSmallestSize = 80;    // percent of the designed size, for what no stretch fits
constexpr int kLastResortSize = 60;  // and for what even that would break out of sight
constexpr int kSlack = 3;            // pixels: the drawing breaks lines a little sooner

SIZE measure(HDC dc, HFONT font, const std::wstring& text, int width, bool wrap) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, std::max(width, 1), 1 << 20};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

int lineHeight(HDC dc, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    return std::max(1L, tm.tmHeight);
}

// The widest drawing, in steps of 5 % from 100 down to kNarrowestStretch, in which a
// caption fits; null when none does. A narrower drawing fits whatever a wider one fits, so
// the widest and the narrowest are tried first and the steps between halved: three or four
// measures instead of up to seven, each in a font the system must first make.
template <typename FontAt, typename Fits>
HFONT widestFitting(const FontAt& fontAt, const Fits& fits) {
    if (HFONT f = fontAt(100); fits(f)) return f;
    int fitting = kNarrowestStretch, tooWide = 100;
    if (!fits(fontAt(fitting))) return nullptr;
    while (tooWide - fitting > 5) {
        const int middle = fitting + (tooWide - fitting) / 10 * 5;
        if (fits(fontAt(middle)))
            fitting = middle;
        else
            tooWide = middle;
    }
    return fontAt(fitting);
}

}  // namespace

HFONT fittedFont(const ui::Look& look, const ui::Look& windowLook, const std::wstring& text,
                 int width, int height, int dpi, double scale) {
    const bool arabic = hasArabic(text);
    const bool latinToo = arabic && hasLatin(text);
    HFONT base = fontFor(look, windowLook, arabic, dpi, scale, 100, 100, latinToo);
    if (width <= 0 || height <= 0 || text.empty()) return base;
    HDC dc = GetDC(nullptr);
    HFONT chosen = nullptr;
    if (!arabic) {
        // Each word on its own must fit across; a text far too wide keeps its face. A box
        // one line high (the status line) has no second line to break onto: the whole
        // text must fit across.
        const bool oneLine = height < 2 * lineHeight(dc, base);
        auto fits = [&](HFONT f) {
            if (oneLine && measure(dc, f, text, width, false).cx > width - kSlack) return false;
            std::size_t from = 0;
            while (from < text.size()) {
                std::size_t to = text.find(L' ', from);
                if (to == std::wstring::npos) to = text.size();
                if (to > from &&
                    measure(dc, f, text.substr(from, to - from), width, false).cx > width)
                    return false;
                from = to + 1;
            }
            return true;
        };
        chosen = widestFitting(
            [&](int stretch) { return fontFor(look, windowLook, false, dpi, scale, stretch); },
            fits);
        if (!chosen) chosen = base;
    } else {
        auto fits = [&](HFONT f) {
            const int line = lineHeight(dc, f);
            // A box lower than one line still shows one.
            const int lines = std::max(1, height / line);
            const SIZE need = measure(dc, f, text, width - kSlack, true);
            return need.cx <= width - kSlack && (need.cy + line / 2) / line <= lines;
        };
        for (int size = 100; size >= kSmallestSize && !chosen; size -= 5) {
            chosen = widestFitting(
                [&](int stretch) {
                    return fontFor(look, windowLook, true, dpi, scale, stretch, size, latinToo);
                },
                fits);
        }
        // A window shrunk to a small screen rounds its fonts up against its boxes: where
        // even that loses a word ("بحث بالاسم العلمي" at 144 dpi on 1366x768), smaller
        // still, rather than a line broken out of sight.
        for (int size = kSmallestSize - 5; size >= kLastResortSize && !chosen; size -= 5) {
            HFONT f =
                fontFor(look, windowLook, true, dpi, scale, kNarrowestStretch, size, latinToo);
            if (fits(f)) chosen = f;
        }
        if (!chosen) {
            chosen = fontFor(look, windowLook, true, dpi, scale, kNarrowestStretch, 100, latinToo);
        }
    }
    ReleaseDC(nullptr, dc);
    return chosen;
}

}  // namespace vadem::winview
