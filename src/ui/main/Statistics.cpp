// Ingredient-count statistics.
#include <string>
#include <string_view>

#include "search/AlternativeScans.h"
#include "ui/main/FormVadem717.h"

namespace vadem::ui {
namespace {

constexpr std::string_view kMeaning =
    "يتخيل البعض انه من الصعوبة كتابة المنتجات التي تحتوي علي اكثر من ثلاثة مركبات بالاسم "
    "العلمي لكن عندما يعلم ان اقل من 3 لكل مائة هي فقط تحمل هذه الصفة فلا مجال للخوف من هذه "
    "النقطة وللعلم ان هذه المنتجات المركبة هي عبارة عن ادوية فيتامينات ومطهرات مهبلية يمكن "
    "كتابتها بوظيفتها";
constexpr std::string_view kOfTotal = " %of total drugs";

}  // namespace

void FormVadem717::wireStatistics() {
    Command13->onClick = [this] { PPPCounting->setVisible(true); };
    Command12->onClick = [this] { hidePanel(PPPCounting); };

    // Every row counts and every share is of the products in the register, so that the
    // four figures stand on one base. No colour or notice.
    // The status line says what the list now holds: left as it was, it would describe
    // the previous search beside a list that is not its result.
    struct Counting {
        Button* button;
        int maxPlusSigns;
        std::string_view message;
        std::string_view status;
    };
    const Counting countings[] = {
        {Command8, 0, "The products contains Only on active conistituent  =   ",
         "All drugs which contain only one active ingredient"},
        {Command9, 1, "The products contains only -one or Two -active conistituent  =   ",
         "All drugs which contain one or two active ingredients"},
        {Command10, 2, "The products contains only -1 or 2 or 3 -active conistituent  =   ",
         "All drugs which contain 1, 2 or 3 active ingredients"},
        {Command14, 3, "The products contains only -1 or 2 or 3 or 4-active conistituent  =   ",
         "All drugs which contain 1, 2, 3 or 4 active ingredients"},
    };
    for (const Counting& c : countings) {
        c.button->onClick = [this, c] {
            listRows(search::ingredientCountRows(index(), c.maxPlusSigns));
            setStatusWithCount(std::string(c.status));
            const int percent = search::sharePercent(List1->count(), table_.productCount());
            services_.messageBox(std::string(c.message) + std::to_string(percent) +
                                 std::string(kOfTotal));
        };
    }

    Command11->onClick = [this] { services_.messageBox(kMeaning); };
}

}  // namespace vadem::ui
