/*
 * Looks up a campaign text by turning its entry number into decimal text and using that as the
 * resource key; for example, 118 becomes "118".
 */
#include "ui/campaign/StringTable.h"

#include <string>

namespace vadem::resources {
std::string_view campaignResource(std::string_view key);
}

namespace vadem::ui {

std::string_view campaignText(int entry) {
    return resources::campaignResource(std::to_string(entry));
}

}  // namespace vadem::ui
