/*
 * Builds the refusal window and decides when a refusal needs it rather than a message box. The
 * constructor lays out the Arabic and English texts in red, a caption, and the details in a
 * locked, multi-line box with scroll bars; the only button calls onClose and, being focused and
 * the cancel button, answers both Enter and Esc. tooLongForABox is static and needs no window.
 */
#include "ui/program/FormRefusal.h"

#include "text/Utf8.h"
#include "ui/program/UpdateLook.h"

namespace vadem::ui {
namespace {

using update_look::kArabic;
using update_look::kBack;
using update_look::kCaptionBlue;
using update_look::kData;
using update_look::kLatin;
constexpr Rgb kRefused{192, 0, 0};

}  // namespace

FormRefusal::FormRefusal(const std::string& arabic, const std::string& english,
                         const std::string& details)
    : Window("FormRefusal", "لم يتغير سجل الادوية - The register was not changed",
             Frame{.clientWidth = 9600,
                   .clientHeight = 6300,
                   .look = {.back = kBack, .font = kArabic, .size = 9.75},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon",
                   .screenLeft = 1500,
                   .screenTop = 1200}) {
    LblArabic = &make<Label>("LblArabic", -1, nullptr, Rect{240, 150, 9120, 960},
                             Look{.fore = kRefused,
                                  .font = kArabic,
                                  .size = 11.25,
                                  .align = Align::Right,
                                  .transparent = true},
                             arabic);
    LblEnglish = &make<Label>(
        "LblEnglish", -1, nullptr, Rect{240, 1140, 9120, 780},
        Look{.fore = kRefused, .font = kLatin, .size = 9.75, .transparent = true}, english);
    LblDetails = &make<Label>("LblDetails", -1, nullptr, Rect{240, 1980, 9120, 330},
                              Look{.fore = kCaptionBlue,
                                   .font = kArabic,
                                   .size = 11.25,
                                   .align = Align::Right,
                                   .transparent = true},
                              "التفاصيل - Details");
    TxtDetails = &make<TextBox>(
        "TxtDetails", -1, nullptr, Rect{240, 2340, 9120, 3180},
        Look{.back = Rgb{255, 255, 255}, .fore = kData, .font = kLatin, .size = 9.75},
        TextBoxOptions{.multiLine = true, .locked = true, .scrollBars = true});
    TxtDetails->setText(details);
    CmdOK = &make<Button>("CmdOK", -1, nullptr, Rect{3300, 5640, 3000, 540},
                          Look{.font = kArabic, .size = 11.25}, "موافق / OK");
    CmdOK->setCancel(true);
    // Tab goes from the button to the details box, where the locked text can be scrolled but not
    // edited.
    setTabOrder({CmdOK, TxtDetails});
    CmdOK->onClick = [this] {
        if (onClose) onClose();
    };
    setFocus(CmdOK);
}

bool FormRefusal::tooLongForABox(std::string_view text) {
    // Each line feed ends a line; a line counts as many box lines as it wraps into, rounded up,
    // and an empty one as one: 80 characters make 1, 81 make 2.
    std::size_t lines = 0;
    while (true) {
        const std::size_t end = text.find('\n');
        // Lengths are taken with utf8::length on the segment rather than its byte count.
        const std::size_t chars = utf8::length(text.substr(0, end));
        lines += chars == 0 ? 1 : (chars + kBoxLineChars - 1) / kBoxLineChars;
        // A text ending in a line feed leaves an empty last segment, counted as one more line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // Strictly more than kBoxLines: 10 lines still fit a message box, 11 do not.
    return lines > kBoxLines;
}

}  // namespace vadem::ui
