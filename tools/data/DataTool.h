#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vadem::data {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // rejected input, failed write, or check findings
inline constexpr int kExitUsage = 2;

// The whole of `vadem-data`: `args` are the words after the program name.
int runDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vadem::data
