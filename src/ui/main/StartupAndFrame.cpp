// Start-up, the intro panel, the campaign buttons and the hover effects of the frame.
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
    for (std::string& name : companyNames())
        List2->addItem(std::move(name));
    // The keyboard starts at the first control in view, as the window opens.
    userKeyTab(false);
    return {};
}

void FormVadem717::showSampleMark() {
    // The mark and the program's name only: the designed title's publisher line would push
    // the mark's Arabic out of a title bar the window's width.
    const std::string& designed = caption();
    setCaption(std::string(kSampleTitle) + designed.substr(0, designed.find("  ")));
    setStatus(std::string(kSampleStatus));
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
