// Two register folders replaced as one step, through a journal that the next begin of
// either finishes.
#include "files/Generations.h"

#include <algorithm>
#include <utility>

#include "base/Paths.h"
#include "files/ReplacementState.h"
#include "files/Shared.h"

namespace vadem::files {
namespace fs = std::filesystem;
using detail::Done;
using detail::Kind;
using detail::Site;

namespace {

// Header line every journal starts with; parseJournal refuses any text that does not begin with
// exactly these bytes.
constexpr std::string_view kHeading = "vadem generations 1\n";
constexpr std::string_view kSuffix = ".generations";
// Largest journal read back (64 KiB); readJournal treats a bigger file as no journal at all.
constexpr std::size_t kJournalCap = std::size_t{64} * 1024;

// A folder to put in place: `fresh`, written beside it, becomes `name`.
struct Move {
    std::string name;
    std::string fresh;
};

// For "data" this gives ".data.generations". The leading dot and the suffix are what
// journalsBeside matches on.
std::string journalName(const std::string& first) {
    return "." + first + std::string(kSuffix);
}

// The aside name comes from the fresh folder's name, not the register's. Fresh folder "X" moves
// its register aside to "X.old", so each step has its own aside.
std::string asideOf(const std::string& fresh) {
    return fresh + ".old";
}

// Tab and newline are refused because they separate fields and lines in the journal. Slash and
// backslash are refused so a name stays one entry beside the folder.
bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\\t\n") == std::string::npos && name != "." &&
           name != "..";
}

// After the heading, one line "name<TAB>fresh" per move. It fails before anything is written if a
// name could not be parsed back.
Result<std::string> journalText(const std::vector<Move>& moves) {
    std::string text(kHeading);
    for (const Move& m : moves) {
        if (!plainName(m.name) || !plainName(m.fresh))
            return fail("cannot record the folder name " + m.name);
        text += m.name + "\t" + m.fresh + "\n";
    }
    return text;
}

// Only what this file writes is read back: names beside the folder, each new folder a
// leftover of its own name's replacement. A file planted to move other folders is not one.
std::optional<std::vector<Move>> parseJournal(std::string_view text) {
    if (text.substr(0, kHeading.size()) != kHeading) return std::nullopt;
    text.remove_prefix(kHeading.size());
    std::vector<Move> moves;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // A last line without its newline is refused. The journal is renamed into place whole, so
        // a cut-off text is never taken as a step.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        Move m{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
        // A fresh folder must carry its own name's leftover prefix and must not be an aside. A
        // line that would rename an unrelated folder is rejected.
        if (!plainName(m.name) || !plainName(m.fresh) ||
            m.fresh.rfind(shared::leftoverPrefix(m.name), 0) != 0 || shared::isMovedAside(m.fresh))
            return std::nullopt;
        moves.push_back(std::move(m));
    }
    // A step moves the live folder and, optionally, its previous one, so only one or two lines are
    // accepted.
    if (moves.empty() || moves.size() > 2) return std::nullopt;
    return moves;
}

// The hook returns an error number for the named step. Zero, or no hook, lets the step run; any
// other number becomes the failure that step reports.
Done injected(const ReplaceHooks& hooks, std::string_view step) {
    const int e = hooks.before ? hooks.before(step) : 0;
    if (e == 0) return std::nullopt;
    return detail::injectedFailure(e);
}

// True only when the look succeeded and found an entry. A look that fails counts as absent.
bool there(const Site& site, const std::string& entry) {
    auto e = site.look(entry);
    return e && e->has_value();
}

bool folderThere(const Site& site, const std::string& entry) {
    auto e = site.look(entry);
    return e && e->has_value() && (*e)->kind == Kind::Folder;
}

// Every new folder put in place, the one it replaces moved aside. Each rename is made only
// while the folders say it is still to be made, so that this runs again, to the same end,
// after a kill at any moment.
Result<void> moveIn(Site& site, const std::vector<Move>& moves, const ReplaceHooks& hooks) {
    for (const Move& m : moves) {
        // The fresh folder is gone only once its rename into place happened, so a rerun after a
        // kill skips moves already made.
        if (!folderThere(site, m.fresh)) continue;  // in place already
        const std::string aside = asideOf(m.fresh);
        if (there(site, m.name)) {
            // An aside left by an earlier step is never overwritten; the step stops instead.
            if (there(site, aside))
                return fail("cannot move " + site.shown(m.name) + " aside: " + site.shown(aside) +
                            " is in the way");
            Done f = injected(hooks, "move " + m.name + " aside");
            if (!f) f = site.rename(m.name, aside);
            if (f) return fail("cannot move " + site.shown(m.name) + " aside: " + f->text);
        }
        Done f = injected(hooks, "move " + m.name + " in");
        if (!f) f = site.rename(m.fresh, m.name);
        if (f) {
            return fail("cannot rename " + site.shown(m.fresh) + " to " + site.shown(m.name) +
                        ": " + f->text);
        }
    }
    // The renames are made durable before the caller removes the journal. Without this, a crash
    // could lose the renames while the journal is already gone.
    if (Done f = site.syncParent())
        return fail("cannot flush " + site.shownParent() + ": " + f->text);
    return {};
}

// What moveIn did, undone, for a failure of this process (a kill is finished forward).
Result<void> moveBack(Site& site, const std::vector<Move>& moves) {
    // Moves are undone in reverse, so the second folder is put back before the first.
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        const std::string aside = asideOf(m->fresh);
        // The fresh name missing while the register name exists means the new folder was moved in,
        // so it goes back to its fresh name.
        if (!there(site, m->fresh) && there(site, m->name)) {
            if (Done f = site.rename(m->name, m->fresh)) return fail(f->text);
        }
        // The old folder returns only once its name is free, which the step above ensures.
        if (there(site, aside) && !there(site, m->name)) {
            if (Done f = site.rename(aside, m->name)) return fail(f->text);
        }
    }
    if (Done f = site.syncParent()) return fail(f->text);
    return {};
}

// The end of a step: the journal gone first (the folders are in place for good), then the
// folders they replaced.
Report tidyUp(Site& site, const std::string& journal, const std::vector<Move>& moves,
              const std::vector<std::string>& names, const ReplaceHooks& hooks) {
    Report report;
    // If the journal cannot be removed, the asides are left too. A rerun's moveIn then finds no
    // fresh folders, changes nothing, and tidies again.
    Done f = injected(hooks, "remove journal");
    if (!f) f = site.removeFile({}, journal);
    if (f) {
        report.warnings.push_back("cannot remove " + site.shown(journal) + " (" + f->text +
                                  "); the next update removes it");
        return report;
    }
    (void)site.syncParent();
    for (const Move& m : moves) {
        const std::string aside = asideOf(m.fresh);
        if (!there(site, aside)) continue;
        // A failure here is only a warning: the new folders are already in place for good.
        auto removed = detail::removeOwnFolder(site, aside, names);
        if (!removed) {
            report.warnings.push_back("the old register was left in " + site.shown(aside) + ": " +
                                      removed.error().message);
        }
    }
    return report;
}

// The journals beside the folder, finished or not.
std::vector<std::string> journalsBeside(const Site& site) {
    std::vector<std::string> out;
    auto all = site.list({});
    // A folder that cannot be listed yields no journals.
    if (!all) return out;
    for (const detail::Entry& e : *all) {
        // The length test requires at least one character between the dot and the suffix, so
        // ".generations" alone is not a journal.
        if (e.kind == Kind::File && e.name.size() > kSuffix.size() + 1 && e.name[0] == '.' &&
            e.name.compare(e.name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
            out.push_back(e.name);
    }
    return out;
}

std::optional<std::vector<Move>> readJournal(const Site& site, const std::string& journal) {
    auto bytes = readFile(site.path(journal), kJournalCap);
    // Over the cap, readFile returns only the size with no bytes, so the size is checked as well.
    if (!bytes || bytes->size > kJournalCap) return std::nullopt;
    return parseJournal(bytes->bytes);
}

bool names(const std::vector<Move>& moves, const std::string& name) {
    return std::any_of(moves.begin(), moves.end(), [&](const Move& m) { return m.name == name; });
}

}  // namespace

namespace detail {

Result<Report> finishInterruptedSteps(Site& site, const std::vector<std::string>& files,
                                      const ReplaceHooks& hooks) {
    Report report;
    // A journal not yet renamed into place recorded nothing: the step never began.
    (void)site.removeFile({}, journalName(site.name()) + ".new");
    for (const std::string& journal : journalsBeside(site)) {
        const std::optional<std::vector<Move>> moves = readJournal(site, journal);
        // Journals that do not name this folder are skipped. A journal names both folders, so the
        // begin of either finds it.
        if (!moves || !names(*moves, site.name())) continue;
        // Every folder it moves is locked: none is being replaced meanwhile.
        std::vector<Site> others;
        for (const Move& m : *moves) {
            if (m.name == site.name()) continue;
            // Each other folder it names is opened as its own Site and locked. The lock is held
            // while `others` lives, that is, for this journal's finishing.
            auto other = Site::open(site.path(m.name));
            if (!other) return other.error();
            if (auto locked = other->lock(); !locked) return locked.error();
            others.push_back(std::move(*other));
        }
        // Both folders sit in the same parent, so one Site renames them all.
        if (auto moved = moveIn(site, *moves, hooks); !moved) {
            return fail("an update of " + site.shown(site.name()) +
                        " was interrupted and cannot be finished now: " + moved.error().message);
        }
        Report tidied = tidyUp(site, journal, *moves, files, hooks);
        // The note names the first move's folder, which replace always records as the live
        // register.
        report.notes.push_back("finished the update of " + site.shown(moves->front().name) +
                               " that had been interrupted (the register and the one kept "
                               "beside it moved together).");
        report.warnings.insert(report.warnings.end(), tidied.warnings.begin(),
                               tidied.warnings.end());
    }
    return report;
}

// The fresh folder of this register still waiting in an unfinished journal, if any. Journals that
// cannot be read are passed over.
std::optional<std::string> pendingFolder(const Site& site) {
    for (const std::string& journal : journalsBeside(site)) {
        const std::optional<std::vector<Move>> moves = readJournal(site, journal);
        if (!moves) continue;
        for (const Move& m : *moves) {
            if (m.name == site.name() && folderThere(site, m.fresh)) return m.fresh;
        }
    }
    return std::nullopt;
}

}  // namespace detail

fs::path previousOf(const fs::path& dir) {
    fs::path d = dir;
    // "data/" has an empty filename, so its parent "data" is used, giving "data.previous".
    if (d.filename().empty()) d = d.parent_path();  // "data/"
    d += ".previous";  // appended as the path's own characters, never narrowed
    return d;
}

fs::path journalOf(const fs::path& dir) {
    fs::path d = dir;
    if (d.filename().empty()) d = d.parent_path();
    // "/x/data/" gives "/x/.data.generations", the same name journalName makes inside the step.
    return d.parent_path() / pathFromUtf8(journalName(pathToUtf8(d.filename())));
}

Generations::Generations(Replacement live, Replacement kept)
    : live_(std::move(live)), kept_(std::move(kept)) {}

Result<Generations> Generations::begin(const fs::path& dir, std::vector<std::string> names,
                                       ReplaceHooks hooks) {
    // DIR is locked before DIR.previous. If the second begin fails, `live` is destroyed and its
    // lock goes with it.
    auto live = Replacement::begin(dir, names, hooks);
    if (!live) return live.error();
    // The kept path is derived from the resolved live path, not from `dir` as given.
    auto kept = Replacement::begin(previousOf(live->dir()), std::move(names), std::move(hooks));
    if (!kept) return kept.error();
    return Generations(std::move(*live), std::move(*kept));
}

const fs::path& Generations::dir() const {
    return live_.dir();
}

fs::path Generations::keptDir() const {
    return kept_.dir();
}

// Live notes and warnings come first, then the kept folder's.
Report Generations::recovery() const {
    Report r = live_.recovery();
    const Report& k = kept_.recovery();
    r.notes.insert(r.notes.end(), k.notes.begin(), k.notes.end());
    r.warnings.insert(r.warnings.end(), k.warnings.begin(), k.warnings.end());
    return r;
}

Result<Report> Generations::replace(const Content& next, const std::optional<Content>& keep,
                                    const std::function<Result<void>()>& beforeCommit) {
    Replacement::State& a = *live_.state_;
    Replacement::State& b = *kept_.state_;
    // Everything either replacement would refuse, refused before anything is written.
    auto aExists = a.checkExisting();
    if (!aExists) return aExists.error();
    bool bExists = false;
    if (keep) {
        auto e = b.checkExisting();
        if (!e) return e.error();
        bExists = *e;
    }
    std::vector<Move> moves;
    // Removes the fresh folders made so far. Every call comes after the live move is recorded, so
    // front() always exists.
    auto abandon = [&](std::string message) {
        (void)detail::removeOwnFolder(a.site, moves.front().fresh, a.names);
        if (moves.size() > 1) (void)detail::removeOwnFolder(b.site, moves.back().fresh, b.names);
        return fail(std::move(message));
    };
    auto aFresh = a.makeFreshFolder(*aExists);
    if (!aFresh) return aFresh.error();
    if (auto w = a.writeFiles(*aFresh, next); !w) return w.error();
    moves.push_back({a.site.name(), *aFresh});
    if (keep) {
        auto bFresh = b.makeFreshFolder(bExists);
        if (!bFresh) return abandon(bFresh.error().message);
        if (auto w = b.writeFiles(*bFresh, *keep); !w) return abandon(w.error().message);
        moves.push_back({b.site.name(), *bFresh});
    }
    if (beforeCommit) {
        if (auto go = beforeCommit(); !go) return abandon(go.error().message);
    }
    // The step is recorded whole, or not at all: from here a kill is finished forward.
    Site& site = a.site;
    const std::string journal = journalName(site.name());
    const std::string draft = journal + ".new";
    auto text = journalText(moves);
    if (!text) return abandon(text.error().message);
    (void)site.removeFile({}, draft);
    Done f = a.injected("commit");
    if (!f) f = site.writeFile({}, draft, *text);
    // The rename makes the journal appear only whole. The sync after it is the point from which a
    // kill is finished forward.
    if (!f) f = site.rename(draft, journal);
    if (!f) f = site.syncParent();
    if (f) {
        (void)site.removeFile({}, draft);
        (void)site.removeFile({}, journal);
        return abandon("cannot write " + site.shown(journal) + ": " + f->text);
    }
    if (auto moved = moveIn(site, moves, a.hooks); !moved) {
        // If the folders cannot be put back, the journal is kept so the next begin finishes the
        // step forward.
        if (auto back = moveBack(site, moves); !back) {
            return fail(moved.error().message + "; nor could the folders be put back (" +
                        back.error().message +
                        "). The update is finished the next time the "
                        "register is updated, or by vadem-data check");
        }
        (void)site.removeFile({}, journal);
        return abandon(moved.error().message);
    }
    // The live register's names are passed for removing both asides.
    Report report = tidyUp(site, journal, moves, a.names, a.hooks);
    if (auto w = a.site.ownershipWarning()) report.warnings.push_back(*w);
    if (keep) {
        if (auto w = b.site.ownershipWarning()) report.warnings.push_back(*w);
    }
    return report;
}

}  // namespace vadem::files
