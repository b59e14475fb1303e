#include "winview/WinFonts.h"

#include <algorithm>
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
        // Where none of the designed face's stand-ins carries Arabic, the joined Arabic
        // face the Linux view uses.
        faces.push_back(L"Noto Sans Arabic UI");
        faces.push_back(L"Noto Naskh Arabic UI");
        // A face without Arabic letters would show boxes: Arabic text leads with the
        // faces known to carry them, after the designed one.
        std::stable_partition(faces.begin() + 1, faces.end(), [](const std::wstring& f) {
            return f.find(L"Arabic") != std::wstring::npos || f == L"Arial" || f == L"Tahoma" ||
                   f == L"Microsoft Sans Serif";
        });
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

std::wstring chooseFace(const std::string& designed, bool arabicText) {
    const std::vector<std::wstring> faces = candidateFaces(designed, arabicText);
    for (const std::wstring& f : faces) {
        if (faceInstalled(f)) return f;
    }
    return faces.front();  // the system maps it onto something
}

HFONT fontFor(const ui::Look& look, const ui::Look& windowLook, bool arabicText, int dpi,
              double scale) {
    const std::string& name = look.font.empty() ? windowLook.font : look.font;
    double size = look.size > 0 ? look.size : windowLook.size;
    if (size <= 0) size = 8.25;
    using Key = std::tuple<std::string, double, bool, bool, int, double>;
    static std::map<Key, HFONT> fonts;
    const Key key{name, size, look.bold, arabicText, dpi, scale};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = fontHeight(size, dpi, scale);
    lf.lfWeight = look.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = arabicText ? ARABIC_CHARSET : DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    chooseFace(name, arabicText).copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    fonts.emplace(key, font);
    return font;
}

}  // namespace vadem::winview
