#include "ui/program/Program.h"

#include <system_error>
#include <utility>

#include "catalogue/DrugTableLoader.h"

namespace vadem::ui {

Program::Program(platform::Services& services)
    : services_(services), main_(std::make_unique<FormVadem717>(services, table_)) {
    main_->showCampaign = [this] { showCampaign(); };
}

std::string Program::loadFailureMessage(const std::filesystem::path& dataDir,
                                        const Error& problems) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(dataDir, ec);
    if (ec) folder = dataDir;
    std::string text =
        "تعذر تحميل سجل الادوية: بعض ملفات البيانات مفقودة او لا يمكن قراءتها.\n"
        "The drug register could not be loaded: some data files are missing or unreadable.\n\n";
    text += problems.message;  // the lines of describeLoadProblems, shared with vadem-data
    text += "\nالمجلد / Folder: " + folder.string() + "\n\n";
    text +=
        "ضع مجلد data الذي يحوي الملفات العشرة في مجلد تشغيل البرنامج.\n"
        "Put the data folder with its ten files in the folder the program is started in.";
    return text;
}

Result<void> Program::start(const std::filesystem::path& dataDir) {
    return main_->Load([&]() -> Result<void> {
        Result<void> loaded = loadDrugTable(dataDir, table_);
        if (loaded) return {};
        return fail(loadFailureMessage(dataDir, loaded.error()));
    });
}

Result<void> Program::start(RegisterReading& reading) {
    return main_->Load([&]() -> Result<void> {
        Result<void> loaded = reading.take(table_);
        if (loaded) return {};
        return fail(loadFailureMessage(reading.dataDir(), loaded.error()));
    });
}

RegisterReading::RegisterReading(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    auto read = [dir = dataDir_] {
        Read out;
        out.result = loadDrugTable(dir, out.table);
        return out;
    };
    try {
        reading_ = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        // No thread to be had: read now instead.
        std::promise<Read> done;
        done.set_value(read());
        reading_ = done.get_future();
    }
}

RegisterReading::~RegisterReading() {
    if (reading_.valid()) reading_.wait();
}

Result<void> RegisterReading::take(DrugTable& into) {
    if (!reading_.valid()) return fail("the register has already been taken");
    Read read = reading_.get();
    into = std::move(read.table);
    return read.result;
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
