#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/DrugTable.h"
#include "catalogue/DrugTableLoader.h"
#include "platform/Services.h"
#include "ui/campaign/FormScriptAsks.h"
#include "ui/main/FormVadem717.h"
#include "ui/program/FormMapping.h"
#include "ui/program/FormRefusal.h"
#include "ui/program/FormUpdate.h"
#include "ui/program/RegisterUpdate.h"

namespace vadem::ui {

// The register read from a folder on a thread of its own, started as the program's start
// makes its windows: both take milliseconds, and they need not wait for each other.
// Program::start takes it.
class RegisterReading final {
public:
    explicit RegisterReading(std::filesystem::path dataDir);
    RegisterReading(const RegisterReading&) = delete;
    RegisterReading& operator=(const RegisterReading&) = delete;
    ~RegisterReading();  // waits for the reading to end

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Waits for the reading to end and moves the table read into `into`; `stamp` gets the
    // folder's registerStamp as it was before the reading.
    Result<void> take(DrugTable& into, std::string& stamp);

private:
    struct Read {
        DrugTable table;
        Result<void> result;
        std::string stamp;  // taken before the reading
    };
    std::filesystem::path dataDir_;
    std::future<Read> reading_;
};

// The running program: the register, the main window and the campaign window while it
// is open. The view and the scenario runner both drive it.
class Program final {
public:
    explicit Program(platform::Services& services);

    // An installed program's first start: there is no register yet in its home `home`.
    // When the register cannot be read, start() then offers, instead of the missing-register
    // message, the data tool's command `importCommand` that brings one in, and the bundled
    // sample in `sample` to try the program (none when `sample` is empty).
    void setFirstStart(std::filesystem::path home, std::string importCommand,
                       std::filesystem::path sample);

    // The main window's start-up, reading the register from `dataDir`. An error when the
    // register could not be read: its message has been shown and the program is to end
    // with status 1.
    Result<void> start(const std::filesystem::path& dataDir);
    // The same with the register read ahead.
    Result<void> start(RegisterReading& reading);

    FormVadem717& mainWindow() { return *main_; }
    const DrugTable& table() const { return table_; }
    // The prices that moved in the last update (the previous generation against the
    // register shown), worked out when first asked for.
    const std::vector<PriceMove>& priceMoves();
    // Null while the campaign window is not open.
    FormScriptAsks* campaignWindow() { return campaign_.get(); }

    // Opens the campaign window, creating it and running its Load when it is not open.
    void showCampaign();
    // The user closes the campaign window: it is unloaded.
    void closeCampaign();

    // How long a replaced register's files must have stood unchanged before it is read.
    static constexpr std::chrono::milliseconds kSettleTime{2000};
    // For the view: call checkRegister again after the time given (a register being copied
    // in is read once it has settled).
    std::function<void(std::chrono::milliseconds)> checkAgainAfter;

    // For the view: a window has been created and loaded / is about to go.
    std::function<void(Window&)> onWindowOpened;
    std::function<void(Window&)> onWindowClosing;

    // When the window is activated: the register shown was replaced on disk meanwhile (an
    // import, an update made from another PC) — read it again (reloadRegister).
    void checkRegister();
    // Reads the register again from the folder it was read from and switches to it: the
    // windows start over as at start-up and the search typed runs again on it. A register
    // that cannot be read leaves the one shown, and the status line says why. During a scan
    // that yields, waits for it to stop.
    void reloadRegister();
    // Switches to `fresh`, the register now in the folder (its stamp `stamp`), as
    // reloadRegister does once it has read it.
    void switchTo(DrugTable fresh, std::string stamp);

    // --- Updating the register from the file the pharmacist received (Ctrl+O, a file dropped
    // on the window, the Windows system menu)
    // Asks for the file with the platform's dialog and takes it.
    void openRegisterFile();
    // True, once, when the first start's user chose to bring their register in: the view
    // calls openRegisterFile once the main window shows.
    bool takeOpenFileAtStart();
    // Reads `file` as vadem-data import does: a refusal is shown (the tool's words) and
    // changes nothing; otherwise the preview window opens (onWindowOpened) with what would
    // change. A published list (a header that does not name the register's columns) first
    // opens the mapping step, proposing the mapping kept for its header, else the guess.
    // Blemishes the clean-up or the cut would mend are offered to be mended (a question);
    // taken, the preview lists every cell changed.
    void takeRegisterFile(const std::filesystem::path& file);
    // Null while no preview is open.
    FormUpdate* updateWindow() { return update_.get(); }
    // Null while the mapping step is not open.
    FormMapping* mappingWindow() { return mapping_.get(); }
    // A file's refusal too long for a message box, while it is shown; null otherwise.
    FormRefusal* refusalWindow() { return refusal_.get(); }
    // Its OK, or the user closing it.
    void closeRefusal();
    // The mapping step's Continue: the file read again through the mapping shown, then the
    // preview; a mapping that does not fit, or a file refused, keeps the step open.
    void confirmMapping();
    // The preview's buttons. Confirming writes the file's register in place of the one in
    // use, keeping that one as the previous generation, and switches to the new one; a
    // published list's mapping is kept for files with the same header.
    void confirmUpdate();
    void cancelUpdate();
    // Puts the previous generation back, after asking, and switches to it.
    void undoLastUpdate();
    // Lists the products whose price moved in the last update, largest rise first.
    void listChangedPrices();
    // Where updates write: the folder read, or the installed home while the first start's
    // sample is shown.
    const std::filesystem::path& registerFolder() const {
        return writeTo_.empty() ? dataDir_ : writeTo_;
    }

    // Which register is shown and where it came from, as Ctrl+I says it.
    std::string registerDescription() const;

    // True when the register shown is the bundled sample (its window title and status line
    // say so).
    bool showingSample() const { return showingSample_; }

    // The first start's offer (Arabic and English): no register yet; Yes chooses the file
    // received, No opens the sample (`withSample`; else No closes), Cancel closes; and the
    // command that brings one in.
    static std::string firstStartMessage(const std::string& importCommand, bool withSample);

    // The start-up failure message (Arabic and English) for a failed load: a heading, the
    // text of the load problems (describeLoadProblems), the folder and what to do.
    static std::string loadFailureMessage(const std::filesystem::path& dataDir,
                                          const Error& problems);

private:
    // What a start does once the register was read (or not): the first start's offer, the
    // sample's mark.
    Result<void> afterReading(Result<void> loaded, const std::filesystem::path& dataDir);
    Result<void> offerFirstStart();
    Result<void> finish(Result<void> started);
    // The status line's notice when the register read is damaged, and the sample's mark.
    void describeRegister();
    void closeUpdate();
    void closeMapping();
    // Asks whether to mend what the clean-up or the cut would (when `found` says the
    // reading was refused for it) and reads again with them when the user agrees; else
    // `refused` as it was.
    Result<UpdatePreview> offerWayThrough(data::SourceOptions options, const FileFindings& found,
                                          Result<UpdatePreview> refused);
    void showPreview(Result<UpdatePreview> preview);
    // The file refused (`details`, the data tool's words): a message box when it is short,
    // else the refusal window, which says first what to do and scrolls the details.
    void showRefusal(const std::string& details);
    struct FirstStart {
        std::filesystem::path home;
        std::string importCommand;
        std::filesystem::path sample;
    };

    platform::Services& services_;
    std::optional<FirstStart> firstStart_;
    bool showingSample_ = false;
    bool openFileAtStart_ = false;
    // Where the register shown came from ("Register: FILE (DATE), N products, brought in
    // WHEN"), and what brought it ("update", "import", "undo", "redo"): empty when unknown.
    std::string aboutRegister_;
    std::string lastStep_;
    std::filesystem::path dataDir_;  // where the register shown was read from
    std::string stamp_;              // its registerStamp, taken before reading it
    std::filesystem::path writeTo_;  // the installed home, while its first start shows the sample
    std::unique_ptr<UpdatePreview> preview_;
    // Counts the tables held: the preview was compared with the one of previewTable_.
    std::uint64_t tableNumber_ = 0;
    std::uint64_t previewTable_ = 0;
    std::unique_ptr<FormUpdate> update_;
    std::unique_ptr<FormUpdate> closedUpdate_;  // closed, kept until no handler of its runs
    std::filesystem::path updateFile_;          // the file of the mapping step
    std::unique_ptr<FormMapping> mapping_;
    std::unique_ptr<FormMapping> closedMapping_;
    std::unique_ptr<FormRefusal> refusal_;
    std::unique_ptr<FormRefusal> closedRefusal_;
    // The prices the last update moved, worked out when first asked for (or taken from
    // its preview).
    void setPriceMoves(std::vector<PriceMove> moves);
    std::optional<std::vector<PriceMove>> moves_;
    std::vector<int> moveOfRow_;  // per row, 1 + its index in *moves_, or 0
    DrugTable table_;
    std::unique_ptr<FormVadem717> main_;
    std::unique_ptr<FormScriptAsks> campaign_;
};

}  // namespace vadem::ui
