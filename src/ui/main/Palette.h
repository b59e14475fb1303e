#pragma once

#include "ui/controls/Design.h"

// The main window's designed colours that its handlers set at run time, in one place: the
// result list's colour tells the user which kind of search filled it.
namespace vadem::ui::palette {

inline constexpr Rgb kNotFound{255, 0, 0};   // the not-found notice, a failed lookup
inline constexpr Rgb kTradeName{0, 128, 0};  // trade names, letters in a scientific name
inline constexpr Rgb kScientificName{30, 157, 242};
inline constexpr Rgb kPrice{255, 128, 128};  // a price, a price range
inline constexpr Rgb kPriceAndName{128, 128, 0};
inline constexpr Rgb kFormGroup{255, 128, 0};  // alternatives of one dosage-form group
inline constexpr Rgb kCategory{250, 90, 126};
inline constexpr Rgb kYear{187, 123, 4};
inline constexpr Rgb kCompany{232, 125, 247};

// The intro panel's link caption, and under the mouse.
inline constexpr Rgb kLink{255, 128, 0};
inline constexpr Rgb kLinkHover{0, 255, 0};

}  // namespace vadem::ui::palette
