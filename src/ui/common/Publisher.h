#pragma once

#include <string_view>

// The publisher's details that the windows show. Placeholders until the publishing
// association sets its own: they are clearly not real numbers or addresses.
namespace vadem::publisher {

inline constexpr std::string_view kTelephone = "000-000-0000";
inline constexpr std::string_view kAssociation = "رابطة الصيادلة";
inline constexpr std::string_view kCommittee = "لجنة الدواء بالاسم العلمي";
inline constexpr std::string_view kWebAddress = "http://www.example.org/generic-name-campaign";

}  // namespace vadem::publisher
