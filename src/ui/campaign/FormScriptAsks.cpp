#include "ui/campaign/FormScriptAsks.h"

#include <string>

#include "ui/controls/Publisher.h"

namespace vadem::ui {
namespace {

std::string campaignTitle() {
    return std::string(publisher::kCommittee) + " - " + std::string(publisher::kAssociation) +
           "     " + std::string(publisher::kTelephone) + "     حملة الروشته بالاسم العلمي";
}

}  // namespace

FormScriptAsks::FormScriptAsks(platform::Services& services)
    : Window("FormScriptAsks", campaignTitle(),
             Frame{.clientWidth = 10080,
                   .clientHeight = 8115,
                   .look = {.back = Rgb{0, 64, 64}, .font = "Arabic Transparent", .size = 8.25},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon"}),
      services_(services) {
    buildDesign();
}

void FormScriptAsks::buildDesign() {}

void FormScriptAsks::Load() {
    services_.placeTopMost(name());
    services_.activateKeyboardLayout(platform::kArabicLayout);
}

}  // namespace vadem::ui
