// The scenario runner's line parser on any bytes: a command, a skipped line, or an
// error with its reason; never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    auto parsed = vadem::script::parseLine(line);
    // A failure always says why.
    if (!parsed && parsed.error().message.empty()) std::abort();
    return 0;
}
