#include "ui/program/Program.h"

#include "catalogue/DrugTableLoader.h"

namespace vadem::ui {

Program::Program(platform::Services& services)
    : services_(services), main_(std::make_unique<FormVadem717>(services, table_)) {
    main_->showCampaign = [this] { showCampaign(); };
}

std::string Program::loadFailureMessage(const LoadResult& result) {
    std::string text =
        "تعذر تحميل سجل الادوية: بعض ملفات البيانات مفقودة او لا يمكن قراءتها.\n"
        "The drug register could not be loaded: some data files are missing or unreadable.\n\n";
    for (const FileProblem& p : result.problems)
        text += "data/" + p.file + ": " + p.reason + "\n";
    text += "\nالمجلد / Folder: " + result.folder.string() + "\n\n";
    text +=
        "ضع مجلد data الذي يحوي الملفات العشرة في مجلد تشغيل البرنامج.\n"
        "Put the data folder with its ten files in the folder the program is started in.";
    return text;
}

Result<void> Program::start(const std::filesystem::path& dataDir) {
    return main_->Load([&]() -> Result<void> {
        LoadResult result = loadDrugTable(dataDir, table_);
        if (result.ok()) return {};
        return fail(loadFailureMessage(result));
    });
}

void Program::showCampaign() {
    if (campaign_) return;
    campaign_ = std::make_unique<FormScriptAsks>(services_);
    campaign_->Load();
    if (onWindowOpened) onWindowOpened(*campaign_);
}

void Program::closeCampaign() {
    if (!campaign_) return;
    if (onWindowClosing) onWindowClosing(*campaign_);
    campaign_.reset();
}

}  // namespace vadem::ui
