#include "catalogue/SampleRegister.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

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
// none of these invented names.
constexpr int kEnough = static_cast<int>(kSampleProducts.size()) / 4;

}  // namespace

bool isSampleRegister(const DrugTable& table) {
    int found = 0;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::string_view id = table.cell(Column::ID, row);
        if (id.empty()) continue;
        const bool known = std::any_of(
            kSampleProducts.begin(), kSampleProducts.end(), [&](const SampleProduct& p) {
                return p.id == id && p.tradeName == table.cell(Column::TX, row);
            });
        if (known && ++found >= kEnough) return true;
    }
    return false;
}

std::span<const SampleProduct> sampleProducts() {
    return kSampleProducts;
}

}  // namespace vadem
