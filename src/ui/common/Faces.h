#pragma once

#include <array>
#include <string_view>

// The font faces the design names. Each view maps them onto faces it has (on Linux the
// Qt view substitutes installed ones; on Windows they are the system's own).
namespace vadem::ui::faces {

inline constexpr std::string_view kArabicTransparent = "Arabic Transparent";
inline constexpr std::string_view kSansSerif = "MS Sans Serif";
inline constexpr std::string_view kAkhbar = "Akhbar MT";
inline constexpr std::array<std::string_view, 3> kAll = {kArabicTransparent, kSansSerif, kAkhbar};
// What a control and its window leave unsaid.
inline constexpr std::string_view kDefault = kSansSerif;

}  // namespace vadem::ui::faces
