#pragma once

#include <string>

#include "ui/common/Faces.h"
#include "ui/controls/Design.h"

// The look the update's two steps share (its columns, FormMapping, and its preview,
// FormUpdate): one window after the other, drawn alike.
namespace vadem::ui::update_look {

inline const std::string kArabic{faces::kArabicTransparent};
inline const std::string kLatin{faces::kSansSerif};
inline constexpr Rgb kBack{236, 244, 250};
inline constexpr Rgb kCaptionBlue{5, 29, 163};
inline constexpr Rgb kData{0, 0, 0};

}  // namespace vadem::ui::update_look
