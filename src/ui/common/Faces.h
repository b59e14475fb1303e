#pragma once

#include <array>
#include <string_view>

// The font faces the design names. Each view maps them onto faces it has (on Linux the
// Qt view substitutes the stand-ins below; on Windows the system's own come first).
namespace vadem::ui::faces {

inline constexpr std::string_view kArabicTransparent = "Arabic Transparent";
inline constexpr std::string_view kSansSerif = "MS Sans Serif";
inline constexpr std::string_view kAkhbar = "Akhbar MT";
inline constexpr std::array<std::string_view, 3> kAll = {kArabicTransparent, kSansSerif, kAkhbar};
// What a control and its window leave unsaid.
inline constexpr std::string_view kDefault = kSansSerif;

// The installed faces that stand in for the designed ones where those are missing (Linux,
// Wine): joined Arabic whose line height fits the designed boxes, its Naskh for Akhbar MT,
// and a Latin face with the designed metrics.
inline constexpr std::string_view kArabicStandIn = "Noto Sans Arabic UI";
inline constexpr std::string_view kNaskhStandIn = "Noto Naskh Arabic UI";
inline constexpr std::string_view kLatinStandIn = "Liberation Sans";

// The stand-in for a designed face's Arabic letters.
constexpr std::string_view arabicStandIn(std::string_view designed) {
    return designed == kAkhbar ? kNaskhStandIn : kArabicStandIn;
}

}  // namespace vadem::ui::faces
