#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "catalogue/DrugTable.h"
#include "platform/Services.h"
#include "search/Scans.h"
#include "search/SearchIndex.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Control.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// The main window: its controls with their design, and the handlers of every search.
// Controls keep their designed names, so that code and design tables read alike.
// Handlers live in one file per subsystem (start-up and frame, result list, detail
// panel, name searches, company and id, prices, price range, categories, finder,
// alternatives, statistics); each file's wire*() connects its handlers.
class FormVadem717 final : public Window {
public:
    // The table must outlive the window; Load fills it and builds the search index.
    FormVadem717(platform::Services& services, const DrugTable& table);
    ~FormVadem717() override;
    FormVadem717(const FormVadem717&) = delete;
    FormVadem717& operator=(const FormVadem717&) = delete;

    // Shows the campaign window, creating it (and running its Load) when it is not open.
    std::function<void()> showCampaign;

    // Updating the register (the program does it): Ctrl+O takes a register file, Ctrl+Shift+Z
    // undoes the last update, Ctrl+P lists the prices that moved in it, Ctrl+I says which
    // register is shown.
    std::function<void()> openRegisterFile;
    std::function<void()> undoLastUpdate;
    std::function<void()> listChangedPrices;
    // Ctrl+I: which register is shown, where it came from and when (in the status line).
    std::function<void()> aboutRegister;
    // The price a row had before the last update, when it moved ("12.50"), and how much.
    struct OldPrice {
        std::string price;
        std::string change;                      // "+12.0%"
        std::string before = "the last update";  // what moved it: "before the last update"
    };
    std::function<std::optional<OldPrice>(int row)> oldPriceOf;
    // Lists `rows` (the prices that moved, largest rise first) and says what the list is
    // (`what`: kChangedPrices after an update).
    void showChangedPrices(const std::vector<int>& rows, std::string_view what = kChangedPrices);
    static constexpr std::string_view kChangedPrices =
        "Prices changed in the last update (largest rise first)";
    static constexpr std::string_view kChangedByUndo =
        "Prices changed by undoing the last update (largest rise first)";

    // Start-up. Loads the table through `loadTable`, whose error is the message to show.
    // On failure the message has been shown and is returned; the program ends with
    // status 1.
    Result<void> Load(const std::function<Result<void>()>& loadTable);
    // Builds what the searches read (the index: milliseconds, and megabytes to touch) ahead
    // of the first search. The views call it once the window is on screen, so that opening
    // the window does not wait for it; a search before then builds it itself.
    void prepareSearches() const { (void)index(); }
    // The register shown is the bundled sample: the title and the status line say that its
    // products and prices are invented. Off: the designed title again.
    void showSampleMark(bool on = true);

    // The register was replaced while the program runs: the window starts over as at
    // start-up (boxes and lists emptied, the panels closed, the detail panel blank, the
    // company list made from the new register),
    // `swapTable` puts the new register in place, and the search the user had typed into the
    // focused box runs again on it.
    void startOver(const std::function<void()>& swapTable);
    // A scan that yields is running (a register must not be swapped under it).
    bool scanning() const { return scanning_ > 0; }
    // Asks the running scan to stop at its next yield; `onScanEnded` runs once it has.
    void stopScanThen(std::function<void()> onScanEnded);
    // Held around a scan that yields.
    class Scanning final {
    public:
        explicit Scanning(FormVadem717& w) : w_(w) { ++w_.scanning_; }
        Scanning(const Scanning&) = delete;
        Scanning& operator=(const Scanning&) = delete;
        ~Scanning();

    private:
        FormVadem717& w_;
    };
    static constexpr std::string_view kSampleTitle =
        "SAMPLE: invented products and prices - اصناف واسعار وهمية - ";
    static constexpr std::string_view kSampleStatus =
        "SAMPLE REGISTER: its products and prices are invented. Not for use with patients.";

    // The reset and the not-found notice shared by all searches.
    void QQClearForm();
    void QQTrySearchRong();

    // The search convention: List1 gets the trade names of `rows` (each entry keeping its
    // row), the colour (none: keep the list's colour), then the status line is
    // `description` followed by the count, then the notice when `notice` is true.
    void showSearch(const search::Rows& rows, std::optional<Rgb> color, std::string description,
                    bool notice);
    // Only the list part of the convention.
    void listRows(const search::Rows& rows);
    // `description` + "       Found item  =   " + the number of entries of List1.
    void setStatusWithCount(std::string description);
    // The status line is one line: a description that would push the count out of it has
    // its longest quoted texts cut (ending in "..."), never the count (`suffix`).
    static std::string fitStatus(std::string description, std::string_view suffix);
    static constexpr std::size_t kStatusChars = 130;
    void setStatus(std::string caption) { LLLStatus->setCaption(std::move(caption)); }

    // Lets the window handle input once, for the scans that yield per row. Returns false
    // when a newer search has touched List1 meanwhile: the running scan then stops and
    // adds nothing more.
    bool yieldDuringScan(long listRevisionAtStart);

    const DrugTable& table() const { return table_; }
    // Built at the first search, or ahead by prepareSearches().
    const search::SearchIndex& index() const {
        if (!index_) index_.emplace(table_);
        return *index_;
    }
    platform::Services& services() const { return services_; }

    static constexpr std::string_view kFoundItem = "       Found item  =   ";
    static constexpr std::string_view kNoticeEnglish = "You try to search about unregistered drug";
    static constexpr std::string_view kNoticeArabic = "انت تحاول البحث عن دواء غير مسجل";

    // --- Frame (start-up, intro panel, banner, status strip, campaign buttons)
    Panel* Picture13 = nullptr;
    Panel* PPPCounting = nullptr;
    Panel* PPPMSG = nullptr;
    Panel* PPPPadil = nullptr;
    ListBox* List2 = nullptr;
    Panel* Picture11 = nullptr;
    Panel* Picture8 = nullptr;
    Panel* Picture7 = nullptr;
    Panel* Picture6 = nullptr;
    Panel* Picture1 = nullptr;
    Panel* Picture2 = nullptr;
    Panel* Picture3 = nullptr;
    Panel* Picture4 = nullptr;
    Label* LblSample = nullptr;  // the sample's mark, shown while the sample is
    ListBox* List1 = nullptr;
    Panel* Picture5 = nullptr;
    Button* Command4 = nullptr;
    Panel* Picture12 = nullptr;
    Button* Command5 = nullptr;
    Button* Command13 = nullptr;
    Label* Label31 = nullptr;
    Button* Command7 = nullptr;
    Button* Command6 = nullptr;
    Button* Command1 = nullptr;
    Label* LLLStatus = nullptr;

    // --- Detail panel
    Label* Label24 = nullptr;
    Label* LLLRegID = nullptr;
    Label* LLLRegDate = nullptr;
    Label* Label23 = nullptr;
    Label* LLLPrice = nullptr;
    Label* Label22 = nullptr;
    Label* LLLUnit = nullptr;
    Label* LLLUT = nullptr;
    Label* LLLLICTYPE = nullptr;
    Label* LLLGen = nullptr;
    Label* LLLCo = nullptr;
    Label* LLLCoL = nullptr;
    Label* Label2 = nullptr;
    Label* Label7 = nullptr;
    Label* Label21 = nullptr;

    // --- Name searches
    ComboBox* ComboForms = nullptr;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    Label* Label17 = nullptr;
    Label* Label15 = nullptr;
    Label* Label16 = nullptr;
    TextBox* Text4 = nullptr;
    TextBox* Text5 = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    TextBox* TextGenEX1 = nullptr;
    TextBox* TextGenEX2 = nullptr;
    TextBox* TextGenEX3 = nullptr;
    TextBox* TextTradeEX1 = nullptr;
    TextBox* TextTradeEX2 = nullptr;
    TextBox* TextTradeEX3 = nullptr;
    Label* Label14 = nullptr;
    Label* Label10 = nullptr;

    // --- Company and registration id
    TextBox* TextCoSearch = nullptr;
    Label* Label18 = nullptr;
    Label* Label19 = nullptr;
    TextBox* TextID = nullptr;
    Label* Label26 = nullptr;

    // --- Prices and price range
    TextBox* Text7 = nullptr;
    Label* Label30 = nullptr;
    TextBox* Text3 = nullptr;
    TextBox* TextPriceTrade = nullptr;
    Label* Label8 = nullptr;
    Label* Label6 = nullptr;
    Label* Label1 = nullptr;
    TextBox* Text8 = nullptr;
    ComboBox* Combo2 = nullptr;
    TextBox* Text9 = nullptr;

    // --- Categories and years
    ComboBox* Combo1 = nullptr;
    ComboBox* ComboYear = nullptr;

    // --- Letter and form finder
    Button* Command15 = nullptr;
    Label* Label9 = nullptr;
    ComboBox* Combo4 = nullptr;
    ComboBox* Combo3 = nullptr;
    Button* Command16 = nullptr;
    Label* Label11 = nullptr;

    // --- Alternatives
    Label* Label29 = nullptr;
    Label* Label28 = nullptr;
    std::array<Button*, 8> CMDBadil{};
    Button* Command3 = nullptr;
    TextBox* Text6 = nullptr;
    Button* Command2 = nullptr;

    // --- Statistics
    Button* Command8 = nullptr;
    Button* Command9 = nullptr;
    Button* Command10 = nullptr;
    Button* Command14 = nullptr;
    Button* Command11 = nullptr;
    Button* Command12 = nullptr;

    // The 24 dosage forms of ComboForms and Combo3, "All Forms" first.
    static const std::array<std::string_view, 24> kForms;
    static constexpr std::string_view kAllForms = "All Forms";
    // The scans' form filter for a form box's text: "All Forms" (exactly) filters nothing.
    static search::FormFilter formFilter(std::string_view formText) {
        if (formText == kAllForms) return search::kEveryForm;
        return formText;
    }

    // Handlers that other subsystems call.
    void onComboFormsClick();
    void onText7Change();
    void onListClick();
    // Opens the alternatives panel for the product shown; without one, `explain` says so
    // in a message box.
    void openAlternatives(bool explain);
    // Hides a panel; a focus left inside it goes to the result list it covered.
    void hidePanel(Panel* panel);

    // A listed product as a pharmacist copies it into a spreadsheet or a message: trade
    // name, scientific name, price, pack, company and registration id, tab-separated.
    std::string registrationLine(int row) const;
    // What the pointer resting on entry `i` of the result list shows: the product's
    // scientific name, price, pack and company; nothing for a notice line.
    std::string resultToolTip(int i) const;
    // Ctrl+C in the result list: the selected product's line. Nothing without one.
    void copySelectedResult();
    // The whole result list, a heading line first, one product a line.
    void copyResultList();

    // The keyboard way to the alternatives (Command4 answers the mouse only).
    static constexpr std::string_view kAlternativesKeys = "Alt+B / F3";

private:
    void buildDesign();
    void wireFrame();
    void wireResultList();
    void wireDetailPanel();
    void wireNameSearches();
    void wireCompanyAndId();
    void wirePrices();
    void wirePriceRange();
    void wireCategories();
    void wireFinder();
    void wireAlternatives();
    void wireStatistics();
    void wireKeyboard();
    bool onKeyPress(const KeyPress& key);
    // List2 gets the companies of the register shown (at start-up and when it is replaced).
    void fillCompanyList();
    std::string packOf(int row) const;  // "100 tab"

    platform::Services& services_;
    const DrugTable& table_;
    mutable std::optional<search::SearchIndex> index_;
    int scanning_ = 0;
    std::function<void()> afterScan_;     // set while a stop is asked of the running scan
    std::string designedCaption_;         // the title before any mark
    Control* listCameFrom_ = nullptr;     // the box Down left for List1; Up at the top returns
    Control* companyCameFrom_ = nullptr;  // where the focus was when List2 opened
};

}  // namespace vadem::ui
