#include "ui/program/Program.h"

#include <cstdio>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "base/Paths.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/SampleRegister.h"
#include "files/RegisterHome.h"
#include "ui/program/KeptMappings.h"

namespace vadem::ui {

Program::Program(platform::Services& services)
    : services_(services), main_(std::make_unique<FormVadem717>(services, table_)) {
    main_->showCampaign = [this] { showCampaign(); };
    main_->openRegisterFile = [this] { openRegisterFile(); };
    main_->undoLastUpdate = [this] { undoLastUpdate(); };
    main_->listChangedPrices = [this] { listChangedPrices(); };
    main_->aboutRegister = [this] { main_->setStatus(registerDescription()); };
    main_->oldPriceOf = [this](int row) -> std::optional<FormVadem717::OldPrice> {
        const std::vector<PriceMove>& moves = priceMoves();
        if (row < 1 || static_cast<std::size_t>(row) >= moveOfRow_.size() || !moveOfRow_[row])
            return std::nullopt;
        const PriceMove& m = moves[static_cast<std::size_t>(moveOfRow_[row] - 1)];
        char change[32];
        std::snprintf(change, sizeof change, "%+.1f%%", m.percent);
        return FormVadem717::OldPrice{m.oldPrice, change,
                                      lastStep_ == "undo" ? "the undo" : "the last update"};
    };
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
    text += "\nالمجلد / Folder: " + pathToUtf8(folder) + "\n\n";
    if (std::filesystem::exists(folder, ec)) {
        // The folder is there: what is wrong with its files, the data tool tells in full.
        text +=
            "لمعرفة المزيد عن الملفات التالفة افحص المجلد بالامر:\n"
            "To see what is wrong with the files, check the folder with:\n"
            "vadem-data check \"" +
            pathToUtf8(folder) + "\"";
    } else {
        text +=
            "ضع مجلد data الذي يحوي الملفات العشرة في المجلد:\n"
            "Put the data folder with its ten files in the folder:\n" +
            pathToUtf8(folder.parent_path());
    }
    return text;
}

std::string Program::firstStartMessage(const std::string& importCommand, bool withSample) {
    // Short lines: a message box is as wide as its longest line.
    std::string text =
        "لا يوجد سجل ادوية على هذا الجهاز بعد.\n"
        "There is no drug register on this computer yet.\n\n"
        "نعم: اختر ملف السجل الذي استلمته لإدخاله.\n"
        "Yes: choose the register file you received, to bring it in.\n";
    if (withSample) {
        text +=
            "لا: افتح السجل التجريبي لتجربة البرنامج، أصنافه وأسعاره وهمية.\n"
            "No: open the sample register to try the program;\n"
            "    its products and prices are invented.\n"
            "إلغاء: أغلق البرنامج.\n"
            "Cancel: close the program.\n";
    } else {
        text +=
            "لا: أغلق البرنامج.\n"
            "No: close the program.\n";
    }
    text +=
        "\nويمكن إدخال السجل من سطر الأوامر أيضا:\n"
        "The register can also be brought in at a command prompt:\n" +
        importCommand;
    return text;
}

void Program::setFirstStart(std::filesystem::path home, std::string importCommand,
                            std::filesystem::path sample) {
    firstStart_ = FirstStart{std::move(home), std::move(importCommand), std::move(sample)};
}

Result<void> Program::offerFirstStart() {
    const FirstStart& offer = *firstStart_;
    const std::string text = firstStartMessage(offer.importCommand, !offer.sample.empty());
    using Answer = platform::Services::Answer;
    const Answer answer = offer.sample.empty()
                              ? (services_.askYesNo(text) ? Answer::Yes : Answer::Cancel)
                              : services_.askYesNoCancel(text);
    // Closing: the user brings their register in another way. Nothing more to say.
    if (answer == Answer::Cancel) return fail("");
    if (answer == Answer::Yes) {
        // The window opens with no register, and the file is asked for at once: Ctrl+O's
        // routine writes it into the home.
        table_ = DrugTable{};
        dataDir_.clear();
        writeTo_ = offer.home;
        openFileAtStart_ = true;
        return {};
    }
    Result<void> loaded = loadDrugTable(offer.sample, table_);
    if (loaded) {
        // The sample is read where it is; an update (Ctrl+O) writes the home.
        dataDir_ = offer.sample;
        writeTo_ = offer.home;
        return {};
    }
    return fail(loadFailureMessage(offer.sample, loaded.error()));
}

Result<void> Program::afterReading(Result<void> loaded, const std::filesystem::path& dataDir) {
    if (loaded) return {};
    // Only while the home holds no register: one that appeared there meanwhile, or one that
    // is damaged, is reported as any other.
    if (firstStart_ && files::holdsNoRegister(firstStart_->home)) return offerFirstStart();
    return fail(loadFailureMessage(dataDir, loaded.error()));
}

void Program::describeRegister() {
    // However the sample reached the folder, it must not pass for the real register.
    showingSample_ = isSampleRegister(table_);
    main_->showSampleMark(showingSample_);
    const std::optional<data::RegisterOrigin> origin =
        dataDir_.empty() ? std::nullopt : data::originOf(dataDir_);
    lastStep_ = origin ? origin->how : std::string();
    aboutRegister_ = origin ? "Register: " + data::describeOrigin(*origin) : std::string();
    main_->LLLStatus->setToolTip(aboutRegister_);
    if (dataDir_.empty()) {
        main_->setStatus(registerDescription());
        return;
    }
    // Damage that still loads (a file cut short) is said without stopping the counter.
    const std::string damage = damageNotice(dataDir_);
    if (!damage.empty()) {
        main_->setStatus(damage);
    } else if (!showingSample_ && !aboutRegister_.empty() && main_->List1->count() == 0) {
        // Which register this is, while no search has anything to say.
        main_->setStatus(aboutRegister_);
    }
}

Result<void> Program::finish(Result<void> started) {
    if (!started) return started;
    describeRegister();
    return started;
}

Result<void> Program::start(const std::filesystem::path& dataDir) {
    return finish(main_->Load([&]() -> Result<void> {
        dataDir_ = dataDir;
        stamp_ = files::registerStamp(dataDir);
        return afterReading(loadDrugTable(dataDir, table_), dataDir);
    }));
}

Result<void> Program::start(RegisterReading& reading) {
    return finish(main_->Load([&]() -> Result<void> {
        dataDir_ = reading.dataDir();
        return afterReading(reading.take(table_, stamp_), reading.dataDir());
    }));
}

void Program::checkRegister() {
    if (!writeTo_.empty()) {
        // A first start shows the sample (or nothing) while the home holds no register: one
        // brought in from outside (the data tool, a copy) is taken once it is whole there.
        if (files::holdsNoRegister(writeTo_) || files::registerStamp(writeTo_).empty()) return;
        dataDir_ = std::exchange(writeTo_, {});
        reloadRegister();
        return;
    }
    if (dataDir_.empty() || stamp_.empty()) return;
    const std::string now = files::registerStamp(dataDir_);
    if (now == stamp_) return;
    if (now.empty()) {
        // Missing for a moment (an import between its renames, a folder moved aside that
        // recovery puts back): nothing to read yet. A file gone for good is said.
        if (!std::filesystem::exists(dataDir_) && files::survivingFolder(dataDir_)) return;
        main_->setStatus("The register in " + pathToUtf8(dataDir_) +
                         " has lost one of its files; still showing the one read before. Run "
                         "vadem-data check.  سجل الادوية ناقص: افحصه بالامر vadem-data check");
        return;
    }
    // Files copied in by hand arrive one by one: read only once none has changed for a
    // moment, or the window would show some files of each register.
    if (!files::registerSettled(dataDir_, kSettleTime)) {
        main_->setStatus("The register in " + pathToUtf8(dataDir_) +
                         " is being replaced; it is read once its files stop changing.");
        if (checkAgainAfter) checkAgainAfter(kSettleTime);
        return;
    }
    reloadRegister();
}

void Program::reloadRegister() {
    if (main_->scanning()) {
        main_->stopScanThen([this] { reloadRegister(); });
        return;
    }
    std::string stamp = files::registerStamp(dataDir_);
    DrugTable fresh;
    Result<void> loaded = loadDrugTable(dataDir_, fresh);
    if (loaded && files::registerStamp(dataDir_) != stamp) {
        // Changed while it was read: not one register. The next check reads it again.
        if (checkAgainAfter) checkAgainAfter(kSettleTime);
        return;
    }
    if (!loaded) {
        // Keep showing what was read; the next activation tries again.
        main_->setStatus("The register in " + pathToUtf8(dataDir_) +
                         " was replaced but cannot be read; still showing the one read before. "
                         "Run vadem-data check.");
        return;
    }
    switchTo(std::move(fresh), std::move(stamp));
}

void Program::switchTo(DrugTable fresh, std::string stamp) {
    if (main_->scanning()) {
        // Not under a running scan: read again once it has stopped.
        main_->stopScanThen([this] { reloadRegister(); });
        return;
    }
    stamp_ = std::move(stamp);
    ++tableNumber_;
    moves_.reset();
    main_->startOver([&] { table_ = std::move(fresh); });
    describeRegister();
}

const std::vector<PriceMove>& Program::priceMoves() {
    if (moves_) return *moves_;
    setPriceMoves({});
    DrugTable previous;
    if (!std::filesystem::exists(previousOf(registerFolder())) ||
        !loadDrugTable(previousOf(registerFolder()), previous))
        return *moves_;
    setPriceMoves(pricesMoved(previous, table_));
    return *moves_;
}

void Program::setPriceMoves(std::vector<PriceMove> moves) {
    moves_ = std::move(moves);
    moveOfRow_.assign(kRowCount + 1, 0);
    for (std::size_t i = 0; i < moves_->size(); ++i)
        moveOfRow_[static_cast<std::size_t>((*moves_)[i].row)] = static_cast<int>(i + 1);
}

bool Program::takeOpenFileAtStart() {
    return std::exchange(openFileAtStart_, false);
}

void Program::openRegisterFile() {
    const std::string file =
        services_.chooseFile("تحديث سجل الادوية - Update the register: the file received");
    if (!file.empty()) takeRegisterFile(pathFromUtf8(file));
}

void Program::takeRegisterFile(const std::filesystem::path& file) {
    closeUpdate();
    closeMapping();
    closeRefusal();
    closedUpdate_.reset();
    closedMapping_.reset();
    updateFile_ = file;
    FileFindings found;
    Result<UpdatePreview> preview = previewUpdate(file, table_, {}, &found);
    if (!found.ownColumns && !found.header.empty()) {
        // A published list: its columns are confirmed before anything else.
        std::optional<data::ColumnMapping> kept = keptMapping(registerFolder(), found.header);
        mapping_ = std::make_unique<FormMapping>(
            file, found.header, kept ? *kept : found.proposed.value_or(data::ColumnMapping{}),
            kept.has_value());
        mapping_->onConfirm = [this] { confirmMapping(); };
        mapping_->onCancel = [this] { cancelUpdate(); };
        if (onWindowOpened) onWindowOpened(*mapping_);
        return;
    }
    if (!preview) preview = offerWayThrough({}, found, std::move(preview));
    showPreview(std::move(preview));
}

Result<UpdatePreview> Program::offerWayThrough(data::SourceOptions options,
                                               const FileFindings& found,
                                               Result<UpdatePreview> refused) {
    const bool clean = found.cleanable > 0 || found.cleanablePrices > 0;
    if ((!clean || options.clean) && (found.cuttable == 0 || options.cut)) return refused;
    // Short lines: a message box is as wide as its longest line.
    std::string question =
        "في الملف خلايا تحتاج الى تنظيف قبل التحديث. هل تريد تنظيفها؟\n"
        "Some cells of the file must be mended before the update:\n";
    if (found.cleanable > 0) {
        question += "- " + std::to_string(found.cleanable) +
                    " cells end in tabs or blanks, or hold letters Windows-1256 lacks:\n"
                    "  the blanks are dropped, such a letter is written as its base letter "
                    "(\xC4\xB0 as I)\n";
    }
    if (found.cleanablePrices > 0) {
        question += "- " + std::to_string(found.cleanablePrices) +
                    " prices are written with a currency or a thousands separator:\n"
                    "  each is taken as its number alone (SAR 1,234.50 as 1234.50)\n";
    }
    if (found.cuttable > 0) {
        question += "- " + std::to_string(found.cuttable) +
                    " cells are longer than the 126 characters a record holds:\n"
                    "  each is cut to its first 126\n";
    }
    question +=
        "Mend them? The preview lists every cell changed;\n"
        "nothing is written before you confirm the update.";
    if (!services_.askYesNo(question)) return refused;
    options.clean = options.clean || clean;
    options.cut = options.cut || found.cuttable > 0;
    return previewUpdate(updateFile_, table_, options);
}

void Program::showRefusal(const std::string& details) {
    const std::string box =
        "لم يتغير سجل الادوية: الملف مرفوض.\n"
        "The drug register was not changed: the file was refused.\n\n" +
        details;
    if (!FormRefusal::tooLongForABox(box)) {
        services_.messageBox(box);
        return;
    }
    // A box as tall as a file's problems would leave its button below the screen.
    closeRefusal();
    closedRefusal_.reset();
    refusal_ = std::make_unique<FormRefusal>(
        "لم يتغير سجل الادوية: الملف مرفوض. صحح في الملف ما تذكره التفاصيل ادناه ثم افتحه "
        "مرة اخرى (Ctrl+O). واذا عرض البرنامج تنظيف الخلايا فاجب بنعم.",
        "The drug register was not changed: the file was refused. Mend in the file what the "
        "details below say, then open it again (Ctrl+O). When the program offers to mend "
        "cells, answer Yes.",
        details);
    refusal_->onClose = [this] { closeRefusal(); };
    if (onWindowOpened) onWindowOpened(*refusal_);
}

void Program::closeRefusal() {
    if (!refusal_) return;
    if (onWindowClosing) onWindowClosing(*refusal_);
    // Closed from its own button's handler: the window goes once it has returned.
    closedRefusal_ = std::move(refusal_);
}

void Program::showPreview(Result<UpdatePreview> preview) {
    if (!preview) {
        showRefusal(preview.error().message);
        return;
    }
    // Said before Enter: what the counts do not tell.
    if (showingSample_ && preview->removed > 0) {
        preview->notes.push_back("The " + std::to_string(preview->removed) +
                                 " removed are the sample's invented products.");
    }
    if (const auto origin = data::originOf(registerFolder()); origin && !origin->fileDate.empty()) {
        const std::string date = data::fileDateOf(preview->file);
        if (!date.empty() && date < origin->fileDate) {
            preview->notes.push_back("OLDER FILE: dated " + date +
                                     "; the register in use came from one dated " +
                                     origin->fileDate + ".");
        }
    }
    preview_ = std::make_unique<UpdatePreview>(std::move(*preview));
    previewTable_ = tableNumber_;
    update_ = std::make_unique<FormUpdate>(*preview_);
    update_->onConfirm = [this] { confirmUpdate(); };
    update_->onCancel = [this] { cancelUpdate(); };
    if (onWindowOpened) onWindowOpened(*update_);
}

void Program::confirmMapping() {
    if (!mapping_) return;
    Result<data::ColumnMapping> chosen = mapping_->mapping();
    if (!chosen) {
        mapping_->showProblem(chosen.error().message);
        return;
    }
    mapping_->showProblem("");
    const data::SourceOptions options{.mapping = std::move(*chosen),
                                      .keepOrder = mapping_->keepOrder()};
    FileFindings found;
    Result<UpdatePreview> preview = previewUpdate(updateFile_, table_, options, &found);
    if (!preview) preview = offerWayThrough(options, found, std::move(preview));
    if (!preview) {
        // The step stays open: the mapping may be what is wrong.
        showPreview(std::move(preview));
        return;
    }
    closeMapping();
    showPreview(std::move(preview));
}

void Program::closeMapping() {
    if (!mapping_) return;
    if (onWindowClosing) onWindowClosing(*mapping_);
    // Closed from its own buttons' handlers: the window goes once they have returned.
    closedMapping_ = std::move(mapping_);
}

void Program::closeUpdate() {
    if (!update_) return;
    if (onWindowClosing) onWindowClosing(*update_);
    // Closed from its own buttons' handlers: the window goes once they have returned.
    closedUpdate_ = std::move(update_);
    preview_.reset();
}

void Program::cancelUpdate() {
    closeMapping();
    closeUpdate();
}

void Program::confirmUpdate() {
    if (!preview_) return;
    const std::filesystem::path target = registerFolder();
    const std::filesystem::path file = preview_->file;
    const data::EncodedRegister cells = std::move(preview_->cells);
    const std::vector<std::string> header = std::move(preview_->header);
    const std::optional<data::ColumnMapping> mapping = std::move(preview_->mapping);
    std::vector<PriceMove> moves = std::move(preview_->moves);
    // Figures worked out against another register than the one shown are not confirmed.
    if (previewTable_ != tableNumber_) {
        closeUpdate();
        services_.messageBox(
            "لم يتغير سجل الادوية: تغير السجل بعد المعاينة، افتح الملف مرة اخرى.\n"
            "The drug register was not changed: it was replaced since the preview. Open the "
            "file again to compare it with the register now shown.");
        return;
    }
    // The table shown next is made from the very cells written while they are written: the
    // writes wait mostly for the disk's flushes.
    std::future<DrugTable> next =
        std::async(std::launch::async, [&cells] { return tableOf(cells); });
    std::optional<DrugTable> replaced;
    const data::RegisterOrigin origin{.how = "update",
                                      .file = pathToUtf8(file.filename()),
                                      .fileDate = data::fileDateOf(file),
                                      .when = data::nowText(),
                                      .rows = cells.rows()};
    Result<std::string> done = applyUpdate(
        target, cells, UpdateCheck{.shown = &table_, .replaced = &replaced, .origin = origin});
    DrugTable table = next.get();
    closeUpdate();
    if (!done) {
        services_.messageBox("لم يتغير سجل الادوية.\nThe drug register was not changed.\n\n" +
                             done.error().message);
        return;
    }
    dataDir_ = target;
    writeTo_.clear();
    // The update checked under its lock that the register it replaced and kept is the one
    // the preview compared with: the preview's price changes are those of the update.
    const bool movesKnown = replaced.has_value();
    // What was written, without reading it back: the files hold exactly these cells.
    switchTo(std::move(table), files::registerStamp(target));
    if (movesKnown) setPriceMoves(std::move(moves));
    // Updated, but something is left to the user (the replaced register not kept, a leftover
    // named): said, not passed over.
    if (done->find("warning: ") != std::string::npos) services_.messageBox(*done);
    if (mapping) {
        // The next edition of the same list is proposed the columns confirmed now.
        Result<std::filesystem::path> kept = keepMapping(target, header, *mapping);
        if (!kept) {
            services_.messageBox(
                "تم التحديث، ولكن لم يحفظ ربط الاعمدة.\n"
                "The register was updated, but the columns' mapping could not be kept: " +
                kept.error().message);
        }
    }
    if (main_->List1->count() == 0) {
        main_->setStatus("The register was updated from " + pathToUtf8(file.filename()) + ": " +
                         std::to_string(priceMoves().size()) +
                         " prices changed (Ctrl+P lists them, Ctrl+Shift+Z undoes the update).");
    }
}

void Program::undoLastUpdate() {
    if (!services_.askYesNo("التراجع عن اخر تحديث لسجل الادوية؟\n"
                            "Undo the last update of the drug register?"))
        return;
    Result<UndoDone> done = undoUpdate(registerFolder());
    if (!done) {
        services_.messageBox("لم يتغير سجل الادوية.\nThe drug register was not changed.\n\n" +
                             done.error().message);
        return;
    }
    dataDir_ = registerFolder();
    writeTo_.clear();
    reloadRegister();
    // Something left to the user (a leftover that could not be removed) is said.
    if (done->told.find("warning: ") != std::string::npos) services_.messageBox(done->told);
    // A damage notice the reload gave is not written over.
    if (main_->List1->count() == 0 && damageNotice(dataDir_).empty()) {
        main_->setStatus(done->redo
                             ? "The update that was undone was made again (Ctrl+Shift+Z undoes it)."
                             : "The last update was undone (Ctrl+Shift+Z makes it again).");
    }
}

std::string Program::registerDescription() const {
    if (showingSample_) return std::string(FormVadem717::kSampleStatus);
    if (dataDir_.empty())
        return "No drug register yet: Ctrl+O brings in the register file you received.";
    if (!aboutRegister_.empty()) return aboutRegister_;
    return "Register: " + std::to_string(data::lastRowWithText(table_)) + " products in " +
           pathToUtf8(dataDir_) + " (where it came from is not recorded)";
}

void Program::listChangedPrices() {
    std::vector<int> rows;
    for (const PriceMove& m : priceMoves())
        rows.push_back(m.row);
    main_->showChangedPrices(
        rows, lastStep_ == "undo" ? FormVadem717::kChangedByUndo : FormVadem717::kChangedPrices);
}

RegisterReading::RegisterReading(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    auto read = [dir = dataDir_] {
        Read out;
        out.stamp = files::registerStamp(dir);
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

Result<void> RegisterReading::take(DrugTable& into, std::string& stamp) {
    if (!reading_.valid()) return fail("the register has already been taken");
    Read read = reading_.get();
    into = std::move(read.table);
    stamp = std::move(read.stamp);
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
