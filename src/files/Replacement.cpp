// A register folder replaced by a new one, and what interrupted replacements left put right:
// the step sequence, written once over the calls of one platform (Site.h).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "files/Files.h"
#include "files/ReplacementState.h"
#include "files/Shared.h"
#include "files/Site.h"

namespace vadem::files {
namespace fs = std::filesystem;
using namespace shared;
using detail::Done;
using detail::Entry;
using detail::Failure;
using detail::holdsRegister;
using detail::Kind;
using detail::leftoversOf;
using detail::removeOwnFolder;
using detail::Site;
namespace {

constexpr const char* kInUseHint =
    " (a program has the folder or a file in it open; close it and try again)";

std::string withHint(const Failure& f) {
    return f.text + (f.why == Failure::Why::InUse ? kInUseHint : "");
}

std::string mountPointMessage(const Site& site) {
    const std::string dir = site.shown(site.name());
    return dir +
           " is a mount point (a file system is mounted on it), and a mount point cannot be "
           "swapped with another folder. Either import into a folder inside it instead (for "
           "example " +
           site.shown(site.name(), "data") + ", and start the program in " + dir +
           "), or mount the file system one folder higher and import into the folder below";
}

}  // namespace

namespace detail {

// The folders interrupted replacements of the register folder left beside it.
std::vector<std::string> leftoversOf(const Site& site) {
    std::vector<std::string> out;
    auto all = site.list({});
    if (!all) return out;
    const std::string prefix = leftoverPrefix(site.name());
    for (const Entry& e : *all) {
        if (e.name.rfind(prefix, 0) == 0 && e.kind == Kind::Folder) out.push_back(e.name);
    }
    return out;
}

// Whether the folder `entry` (not a link) holds each of `names` as a regular file: a whole
// register, as the tool leaves one.
bool holdsRegister(const Site& site, const std::string& entry,
                   const std::vector<std::string>& names) {
    auto folder = site.look(entry);
    if (!folder || !*folder || (*folder)->kind != Kind::Folder) return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
        auto file = site.look(entry, n);
        return file && *file && (*file)->kind == Kind::File;
    });
}

// Removes the folder `entry` when it holds nothing but regular files named as `names` —
// what the tool writes — and otherwise leaves it whole. Never recursive. Returns the bytes
// freed.
Result<std::uint64_t> removeOwnFolder(Site& site, const std::string& entry,
                                      const std::vector<std::string>& names) {
    auto folder = site.look(entry);
    if (!folder) return folder.error();
    if (!*folder || (*folder)->kind != Kind::Folder) return fail("it is not a folder");
    auto inside = site.list(entry);
    if (!inside) return inside.error();
    std::vector<std::string> foreign;
    std::uint64_t bytes = 0;
    for (const Entry& e : *inside) {
        if (e.kind != Kind::File || !isOneOf(e.name, names)) {
            foreign.push_back(e.name);
        } else {
            bytes += e.size;
        }
    }
    if (!foreign.empty()) return fail(foreignContent(foreign));
    site.makeRemovable(entry, *inside);
    for (const Entry& e : *inside) {
        if (Done f = site.removeFile(entry, e.name)) return fail(f->text);
    }
    if (Done f = site.removeFolder(entry)) return fail(f->text);
    return bytes;
}

}  // namespace detail

// Under the lock: puts back the register that an interrupted replacement left moved aside
// when the folder holds none (or a folder made since stands in its place), and removes the
// other leftovers, but never one holding a whole register while the folder holds none.
Report Replacement::State::recover() {
    Report report;
    std::vector<std::string> leftovers = leftoversOf(site);
    if (leftovers.empty()) return report;
    const std::string& name = site.name();
    const std::string dir = site.shown(name);
    const auto present = site.look(name);
    const bool dirMissing = present && !*present;
    bool dirWhole = !dirMissing && holdsRegister(site, name, names);
    if (auto aside = lastMovedAside(leftovers, name)) {
        // Its new folder beside it: the import died between its renames, so whatever stands
        // in the folder's place now was put there afterwards.
        const bool diedBetween = isOneOf(newFolderOf(*aside), leftovers);
        const bool putBack =
            dirMissing || ((!dirWhole || diedBetween) && holdsRegister(site, *aside, names));
        if (putBack) {
            const std::string from = site.shown(*aside);
            std::string keptAs;
            // What stands there since: removed when an empty folder, else kept beside it.
            if (!dirMissing && site.removeFolder(name).has_value()) {
                const std::string free = setAsideName(name, [&](const std::string& n) {
                    auto there = site.look(n);
                    return there && *there;
                });
                if (Done f = site.rename(name, free)) {
                    report.warnings.push_back(notPutBackWarning(
                        dir, from, "cannot move " + dir + " aside: " + withHint(*f)));
                    return report;
                }
                keptAs = site.shown(free);
            }
            if (Done f = site.rename(*aside, name)) {
                report.warnings.push_back(notPutBackWarning(dir, from, f->text));
                return report;
            }
            (void)site.syncParent();
            report.notes.push_back(dirMissing ? putBackNote(dir, from)
                                              : putBackOverNote(dir, from, keptAs));
            leftovers.erase(std::find(leftovers.begin(), leftovers.end(), *aside));
            dirWhole = holdsRegister(site, name, names);
        }
    }
    std::vector<std::string> removed;
    std::uint64_t freed = 0;
    for (const auto& entry : leftovers) {
        if (!dirWhole && isMovedAside(entry) && holdsRegister(site, entry, names)) {
            report.warnings.push_back(
                leftoverLeftWarning(site.shown(entry), onlyRegisterWarning(dir)));
            continue;
        }
        auto r = removeOwnFolder(site, entry, names);
        if (r) {
            removed.push_back(entry);
            freed += *r;
        } else {
            report.warnings.push_back(leftoverLeftWarning(site.shown(entry), r.error().message));
        }
    }
    if (!removed.empty()) report.notes.push_back(leftoversRemovedNote(removed, dir, freed));
    return report;
}

// The folder as it is: nothing in it may be lost but the register's own files. Whether it
// exists.
Result<bool> Replacement::State::checkExisting() const {
    const std::string& name = site.name();
    const std::string dir = site.shown(name);
    auto self = site.look(name);
    if (!self) return fail("cannot look at " + dir + ": " + self.error().message);
    if (!*self) return false;
    if ((*self)->kind == Kind::Link) return fail(site.linkRefusal(dir));
    if ((*self)->kind != Kind::Folder) return fail(dir + " exists and is not a folder");
    if (site.isMountPoint(name)) return fail(mountPointMessage(site));
    auto entries = site.list(name);
    if (!entries) return fail("cannot read " + dir + ": " + entries.error().message);
    for (const Entry& e : *entries) {
        if (e.kind != Kind::File || !isOneOf(e.name, names)) {
            return fail(notARegisterFile(dir, e.name, e.what));
        }
    }
    return true;
}

// The new folder, beside the old one so that the renames stay on one file system. Numbered
// above every leftover: should this one be interrupted too, its number tells that it came
// last.
Result<std::string> Replacement::State::makeFreshFolder(bool exists) {
    const std::string& name = site.name();
    const std::uint64_t first = nextLeftoverNumber(leftoversOf(site), name);
    for (std::uint64_t n = first; n < first + 100; ++n) {
        const std::string candidate =
            leftoverPrefix(name) + std::to_string(Site::processId()) + "-" + std::to_string(n);
        if (Done f = injected("create folder")) {
            return fail("cannot create a folder in " + site.shownParent() + ": " + f->text);
        }
        auto made = site.makeFolder(candidate, exists);
        if (!made) {
            return fail("cannot create a folder in " + site.shownParent() + ": " +
                        made.error().message);
        }
        if (*made) return candidate;
    }
    return fail("cannot find a free name for a new folder in " + site.shownParent());
}

// Every file written into the new folder and flushed to disk, then the folder itself.
Result<void> Replacement::State::writeFiles(
    const std::string& fresh, const std::function<std::string(const std::string&)>& contentOf) {
    for (const auto& n : names) {
        if (Done f = injected("write " + n)) {
            return abandon(fresh, "cannot write " + n + ": " + f->text);
        }
        if (Done f = site.writeFile(fresh, n, contentOf(n))) {
            const bool notCreated = f->why == Failure::Why::NotCreated;
            return abandon(fresh, (notCreated ? "cannot create " : "cannot write ") +
                                      site.shown(fresh, n) + ": " + f->text);
        }
    }
    Done f = injected("sync folder");
    if (!f) f = site.syncFolder(fresh);
    if (f) return abandon(fresh, "cannot flush " + site.shown(fresh) + ": " + f->text);
    return {};
}

// The new folder in place: in one step where the file system can exchange two folders,
// else into a free name in one rename, over an existing folder in two. A kill between those
// two leaves the folder missing and the old register moved aside, which the next begin()
// puts back. Returns the name the old register has now (empty when there was none).
Result<std::string> Replacement::State::putInPlace(const std::string& fresh, bool exists) {
    const std::string& name = site.name();
    const std::string dir = site.shown(name);
    if (!exists) {
        Done f = injected("put in place");
        if (!f) f = site.rename(fresh, name);
        if (f) return abandon(fresh, "cannot rename the new folder to " + dir + ": " + f->text);
        return std::string();
    }
    if (site.canExchange()) {
        Done f = injected("put in place");
        if (!f) f = site.exchange(fresh, name);
        if (!f) return fresh;  // the old folder now has the new one's name
        if (f->why == Failure::Why::MountPoint) return abandon(fresh, mountPointMessage(site));
        if (f->why != Failure::Why::Unsupported) {
            return abandon(fresh, "cannot swap the new folder with " + dir + ": " + f->text);
        }
    }
    const std::string aside = fresh + ".old";
    Done f = injected("move old aside");
    if (!f) f = site.rename(name, aside);
    if (f) {
        if (f->why == Failure::Why::MountPoint) return abandon(fresh, mountPointMessage(site));
        return abandon(fresh, "cannot move " + dir + " aside: " + withHint(*f));
    }
    f = injected("move new in");
    if (!f) f = site.rename(fresh, name);
    if (f) {
        if (Done back = site.rename(aside, name)) {
            // Both folders kept: the next begin() puts the old one back from `aside`.
            return fail("cannot rename the new folder to " + dir + " (" + f->text +
                        "), nor put the old one back (" + back->text + "); the register is in " +
                        site.shown(aside) + ", and the next run of the data tool puts it back");
        }
        return abandon(fresh, "cannot rename the new folder to " + dir + ": " + f->text);
    }
    return aside;
}

Replacement::Replacement(std::unique_ptr<State> state) : state_(std::move(state)) {}
Replacement::Replacement(Replacement&&) noexcept = default;
Replacement& Replacement::operator=(Replacement&&) noexcept = default;
Replacement::~Replacement() = default;

const fs::path& Replacement::dir() const {
    return state_->resolved;
}
const Report& Replacement::recovery() const {
    return state_->recovery;
}

Result<Replacement> Replacement::begin(const fs::path& dir, std::vector<std::string> names,
                                       ReplaceHooks hooks) {
    auto site = Site::open(dir);
    if (!site) return site.error();
    fs::path where = site->path(site->name());
    auto state = std::make_unique<State>(
        State{std::move(*site), std::move(where), std::move(names), std::move(hooks), {}});
    if (auto locked = state->takeLock(); !locked) return locked.error();
    // A step over this folder and the one kept beside it comes first: it moves both.
    auto finished = detail::finishInterruptedSteps(state->site, state->names, state->hooks);
    if (!finished) return finished.error();
    state->recovery = state->recover();
    state->recovery.notes.insert(state->recovery.notes.begin(), finished->notes.begin(),
                                 finished->notes.end());
    state->recovery.warnings.insert(state->recovery.warnings.begin(), finished->warnings.begin(),
                                    finished->warnings.end());
    return Replacement(std::move(state));
}

Result<Report> Replacement::replace(
    const std::function<std::string(const std::string& name)>& contentOf) {
    State& s = *state_;
    Site& site = s.site;
    Report report;
    auto exists = s.checkExisting();
    if (!exists) return exists.error();
    auto fresh = s.makeFreshFolder(*exists);
    if (!fresh) return fresh.error();
    if (auto written = s.writeFiles(*fresh, contentOf); !written) return written.error();
    auto old = s.putInPlace(*fresh, *exists);
    if (!old) return old.error();
    if (Done f = site.syncParent()) {
        report.warnings.push_back("cannot flush " + site.shownParent() + " (" + f->text +
                                  "); after a power cut the old register may be back");
    }
    if (*exists) {
        Result<std::uint64_t> removed = std::uint64_t{0};
        if (Done f = s.injected("remove old")) {
            removed = fail(f->text);
        } else {
            removed = removeOwnFolder(site, *old, s.names);
        }
        if (!removed) {
            report.warnings.push_back("the old register was left in " + site.shown(*old) + ": " +
                                      removed.error().message);
        }
    }
    if (auto w = site.ownershipWarning()) report.warnings.push_back(*w);
    return report;
}

Report recoverInterrupted(const fs::path& dir, const std::vector<std::string>& names) {
    auto site = Site::open(dir);
    if (!site || leftoversOf(*site).empty()) return {};
    auto replacement = Replacement::begin(dir, names);
    if (!replacement) return {};
    return replacement->recovery();
}

std::optional<fs::path> survivingFolder(const fs::path& dir) {
    auto site = Site::open(dir);
    if (!site) return std::nullopt;
    if (auto there = site->look(site->name()); there && *there) return std::nullopt;
    // An update of two folders as one step is finished forward: its new folder goes in.
    if (auto pending = detail::pendingFolder(*site)) return site->path(*pending);
    auto aside = lastMovedAside(leftoversOf(*site), site->name());
    if (!aside) return std::nullopt;
    return site->path(*aside);
}

}  // namespace vadem::files
