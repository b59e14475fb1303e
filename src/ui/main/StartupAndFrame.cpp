// Start-up, the intro panel, the campaign buttons and the hover effects of the frame.
#include <functional>
#include <string>

#include "catalogue/CompanyList.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {}  // namespace

Result<void> FormVadem717::Load(const std::function<Result<void>()>& loadTable) {
    PPPMSG->setTop(1280);
    PPPMSG->setLeft(60);
    services_.activateKeyboardLayout(platform::kEnglishLayout);
    PPPMSG->setHeight(7200);
    Result<void> loaded = loadTable();
    if (!loaded) {
        // An empty message: the user has already been asked, and answered.
        if (!loaded.error().message.empty()) services_.messageBox(loaded.error().message);
        return loaded;
    }
    // The search index is not built here: the window opens without it (see
    // prepareSearches).
    index_.reset();
    ComboForms->select(0);
    for (int year = 1983; year <= 2010; ++year)
        ComboYear->addItem(std::to_string(year));
    fillCompanyList();
    // The keyboard starts at the first control in view, as the window opens.
    userKeyTab(false);
    return {};
}

void FormVadem717::showSampleMark(bool on) {
    if (designedCaption_.empty()) designedCaption_ = caption();
    LblSample->setVisible(on);
    if (!on) {
        setCaption(designedCaption_);
        return;
    }
    // The mark and the program's name only: the designed title's publisher line would push
    // the mark's Arabic out of a title bar the window's width.
    setCaption(std::string(kSampleTitle) + designedCaption_.substr(0, designedCaption_.find("  ")));
    setStatus(std::string(kSampleStatus));
}

void FormVadem717::startOver(const std::function<void()>& swapTable) {
    // The search typed: the focused box's, else (the focus went on to the list) the first
    // box holding text.
    auto* box = dynamic_cast<TextBox*>(focus());
    for (TextBox* b :
         {Text1, Text2, Text3, Text4, Text5, Text7, TextPriceTrade, TextGenEX1, TextGenEX2,
          TextGenEX3, TextTradeEX1, TextTradeEX2, TextTradeEX3, TextCoSearch}) {
        if (box && !box->text().empty()) break;
        box = b;
    }
    const std::string typed = box ? box->text() : std::string();
    QQClearForm();
    List1->clear();
    for (Control* panel : {static_cast<Control*>(PPPPadil), static_cast<Control*>(PPPCounting),
                           static_cast<Control*>(List2)})
        panel->setVisible(false);
    for (Label* detail :
         {LLLPrice, LLLGen, LLLRegDate, LLLCo, LLLUnit, LLLCoL, LLLLICTYPE, LLLRegID, LLLUT})
        detail->setCaption("");
    swapTable();
    index_.reset();
    fillCompanyList();
    // The user's search, on the new register (its Change handler runs).
    if (box && !typed.empty()) box->setText(typed);
}

void FormVadem717::fillCompanyList() {
    // The companies of the register shown: a list of others' would find nothing.
    List2->clear();
    for (std::string& name : registerCompanies(table_))
        List2->addItem(std::move(name));
}

void FormVadem717::stopScanThen(std::function<void()> onScanEnded) {
    afterScan_ = std::move(onScanEnded);
}

FormVadem717::Scanning::~Scanning() {
    if (--w_.scanning_ > 0 || !w_.afterScan_) return;
    auto then = std::move(w_.afterScan_);
    w_.afterScan_ = nullptr;
    then();
}

void FormVadem717::wireFrame() {
    Command7->onClick = [this] {
        PPPMSG->setVisible(false);
        // The button goes with the panel; the keyboard carries on in the trade-name box.
        setFocus(Text1);
    };
    Command1->onClick = [this] {
        PPPMSG->setVisible(true);
        PPPMSG->setRect({10, 1260, 12385, 7180});
    };
    auto openCampaign = [this] {
        if (showCampaign) showCampaign();
    };
    Command5->onClick = openCampaign;
    Command6->onClick = openCampaign;

    onMouseMove = [this] {
        Label7->setForeColor(palette::kLink);
        Label2->setForeColor(palette::kLink);
    };
    for (Label* link : {Label7, Label2}) {
        link->onMouseMove = [link] { link->setForeColor(palette::kLinkHover); };
        link->onMouseDown = [link] { link->setFontSize(12); };
        link->onMouseUp = [link] { link->setFontSize(16); };
    }
}

}  // namespace vadem::ui
