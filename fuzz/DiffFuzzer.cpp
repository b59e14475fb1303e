// libFuzzer target: two registers from one input, split at its first NUL byte (which no
// register holds), each read as import reads a CSV file; one that is refused is an empty
// register. A register compared with itself shows nothing; the comparison turned round
// swaps added and removed; the CSV report has one line per difference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/Csv.h"
#include "data/RegisterCsv.h"
#include "data/RegisterDiff.h"

namespace {

using namespace vadem;

data::RegisterText registerOf(std::string_view text) {
    data::ImportResult read = data::readRegisterCsv(text);
    return read.ok() ? data::registerText(read.cells) : data::RegisterText{};
}

std::size_t differences(const data::RegisterDiff& d) {
    // A moved price is one line, and so is every other changed cell.
    std::size_t n = d.added.size() + d.removed.size();
    for (const auto& change : d.changed)
        n += change.cells.size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const data::RegisterText before = registerOf(input.substr(0, nul));
    const data::RegisterText after =
        registerOf(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));

    for (const auto* reg : {&before, &after}) {
        const data::RegisterDiff self = data::diffRegisters(*reg, *reg);
        if (!self.same()) std::abort();
        if (data::diffCsv(self, *reg, *reg) != "change,ID,TX,column,old,new\r\n") std::abort();
    }
    const data::RegisterDiff forth = data::diffRegisters(before, after);
    const data::RegisterDiff back = data::diffRegisters(after, before);
    if (forth.added.size() != back.removed.size() || forth.removed.size() != back.added.size() ||
        forth.changed.size() != back.changed.size() ||
        forth.priceChanges() != back.priceChanges()) {
        std::abort();
    }
    if (data::describeDiff(forth, before, after).empty()) std::abort();
    const data::csv::Parsed lines = data::csv::parse(data::diffCsv(forth, before, after));
    if (!lines.ok || lines.records.size() != 1 + differences(forth)) std::abort();
    return 0;
}
