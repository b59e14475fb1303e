// The main window as designed: every control with its place (twips), look and caption.
#include "ui/common/Faces.h"
#include "ui/common/Publisher.h"
#include "ui/main/FormVadem717.h"

namespace vadem::ui {
namespace {

// The face names are held as std::string here so that each Look below and captionLook's default
// argument can take them directly. Every Arabic-faced control uses kArabic, so changing it changes
// every one of them.
const std::string kArabic(faces::kArabicTransparent);
const std::string kSans(faces::kSansSerif);
// kGrey is shared by the grey search panels, Label31's back, the grey captions of the detail strip
// (Label24, Label23) and Label11's text, so changing it recolours all of them together.
constexpr Rgb kGrey{192, 192, 192};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kCaptionBlue{5, 29, 163};
constexpr Rgb kOrange{255, 128, 0};
// kDetailBack is the back of every label made through detail() and of Label22, so the detail panel
// reads as one dark band behind its data.
constexpr Rgb kDetailBack{64, 64, 64};
constexpr Rgb kDetailGreen{128, 255, 128};
constexpr Rgb kCompanyGreen{169, 219, 51};

// A panel of the right-hand column and the main search bar.
Look greyPanel() {
    // Only the back colour is set; every other field keeps Look's default. Picture1 to Picture3
    // and Picture5 to Picture8 use it.
    return {.back = kGrey};
}

// Captions over the boxes: transparent, no events.
Look captionLook(Rgb fore, double size, std::string font = kArabic) {
    // Transparent, so the caption shows its panel's colour through it. The font defaults to
    // kArabic; Label26 passes kSans for its Latin "ID".
    return {.fore = fore, .font = std::move(font), .size = size, .transparent = true};
}

// The data labels of the detail panel.
Look detail(Rgb fore, double size, Align align = Align::Center) {
    // Centred unless told otherwise; only Label24 and Label23, the two fixed captions of the top
    // row, pass Align::Left. The "<>" links copy this look and add a tip.
    return {.back = kDetailBack, .fore = fore, .font = kArabic, .size = size, .align = align};
}

// The window's title, given to Window in the constructor: the program's name, then the publisher's
// telephone and association constants, separated by runs of spaces, then an Arabic phrase.
// showSampleMark puts kSampleTitle in front of it and takes it away again.
std::string mainTitle() {
    return "VADEM 12.01    " + std::string(publisher::kTelephone) + "         " +
           std::string(publisher::kAssociation) + " ....حملة الدواء بالاسم العلمي ";
}

}  // namespace

// The order is relied on: entry 0 must equal kAllForms, because formFilter compares a box's text
// with it exactly and then filters nothing. The other 23 follow in alphabetical order, and the
// count must match the header's declaration of 24.
const std::array<std::string_view, 24> FormVadem717::kForms = {
    "All Forms", "amp",     "cap",   "cream",    "drop", "ear",    "eff",   "eye",
    "gel",       "granule", "hair",  "infusion", "inj",  "lotion", "nasal", "oint",
    "powder",    "solu",    "spray", "supp",     "sus",  "syr",    "tab",   "vial"};

// Window gets the design name, the title and a frame in twips: a client area of 10830 by 8190, a
// fixed border with no maximise button, and a base look of white 8.25 sans-serif on light blue
// that controls start from.
FormVadem717::FormVadem717(platform::Services& services, const DrugTable& table)
    : Window("FormVadem717", mainTitle(),
             Frame{.clientWidth = 10830,
                   .clientHeight = 8190,
                   .look = {.back = Rgb{89, 186, 244},
                            .fore = Rgb{255, 255, 255},
                            .font = kSans,
                            .size = 8.25,
                            .bold = false},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon",
                   .screenLeft = 630,
                   .screenTop = 825}),
      services_(services),
      table_(table) {
    // buildDesign has to come first. Every control pointer is nullptr until it runs, and the
    // wire*() calls dereference them: wireDetailPanel sets List1->onClick, and wireFinder sets
    // Command15's and Command16's.
    buildDesign();
    wireFrame();
    wireResultList();
    wireDetailPanel();
    wireNameSearches();
    wireCompanyAndId();
    wirePrices();
    wirePriceRange();
    wireCategories();
    wireFinder();
    wireAlternatives();
    wireStatistics();
    wireKeyboard();
}

FormVadem717::~FormVadem717() = default;

// The window's design as data, one control a statement, in the design's order: long, and
// read beside the design rather than in parts.
// NOLINTNEXTLINE(readability-function-size)
void FormVadem717::buildDesign() {
    // A vector copy of the 24 forms, because the ComboBox items are taken as a vector of strings.
    // ComboForms and Combo3 both get this list, so a form picked in either box goes through
    // formFilter the same way.
    std::vector<std::string> forms(kForms.begin(), kForms.end());

    // Top-level controls, from the topmost to the bottommost. Within a panel, boxes and
    // buttons come before labels: labels are drawn on their panel, under its boxes.
    Picture13 = &make<Panel>("Picture13", -1, nullptr, Rect{2100, 2340, 4845, 1695}, Look{});
    // The statistics panel, navy, over the result area; it is hidden at the end of this method.
    PPPCounting = &make<Panel>("PPPCounting", -1, nullptr, Rect{3780, 2445, 3255, 3945},
                               Look{.back = Rgb{0, 0, 128}});
    // The intro panel. It is not in the list hidden at the end, so it is the one opened panel
    // shown at start.
    PPPMSG = &make<Panel>("PPPMSG", -1, nullptr, Rect{-45, 7545, 10800, 7065},
                          Look{.back = Rgb{253, 206, 159}}, "intro");
    // The alternatives panel. Its buttons are made further down with this panel as parent.
    PPPPadil = &make<Panel>("PPPPadil", -1, nullptr, Rect{5115, 6405, 3225, 7065},
                            Look{.back = Rgb{128, 0, 128}});
    // The company list. It opens over the window, is hidden at start, and is last in the tab
    // order; setChoosesOnEnter below lets Enter choose from it.
    List2 = &make<ListBox>(
        "List2", -1, nullptr, Rect{615, 885, 615, 330},
        Look{.back = Rgb{0, 64, 0}, .fore = Rgb{255, 255, 192}, .font = kArabic, .size = 11.25},
        true);
    Picture11 = &make<Panel>("Picture11", -1, nullptr, Rect{180, 7740, 10605, 435},
                             Look{.back = Rgb{0, 64, 64}, .fore = Rgb{255, 255, 255}});
    Picture8 = &make<Panel>("Picture8", -1, nullptr, Rect{7245, 1290, 3495, 690}, greyPanel());
    Picture7 = &make<Panel>("Picture7", -1, nullptr, Rect{150, 1290, 7020, 900}, greyPanel());
    Picture6 = &make<Panel>("Picture6", -1, nullptr, Rect{7245, 4395, 3495, 825}, greyPanel());
    Picture1 = &make<Panel>("Picture1", -1, nullptr, Rect{7245, 2025, 3495, 690}, greyPanel());
    Picture2 = &make<Panel>("Picture2", -1, nullptr, Rect{7245, 2745, 3495, 765}, greyPanel());
    Picture3 = &make<Panel>("Picture3", -1, nullptr, Rect{7245, 3555, 3495, 810}, greyPanel());
    // The banner. LblSample is placed on it at the end, so the sample's mark stays in view
    // whatever else is shown.
    Picture4 = &make<Panel>("Picture4", -1, nullptr, Rect{0, 0, 10845, 1275},
                            Look{.back = Rgb{255, 255, 255}}, "banner");
    // The result list. Its tip carries the publisher's web address and telephone constants.
    // onListClick reads its selected entry's row to fill the detail panel.
    List1 = &make<ListBox>("List1", -1, nullptr, Rect{150, 2925, 7005, 2595},
                           Look{.back = Rgb{224, 224, 224},
                                .fore = Rgb{0, 128, 0},
                                .font = kArabic,
                                .size = 12,
                                .tip = "للتواصل: " + std::string(publisher::kWebAddress) +
                                       "  -  هاتف " + std::string(publisher::kTelephone)});
    Picture5 = &make<Panel>("Picture5", -1, nullptr, Rect{165, 6090, 10605, 1605}, greyPanel());
    Command4 = &make<Button>("Command4", -1, nullptr, Rect{4305, 5580, 2850, 480},
                             Look{.font = kArabic, .size = 15.75}, "البدائل");
    // The price-range panel. Its tip explains the search that Text8, Combo2 and Text9 carry out.
    Picture12 = &make<Panel>(
        "Picture12", -1, nullptr, Rect{7290, 5250, 3450, 810},
        Look{.back = kGrey,
             .tip = "اذا ارد حصر الادوية التي تتراوح اسعارها بين رقمين فادخل في المربع الاول "
                    "السعر الوسط ثم اختر رقما من القائمة ليعطيك الحد الاغلي والادني ويمكن حصر "
                    "النتائج بادخال حروف من الاسم التجاري"});
    Command5 = &make<Button>("Command5", -1, nullptr, Rect{150, 5580, 2190, 480},
                             Look{.bold = false}, "حملة الروشته بالاسم العلمي");
    Command13 = &make<Button>("Command13", -1, nullptr, Rect{2340, 5580, 1965, 480},
                              Look{.bold = false}, "تصنيف حسب عدد المكونات");
    // A large centred heading over the result list. It is made with an empty caption, so it stays
    // blank until something sets one.
    Label31 = &make<Label>(
        "Label31", -1, nullptr, Rect{135, 2295, 7020, 525},
        Look{.back = kGrey, .font = kArabic, .size = 18, .align = Align::Center, .border = true},
        "");

    // Letter and form finder.
    Combo4 =
        &make<ComboBox>("Combo4", -1, Picture13, Rect{285, 660, 1245, 420},
                        Look{.font = kSans, .size = 12, .bold = false}, ComboBox::Style::Editable);
    // The letters A to Z as one-character items, in order.
    for (char c = 'A'; c <= 'Z'; ++c)
        Combo4->addItem(std::string(1, c));
    // Pick-only over the 24 forms; runFinder passes its text through formFilter.
    Combo3 = &make<ComboBox>("Combo3", -1, Picture13, Rect{1575, 660, 1440, 405},
                             Look{.back = Rgb{192, 255, 192},
                                  .fore = Rgb{0, 128, 0},
                                  .font = kArabic,
                                  .size = 12,
                                  .tip = "بحث في شكل صيدلي معين"},
                             ComboBox::Style::PickOnly, forms);
    // "Find" runs runFinder, which clears List1 and lists the finder's products.
    Command16 = &make<Button>("Command16", -1, Picture13, Rect{3075, 660, 1605, 405},
                              Look{.bold = false}, "Find");
    Label9 = &make<Label>("Label9", -1, Picture13, Rect{30, 150, 5670, 495}, Look{.bold = false},
                          "جميع الادوية التي تبدأ بحرف معين وتنتمي الي احد الاشكال الصيدلانية");
    Label11 = &make<Label>("Label11", -1, Picture13, Rect{45, 1215, 3465, 450},
                           Look{.fore = kGrey, .font = std::string(faces::kAkhbar), .size = 11.25},
                           "اقترح هذا البحث احد الصيادلة المشاركين في الحملة");

    // Statistics.
    Look stat{.font = kArabic, .size = 12};
    // The buttons stack with no gap, each top being the previous top plus its height: 180, 780,
    // 1380, 1980, then 1980 + 630 = 2610 and 3210.
    Command8 = &make<Button>("Command8", -1, PPPCounting, Rect{60, 180, 3045, 600}, stat,
                             "ادوية تحتوي علي مادة فعالة واحدة");
    Command9 = &make<Button>("Command9", -1, PPPCounting, Rect{60, 780, 3045, 600}, stat,
                             "ادوية تحتوي مادة واحدة او اثنتين");
    Command10 = &make<Button>("Command10", -1, PPPCounting, Rect{60, 1380, 3045, 600}, stat,
                              "ادوية تحتوي علي ثلاثة مواد او اقل");
    Command14 = &make<Button>("Command14", -1, PPPCounting, Rect{60, 1980, 3045, 630},
                              Look{.bold = false}, "ادوية تحتوي عي اربعة مواد او اقل");
    Command11 = &make<Button>("Command11", -1, PPPCounting, Rect{60, 2610, 3045, 600}, stat,
                              "المغزي من الاحصائية");
    Command12 =
        &make<Button>("Command12", -1, PPPCounting, Rect{60, 3210, 3045, 600}, stat, "الغاء");

    // Intro panel.
    Look intro{.font = kArabic, .size = 14.25};
    // The two intro buttons sit side by side along the panel's foot. Command6 starts at 5340,
    // where Command7 (-15 + 5355) ends.
    Command7 = &make<Button>("Command7", -1, PPPMSG, Rect{-15, 5940, 5355, 855}, intro,
                             "الي دليل الادوية المصرية");
    Command6 = &make<Button>("Command6", -1, PPPMSG, Rect{5340, 5940, 5400, 855}, intro,
                             "دراسة تفصيلية  حول مشروع الروشته بالاسم العلمي");

    // Alternatives.
    static const std::array<const char*, 8> kGroups = {"جميع الاشكال الصيدلانية",
                                                       "الاقراص والكبسولات",
                                                       "المراهم والكريمات",
                                                       "اللبوس",
                                                       "الحقن",
                                                       "الاشربة",
                                                       "النقط",
                                                       "بخاخ"};
    // The eight group buttons form one control array: each is named "CMDBadil" and told apart by
    // its index k, which also picks its caption from kGroups. Each is 465 high at 1395 + 465k, so
    // k = 7 sits at 4650 and ends at 5115, exactly where Command3 begins.
    for (int k = 0; k < 8; ++k) {
        CMDBadil[static_cast<std::size_t>(k)] = &make<Button>(
            "CMDBadil", k, PPPPadil, Rect{210, 1395 + 465 * k, 2790, 465},
            Look{.font = kArabic, .size = 11.25}, kGroups[static_cast<std::size_t>(k)]);
    }
    // Below the group buttons: a button, the box Text6 and Cancel, top to bottom.
    Command3 =
        &make<Button>("Command3", -1, PPPPadil, Rect{210, 5115, 2790, 465},
                      Look{.font = kArabic, .size = 9.75}, "ادخل  باحرف انجليزية اشكال اخري");
    Text6 = &make<TextBox>("Text6", -1, PPPPadil, Rect{210, 5610, 2775, 465},
                           Look{.font = kArabic, .size = 11.25});
    Command2 = &make<Button>("Command2", -1, PPPPadil, Rect{210, 6150, 2790, 480},
                             Look{.font = kArabic, .size = 11.25}, "Cancel");
    // The panel's heading, made with an empty caption.
    Label29 = &make<Label>("Label29", -1, PPPPadil, Rect{210, 75, 2775, 615},
                           Look{.back = Rgb{0, 64, 0},
                                .fore = Rgb{255, 255, 192},
                                .font = kArabic,
                                .size = 11.25,
                                .align = Align::Center},
                           "");
    Label28 = &make<Label>(
        "Label28", -1, PPPPadil, Rect{210, 720, 2775, 525},
        Look{.fore = Rgb{0, 128, 0}, .font = kArabic, .size = 11.25, .align = Align::Center},
        "ابحث عن هذه المادة في هذه المجموعات");

    // Status strip. The designed top (510) lies below the strip's visible part; the
    // label is brought into view, centred in the strip.
    LLLStatus = &make<Label>("LLLStatus", -1, Picture11, Rect{-555, 60, 11130, 315},
                             Look{.fore = Rgb{255, 255, 255},
                                  .font = kArabic,
                                  .size = 9.75,
                                  .align = Align::Center,
                                  .transparent = true},
                             "");

    // Categories and years.
    Combo1 = &make<ComboBox>(
        "Combo1", -1, Picture8, Rect{105, 60, 1605, 450},
        Look{.back = Rgb{192, 255, 255}, .fore = Rgb{0, 128, 0}, .font = kArabic, .size = 14.25},
        ComboBox::Style::PickOnly, std::vector<std::string>{"Hospitals", "All Drugs", "Cancelled"});
    // Made with no items; nothing in this method adds any.
    ComboYear = &make<ComboBox>("ComboYear", -1, Picture8, Rect{1755, 60, 1620, 450},
                                Look{.back = Rgb{123, 223, 13},
                                     .fore = Rgb{0, 0, 192},
                                     .font = kArabic,
                                     .size = 14.25,
                                     .bold = false},
                                ComboBox::Style::PickOnly);

    // Main search bar.
    ComboForms = &make<ComboBox>("ComboForms", -1, Picture7, Rect{30, 375, 1440, 405},
                                 Look{.back = Rgb{192, 255, 192},
                                      .fore = Rgb{0, 128, 0},
                                      .font = kArabic,
                                      .size = 12,
                                      .tip = "بحث في شكل صيدلي معين"},
                                 ComboBox::Style::PickOnly, forms);
    Text1 = &make<TextBox>("Text1", -1, Picture7, Rect{1500, 405, 1440, 390},
                           Look{.back = Rgb{235, 193, 253},
                                .fore = Rgb{0, 0, 255},
                                .font = kArabic,
                                .size = 11.25,
                                .tip = "بحث بالاسم التجاري"});
    Text2 = &make<TextBox>("Text2", -1, Picture7, Rect{2970, 405, 1215, 390},
                           Look{.back = Rgb{197, 217, 254},
                                .font = kArabic,
                                .size = 11.25,
                                .tip = "بحث بالاسم العلمي"});
    // The narrow price box. onText7Change is the handler the header lists for it.
    Text7 = &make<TextBox>("Text7", -1, Picture7, Rect{4215, 405, 585, 390},
                           Look{.back = Rgb{255, 224, 192}, .fore = Rgb{192, 0, 0}, .bold = false});
    TextCoSearch = &make<TextBox>("TextCoSearch", -1, Picture7, Rect{4860, 405, 960, 390},
                                  Look{.back = Rgb{255, 192, 192},
                                       .fore = Rgb{255, 0, 0},
                                       .font = kArabic,
                                       .size = 11.25,
                                       .tip = "بحث بالشركة"});
    TextID = &make<TextBox>(
        "TextID", -1, Picture7, Rect{6255, 405, 735, 390},
        Look{.back = Rgb{255, 224, 192}, .fore = Rgb{0, 64, 64}, .font = kArabic, .size = 11.25});
    // A bordered "<>" label between the company box and the id box.
    Label19 = &make<Label>("Label19", -1, Picture7, Rect{5850, 405, 360, 390},
                           Look{.back = Rgb{255, 192, 192},
                                .fore = Rgb{255, 0, 0},
                                .font = kArabic,
                                .size = 15.75,
                                .border = true},
                           "<>");
    Label17 = &make<Label>("Label17", -1, Picture7, Rect{180, 90, 1230, 255},
                           captionLook(kCaptionBlue, 11.25), "الشكل الصيدلي");
    Label15 = &make<Label>("Label15", -1, Picture7, Rect{1575, 165, 1395, 240},
                           captionLook(kCaptionBlue, 9.75), "بحث بالاسم التجاري");
    Label16 = &make<Label>("Label16", -1, Picture7, Rect{2955, 150, 1275, 240},
                           captionLook(kCaptionBlue, 9.75), "بحث بالاسم العلمي");
    Label30 =
        &make<Label>("Label30", -1, Picture7, Rect{4290, 165, 525, 180},
                     Look{.fore = Rgb{192, 0, 0}, .bold = false, .transparent = true}, "بالسعر");
    Label18 = &make<Label>("Label18", -1, Picture7, Rect{4890, 180, 990, 240},
                           captionLook(kCaptionBlue, 9.75), "بحث بالشركة");
    Label26 = &make<Label>("Label26", -1, Picture7, Rect{6555, 180, 330, 210},
                           captionLook(kNavy, 9.75, kSans), "ID");

    // Generic-name segments.
    Look genBox{.back = Rgb{206, 243, 255}, .fore = Rgb{0, 0, 255}, .font = kArabic, .size = 12};
    // Three equal boxes, 1080 wide, at 105, 1200 and 2295: each left is the previous left plus
    // 1080 plus a 15-twip gap.
    TextGenEX1 = &make<TextBox>("TextGenEX1", -1, Picture6, Rect{105, 300, 1080, 420}, genBox);
    TextGenEX2 = &make<TextBox>("TextGenEX2", -1, Picture6, Rect{1200, 300, 1080, 420}, genBox);
    TextGenEX3 = &make<TextBox>("TextGenEX3", -1, Picture6, Rect{2295, 300, 1080, 420}, genBox);
    Label14 = &make<Label>("Label14", -1, Picture6, Rect{240, 15, 3090, 240},
                           captionLook(kNavy, 9.75), "اذا كان الاسم العلمي يتكون من اكثر من مركب ");

    // Partial names.
    Look partBox{.fore = Rgb{0, 0, 192}, .font = kArabic, .size = 12};
    // One look with the back changed before each make, so Text4 and Text5 share everything but
    // their colour.
    partBox.back = Rgb{255, 224, 192};
    Text4 = &make<TextBox>("Text4", -1, Picture1, Rect{105, 210, 1575, 405}, partBox);
    partBox.back = Rgb{192, 255, 192};
    Text5 = &make<TextBox>("Text5", -1, Picture1, Rect{1770, 210, 1605, 405}, partBox);
    Label4 = &make<Label>("Label4", -1, Picture1, Rect{255, 0, 1515, 240}, captionLook(kNavy, 9),
                          "جزء من الاسم العلمي");
    Label5 = &make<Label>("Label5", -1, Picture1, Rect{1770, 0, 1770, 225}, captionLook(kNavy, 9),
                          "جزء من الاسم التجاري");

    // Price panel.
    Text3 = &make<TextBox>("Text3", -1, Picture2, Rect{105, 285, 1560, 405},
                           Look{.back = Rgb{255, 255, 192},
                                .fore = Rgb{0, 0, 255},
                                .font = kArabic,
                                .size = 12,
                                .align = Align::Center,
                                .tip = "بحث بالسعر"});
    TextPriceTrade = &make<TextBox>("TextPriceTrade", -1, Picture2, Rect{1770, 285, 1605, 405},
                                    Look{.back = Rgb{192, 192, 255},
                                         .fore = Rgb{0, 0, 255},
                                         .font = kArabic,
                                         .size = 12,
                                         .tip = "بحث  بالاسم والسعر معا"});
    Label8 = &make<Label>("Label8", -1, Picture2, Rect{450, 45, 570, 210},
                          Look{.fore = kNavy, .bold = false, .transparent = true}, "السعر");
    Label6 = &make<Label>("Label6", -1, Picture2, Rect{1845, 45, 1485, 225}, captionLook(kNavy, 9),
                          "جزء من الاسم التجاري");

    // Trade-name segments and the finder's button.
    Look tradeBox{.back = Rgb{255, 192, 255}, .fore = Rgb{0, 0, 255}, .font = kArabic, .size = 12};
    // The three trade-name boxes. Command15 ends the same row and opens the finder.
    TextTradeEX1 = &make<TextBox>("TextTradeEX1", -1, Picture3, Rect{105, 285, 840, 420}, tradeBox);
    TextTradeEX2 = &make<TextBox>("TextTradeEX2", -1, Picture3, Rect{975, 285, 900, 420}, tradeBox);
    TextTradeEX3 =
        &make<TextBox>("TextTradeEX3", -1, Picture3, Rect{1905, 285, 1080, 420}, tradeBox);
    Command15 = &make<Button>("Command15", -1, Picture3, Rect{3000, 285, 450, 435},
                              Look{.bold = false}, "AS");
    Label10 = &make<Label>("Label10", -1, Picture3, Rect{270, 45, 2580, 240},
                           captionLook(kNavy, 9.75), "بحث بمقاطع صحيحة من الاسم التجاري");

    // Detail panel.
    Command1 =
        &make<Button>("Command1", -1, Picture5, Rect{9930, 60, 555, 330},
                      Look{.back = Rgb{244, 79, 166}, .font = kArabic, .size = 11.25}, "OPX");
    Label24 = &make<Label>("Label24", -1, Picture5, Rect{75, 75, 240, 285},
                           detail(kGrey, 12, Align::Left), "ID");
    LLLRegID = &make<Label>("LLLRegID", -1, Picture5, Rect{360, 75, 1680, 285},
                            detail(kDetailGreen, 9.75), "");
    LLLRegDate = &make<Label>("LLLRegDate", -1, Picture5, Rect{2100, 75, 1755, 285},
                              detail(kDetailGreen, 9.75), "");
    // onListClick replaces this caption with "was" and the old price at 8.25 when the price moved
    // in the last update, and restores "Price" at 9.75, the size designed here.
    Label23 = &make<Label>("Label23", -1, Picture5, Rect{3930, 75, 555, 285},
                           detail(kGrey, 9.75, Align::Left), "Price");
    LLLPrice = &make<Label>("LLLPrice", -1, Picture5, Rect{4500, 75, 630, 285},
                            detail(Rgb{255, 192, 255}, 9.75), "");
    Label22 =
        &make<Label>("Label22", -1, Picture5, Rect{5160, 75, 255, 285},
                     Look{.back = kDetailBack, .fore = Rgb{212, 208, 200}, .bold = false}, "Per");
    LLLUnit = &make<Label>("LLLUnit", -1, Picture5, Rect{5460, 75, 630, 285},
                           detail(kDetailGreen, 9.75), "");
    LLLUT = &make<Label>("LLLUT", -1, Picture5, Rect{6105, 75, 1065, 285},
                         detail(kDetailGreen, 9.75), "");
    LLLLICTYPE = &make<Label>("LLLLICTYPE", -1, Picture5, Rect{7245, 75, 2655, 285},
                              detail(kDetailGreen, 9.75), "");
    // The full-width scientific-name row. onListClick sets its font to 8 when the caption is over
    // 60 characters and to 10 otherwise, so the 9 designed here holds only until the first click.
    LLLGen =
        &make<Label>("LLLGen", -1, Picture5, Rect{60, 420, 9585, 300}, detail(kDetailGreen, 9), "");
    LLLCo =
        &make<Label>("LLLCo", -1, Picture5, Rect{60, 780, 9585, 330}, detail(kCompanyGreen, 9), "");
    LLLCoL = &make<Label>("LLLCoL", -1, Picture5, Rect{60, 1185, 9585, 345},
                          detail(kCompanyGreen, 9), "");
    // The three "<>" links stand to the right of the LLLGen, LLLCo and LLLCoL rows (tops 420, 780,
    // 1185). They copy one look, and its tip is changed before each make; Label21's tip is
    // cleared, so it shows none.
    Look link = detail(kOrange, 15.75);
    link.tip = "البدائل";
    Label2 = &make<Label>("Label2", -1, Picture5, Rect{9660, 420, 825, 300}, link, "<>");
    link.tip = "ادوية هذه الشركة";
    Label7 = &make<Label>("Label7", -1, Picture5, Rect{9660, 780, 855, 330}, link, "<>");
    link.tip.clear();
    Label21 = &make<Label>("Label21", -1, Picture5, Rect{9660, 1185, 855, 345}, link, "<>");

    // Price range.
    Look range{.font = kArabic, .size = 11.25};
    // The middle price goes in Text8, the spread in Combo2, and trade-name letters in Text9.
    Text8 = &make<TextBox>("Text8", -1, Picture12, Rect{90, 315, 675, 390}, range);
    Look span = range;
    span.tip =
        "اذا كتبت في المربع الايسر 7 والمربع الايمن مقطع من الاسم التجاري واخترت من هذه القائمة "
        "القيمة 2فان النتيجة هي ظهور جميه الادوية التي تتراوح اسعارها ما بين 5و9 وتحتوي اسمها "
        "التجاري علي المقطع المدخل في المربع الايمن";
    // Editable, so a spread not in the list can be typed. The items are kept as text, exactly as
    // they are shown.
    Combo2 = &make<ComboBox>(
        "Combo2", -1, Picture12, Rect{780, 300, 870, 390}, span, ComboBox::Style::Editable,
        std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00", "2.00", "3.00", "5.00",
                                 "7.00", "9.00", "15.0", "20.0", "50.0"});
    Text9 = &make<TextBox>("Text9", -1, Picture12, Rect{2130, 315, 1185, 390}, range);
    Label1 =
        &make<Label>("Label1", -1, Picture12, Rect{90, 45, 3390, 240}, captionLook(kNavy, 9.75),
                     "ادوية يتراوح سعرها بين قيمتين وبها هذه الاحرف");

    // Tab order: the search bar left to right (the boxes take English), then the column
    // of search panels top to bottom, each row left to right, then the result list, the
    // row of buttons and the detail panel. The panels that open over the window follow
    // the control that opens them; controls under a shown panel are passed over.
    std::vector<Control*> order = {
        ComboForms,   Text1,     Text2,     Text7,     TextCoSearch,   TextID,       Combo1,
        ComboYear,    Text4,     Text5,     Text3,     TextPriceTrade, TextTradeEX1, TextTradeEX2,
        TextTradeEX3, Command15, Combo4,    Combo3,    Command16,      TextGenEX1,   TextGenEX2,
        TextGenEX3,   Text8,     Combo2,    Text9,     List1,          Command5,     Command13,
        Command8,     Command9,  Command10, Command14, Command11,      Command12,    Command4};
    for (Button* b : CMDBadil)
        order.push_back(b);
    for (Control* c : std::initializer_list<Control*>{Command3, Text6, Command2, Command1, Command7,
                                                      Command6, List2})
        order.push_back(c);
    setTabOrder(std::move(order));
    // Enter in the company list chooses the company under the selection.
    List2->setChoosesOnEnter(true);
    // The tooltip adds the keyboard route, kAlternativesKeys, to the button's caption word,
    // because the button itself answers the mouse only.
    Command4->setToolTip("البدائل  (" + std::string(kAlternativesKeys) + ")");

    // Not of the design: the sample's mark, on the banner between the program's name and
    // its Arabic title, so that it stays in sight whatever the status line says.
    LblSample = &make<Label>("LblSample", -1, Picture4, Rect{4725, 165, 2250, 660},
                             Look{.back = Rgb{255, 255, 224},
                                  .fore = Rgb{192, 0, 0},
                                  .font = kArabic,
                                  .size = 9.75,
                                  .align = Align::Center,
                                  .border = true,
                                  .tip = std::string(kSampleStatus)},
                             "SAMPLE: invented prices\nعينة: أسعار وهمية");

    // Hidden at start.
    LblSample->setVisible(false);
    Picture13->setVisible(false);
    PPPCounting->setVisible(false);
    PPPPadil->setVisible(false);
    List2->setVisible(false);
}

}  // namespace vadem::ui
