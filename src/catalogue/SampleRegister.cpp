#include "catalogue/SampleRegister.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vadem {
namespace {

// Every 375th product of resources/sample-register.csv (tests check that each is there,
// so a new sample cannot leave this list behind).
constexpr std::array kSampleProducts = {
    SampleProduct{"ALAMOR 25 MG 100 Tab", "41491"},
    SampleProduct{"Asusor 125mg/5ml oral syrup", "42144"},
    SampleProduct{"BANILAN 250MG CAPS", "15312/1992"},
    SampleProduct{"bolimet 5mg/5ml PD. FOR ORAL SUSP", "25251"},
    SampleProduct{"Cefimet plus tab 400mg", "39493"},
    SampleProduct{"COFURE 3MG CHEWABLE TAB", "29607"},
    SampleProduct{"DAREX 50 MG I.M./I.V. VIAL", "42050"},
    SampleProduct{"Doputex 1gm caps", "41675"},
    SampleProduct{"Esetor 75mg Tablets", "27503"},
    SampleProduct{"Fepefimet 600 mg hard gelatin cap", "41339"},
    SampleProduct{"GALARA SYRUP 40MG/ML", "26785/2000"},
    SampleProduct{"Hamopril 40mg retard tab", "34173"},
    SampleProduct{"Ilotazol Hard Gelatin Cap", "IMP-15884"},
    SampleProduct{"JARILAN 850 MG F.C. Tabs", "25756"},
    SampleProduct{"Kipacef 250mg TABLETS", "36426"},
    SampleProduct{"Lepukade 100 mg s.r. tab", "39055"},
    SampleProduct{"MANOL SOFT GELATIN CAPS 0.5MG", "31067"},
    SampleProduct{"mokozilan 5mg cap", "IMP-41049"},
    SampleProduct{"NASIVALEX 2% 15 cream", "38826"},
    SampleProduct{"Nunor 60 mg tab", "37351"},
    SampleProduct{"OVOZOFEN 400MG 30 CAP", "25681"},
    SampleProduct{"Pevikesta 2.5mg/5ml oral syrup", "18624"},
    SampleProduct{"Pulon 60mg s.r. tab", "32787"},
    SampleProduct{"RINISEX JUNIOR EYE DROPS", "13512"},
    SampleProduct{"Segan 100 mg 14 film coated tab", "40886"},
    SampleProduct{"SOPAX Paed. Drops 7.5MG/ML", "15505"},
    SampleProduct{"TEPAX 200 MG/5ML paed. drops", "18097"},
    SampleProduct{"Tutipa 5mg film coated tab", "36870/2006"},
    SampleProduct{"Vedor 1 gm infusion bottle", "20814/1996"},
    SampleProduct{"Vutera s.c. inj 250mg", "22475"},
    SampleProduct{"Zekelimet capsules", "14479"},
    SampleProduct{"Bomade Syrup", "IMP-6621"},
};

// Enough to survive a sample edited in places, far more than chance: a real register has
// none of these invented names. Counted by product, so that one name repeated is one.
constexpr int kEnough = static_cast<int>(kSampleProducts.size()) / 4;

bool blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A trade name as a spreadsheet's edits leave it recognisable: letter case (UPPER(), PROPER())
// and blanks (one added at an end, two for one, a non-breaking one) do not count.
void fold(std::string_view name, std::string& into) {
    into.clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (blank(c)) continue;
        if (c == '\xC2' && i + 1 < name.size() && name[i + 1] == '\xA0') {
            ++i;  // U+00A0, the non-breaking space
            continue;
        }
        into += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
}

// The first two bytes fold() keeps of `name` as one number (0 where it keeps fewer): most
// rows of a register are passed over by these alone, without folding the whole name.
unsigned head(std::string_view name) {
    unsigned out = 0;
    int kept = 0;
    for (std::size_t i = 0; i < name.size() && kept < 2; ++i) {
        const char c = name[i];
        if (blank(c)) continue;
        if (c == '\xC2' && i + 1 < name.size() && name[i + 1] == '\xA0') {
            ++i;
            continue;
        }
        const char f = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        out = (out << 8) | static_cast<unsigned char>(f);
        ++kept;
    }
    return kept == 2 ? out : out << 8;
}

// An id by its digits: "IMP-15884", "SA-15884" and "15884" are one id.
void digits(std::string_view id, std::string& into) {
    into.clear();
    for (char c : id)
        if (c >= '0' && c <= '9') into += c;
}

struct Folded {
    std::string name;
    std::string id;  // its digits
    std::size_t product = 0;
};

// The products looked for, folded once and sorted by name, and the heads of their names.
struct Looked {
    std::vector<Folded> products;
    std::bitset<65536> heads;
};

const Looked& looked() {
    static const Looked all = [] {
        Looked out;
        for (std::size_t i = 0; i < kSampleProducts.size(); ++i) {
            Folded f;
            fold(kSampleProducts[i].tradeName, f.name);
            digits(kSampleProducts[i].id, f.id);
            f.product = i;
            out.heads.set(head(kSampleProducts[i].tradeName));
            out.products.push_back(std::move(f));
        }
        std::sort(out.products.begin(), out.products.end(),
                  [](const Folded& a, const Folded& b) { return a.name < b.name; });
        return out;
    }();
    return all;
}

}  // namespace

bool isSampleRegister(const DrugTable& table) {
    const Looked& sample = looked();
    const std::vector<Folded>& products = sample.products;
    std::bitset<kSampleProducts.size()> found;
    std::string name, id;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::string_view tx = table.cell(Column::TX, row);
        if (tx.empty() || !sample.heads.test(head(tx))) continue;
        fold(tx, name);
        auto it =
            std::lower_bound(products.begin(), products.end(), name,
                             [](const Folded& p, const std::string& n) { return p.name < n; });
        if (it == products.end() || it->name != name) continue;
        // The id cleared, or prefixed, still counts; another number is another product (one
        // the user typed under the sample's name).
        digits(table.cell(Column::ID, row), id);
        if (!id.empty() && id != it->id) continue;
        found.set(it->product);
        if (static_cast<int>(found.count()) >= kEnough) return true;
    }
    return false;
}

std::span<const SampleProduct> sampleProducts() {
    return kSampleProducts;
}

}  // namespace vadem
