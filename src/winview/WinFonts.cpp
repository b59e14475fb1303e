/*
 * Picks the face a control's text is drawn in and makes its GDI font, then fits captions to their
 * boxes. candidateFaces orders the faces to try, faceInstalled and hasBothScripts test each one
 * and cache the answer per face, and chooseFace takes the first that passes. fontFor turns a
 * FontRequest into an HFONT and keeps it in a static map for the program's life. The fitting
 * functions measure text through GdiMeasurer, which draws with fontFor on a screen DC, and hand
 * the fit they pick back to fontFor.
 */
#include "winview/WinFonts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include "ui/common/Faces.h"
#include "ui/common/LineFit.h"
#include "winview/Dpi.h"
#include "winview/WinHandles.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

// Returning 0 stops the enumeration at the first font of the family, once the flag is set.
int CALLBACK foundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// A face listed under the system's FontSubstitutes key counts as installed, since the system maps
// it onto another face.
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
        faces = {L"Microsoft Sans Serif", L"Tahoma", L"Arial", wide(ui::faces::kLatinStandIn)};
    } else if (name == ui::faces::kAkhbar) {
        faces = {L"Akhbar MT", L"Simplified Arabic", L"Traditional Arabic",
                 wide(ui::faces::kNaskhStandIn), L"Arial"};
    } else if (name == ui::faces::kArabicTransparent) {
        faces = {L"Arabic Transparent", L"Arial", wide(ui::faces::kLatinStandIn), L"Tahoma"};
    } else {
        faces = {wide(name), L"Arial", L"Tahoma"};
    }
    if (arabicText) {
        // Where the designed face is missing (Wine), the joined Arabic faces the Linux
        // view uses come before the general ones, whose Arabic letters are narrower.
        const std::string_view first = ui::faces::arabicStandIn(name);
        const std::string_view second = first == ui::faces::kArabicStandIn
                                            ? ui::faces::kNaskhStandIn
                                            : ui::faces::kArabicStandIn;
        faces.insert(faces.begin() + 1, {wide(first), wide(second)});
    }
    return faces;
}

bool faceInstalled(const std::wstring& face) {
    // A name of LF_FACESIZE characters or more cannot fit lfFaceName with its terminator, so it is
    // reported missing without asking the system.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    // Each face is looked up once; later calls read the answer from this map.
    static std::map<std::wstring, bool> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const WindowDC screen;
    // With a face name in the LOGFONT, only that family is enumerated, so any callback at all
    // means it is there.
    EnumFontFamiliesExW(screen.get(), &lf, foundFace, reinterpret_cast<LPARAM>(&found), 0);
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
    // A negative height asks for the character height, at a small fixed size that is enough for a
    // glyph lookup.
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    const Font font(CreateFontIndirectW(&lf));
    const WindowDC screen;
    const Selected selected(screen.get(), font.get());
    const wchar_t sample[] = L"Aaz\u0627\u0644\u0628";
    WORD glyphs[std::size(sample) - 1] = {};
    const int n = static_cast<int>(std::size(sample) - 1);
    // Missing glyphs come back as 0xFFFF under GGI_MARK_NONEXISTING_GLYPHS. The face has both
    // scripts only when all n characters converted and none is marked.
    bool both =
        GetGlyphIndicesW(screen.get(), sample, n, glyphs, GGI_MARK_NONEXISTING_GLYPHS) ==
            DWORD(n) &&
        std::none_of(std::begin(glyphs), std::end(glyphs), [](WORD g) { return g == 0xFFFF; });
    known.emplace(face, both);
    return both;
}

}  // namespace

std::wstring chooseFace(const std::string& designed, bool arabicText, bool latinToo) {
    std::vector<std::wstring> faces = candidateFaces(designed, arabicText);
    // For mixed text, general faces are added after the candidates. Where none has both scripts,
    // the plain loop below picks the first installed candidate.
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
    // Where no candidate is installed, the first is named anyway.
    return faces.front();  // the system maps it onto something
}

HFONT fontFor(const FontRequest& r) {
    // Latin letters only matter inside Arabic text, so a request with latinToo but no Arabic
    // shares its font with a plain one.
    const bool latinToo = r.latinToo && r.arabicText;
    const std::string& name = r.look.font.empty() ? r.windowLook.font : r.look.font;
    double size = r.look.size > 0 ? r.look.size : r.windowLook.size;
    if (size <= 0) size = 8.25;
    // fit.size is a percentage: a 10 pt design fitted at 80 becomes 8 pt.
    size = size * r.fit.size / 100;
    using Key = std::tuple<std::string, double, bool, bool, int, double, int, bool>;
    static std::map<Key, Font> fonts;
    const Key key{name, size, r.look.bold, r.arabicText, r.dpi, r.scale, r.fit.stretch, latinToo};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    LOGFONTW lf{};
    lf.lfHeight = fontHeight(size, r.dpi, r.scale);
    // The natural-width font is made (or found) first through the same cache. Its average width,
    // scaled, narrows this one: 7 pixels at stretch 85 gives 595 / 100 = 5, and never less than 1.
    if (r.fit.stretch != 100) {
        // A narrower drawing of the same face: its average width, scaled.
        FontRequest natural = r;
        natural.fit.stretch = 100;
        const WindowDC screen;
        const Selected selected(screen.get(), fontFor(natural));
        TEXTMETRICW tm{};
        GetTextMetricsW(screen.get(), &tm);
        lf.lfWidth = std::max(1L, tm.tmAveCharWidth * r.fit.stretch / 100);
    }
    lf.lfWeight = r.look.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = r.arabicText ? ARABIC_CHARSET : DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    chooseFace(name, r.arabicText, latinToo).copy(lf.lfFaceName, LF_FACESIZE - 1);
    return fonts.emplace(key, Font(CreateFontIndirectW(&lf))).first->second.get();
}

namespace {

// The caption's fonts measured as the system draws them (DrawText in a STATIC's way).
class GdiMeasurer final : public ui::CaptionMeasurer {
public:
    explicit GdiMeasurer(const FontRequest& designed) : designed_(designed) {}

    double lineWidth(std::string_view text, ui::CaptionFit fit) const override {
        // With DT_CALCRECT and a single line, the rectangle grows to the text's width, so the
        // starting width of 1 does not limit it.
        return measure(text, fit, 1, DT_SINGLELINE).cx;
    }

    ui::TextExtent wrapped(std::string_view text, ui::CaptionFit fit, double width) const override {
        const SIZE need = measure(text, fit, static_cast<int>(width), DT_WORDBREAK);
        return {double(need.cx), double(need.cy)};
    }

    double lineHeight(ui::CaptionFit fit) const override {
        const Selected selected(screen_.get(), font(fit));
        TEXTMETRICW tm{};
        GetTextMetricsW(screen_.get(), &tm);
        return double(std::max(1L, tm.tmHeight));
    }

private:
    HFONT font(ui::CaptionFit fit) const {
        FontRequest r = designed_;
        r.fit = fit;
        return fontFor(r);
    }

    SIZE measure(std::string_view text, ui::CaptionFit fit, int width, UINT format) const {
        const Selected selected(screen_.get(), font(fit));
        const std::wstring w = wide(text);
        // The very tall rectangle leaves only the width to bound wrapping; DT_CALCRECT then sets
        // the height the lines need.
        RECT r{0, 0, std::max(width, 1), 1 << 20};
        DrawTextW(screen_.get(), w.c_str(), static_cast<int>(w.size()), &r,
                  DT_CALCRECT | DT_NOPREFIX | format);
        return {r.right - r.left, r.bottom - r.top};
    }

    FontRequest designed_;
    WindowDC screen_;
};

}  // namespace

HFONT fittedFont(FontRequest designed, std::wstring_view text, int width, int height) {
    // The script is read from the text, so a Latin caption in an Arabic design gets a Latin font.
    designed.arabicText = hasArabic(text);
    designed.latinToo = designed.arabicText && hasLatin(text);
    designed.fit = {};
    // An empty text or a box with no room is not fitted: the designed font comes back at full
    // size.
    if (width <= 0 || height <= 0 || text.empty()) return fontFor(designed);
    const GdiMeasurer measurer(designed);
    designed.fit = ui::fitCaption(utf8(text), designed.arabicText, width, height, measurer);
    return fontFor(designed);
}

FittedLabel fittedLabel(FontRequest designed, std::wstring_view text, int width, int height) {
    designed.arabicText = hasArabic(text);
    designed.latinToo = designed.arabicText && hasLatin(text);
    designed.fit = {};
    if (width <= 0 || height <= 0 || text.empty()) return {fontFor(designed), std::wstring(text)};
    const GdiMeasurer measurer(designed);
    const std::string caption = utf8(text);
    const ui::LineFit line = ui::fitLabel(caption, designed.arabicText, width, height, measurer);
    designed.fit = line.fit;
    // The shown text can differ from the caption where the one-line rule cut it.
    return {fontFor(designed), wide(ui::shownText(caption, line)), line.cut};
}

FittedBox fittedBox(FontRequest designed, std::wstring_view text, int room) {
    designed.fit = {};
    if (text.empty()) return {fontFor(designed)};
    // Unlike the two functions above, the box keeps the script its request was given.
    const ui::LineFit line = ui::fitBox(utf8(text), room, GdiMeasurer(designed));
    designed.fit = line.fit;
    return {fontFor(designed), line.cut};
}

}  // namespace vadem::winview
