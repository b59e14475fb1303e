#pragma once

// What the replacement of one folder (Replacement.cpp) and of two as one step
// (Generations.cpp) share: the state of a replacement and the steps over the leftovers.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/Files.h"
#include "files/Site.h"

namespace vadem::files {
namespace detail {

// A failure a test injected, given as an errno value, read as the system's would be.
inline Failure injectedFailure(int e) {
    Failure f;
    f.text = std::strerror(e);
    if (e == EINVAL || e == ENOSYS) f.why = Failure::Why::Unsupported;
    if (e == EBUSY) f.why = Failure::Why::MountPoint;
    return f;
}

// The folders interrupted replacements of the register folder left beside it.
std::vector<std::string> leftoversOf(const Site& site);
// Whether the folder `entry` (not a link) holds each of `names` as a regular file.
bool holdsRegister(const Site& site, const std::string& entry,
                   const std::vector<std::string>& names);
// Removes the folder `entry` when it holds nothing but regular files named as `names`, and
// otherwise leaves it whole. Never recursive. Returns the bytes freed.
Result<std::uint64_t> removeOwnFolder(Site& site, const std::string& entry,
                                      const std::vector<std::string>& names);

// For Replacement::begin, under the lock of the folder `site` names: finishes the steps
// of two folders replaced as one (Generations) that an interruption left half done, where
// they name this folder; an error when one cannot be finished now.
Result<Report> finishInterruptedSteps(Site& site, const std::vector<std::string>& names,
                                      const ReplaceHooks& hooks);

// The new folder an unfinished step (a journal beside it) puts in place of the folder
// `site` names, when there is one.
std::optional<std::string> pendingFolder(const Site& site);

}  // namespace detail

struct Replacement::State {
    using Site = detail::Site;
    using Done = detail::Done;
    using Failure = detail::Failure;

    Site site;
    std::filesystem::path resolved;  // the folder, as dir() gives it
    std::vector<std::string> names;
    ReplaceHooks hooks;
    Report recovery;

    // The failure a test makes `step` fail with, or nothing.
    Done injected(std::string_view step) const {
        const int e = hooks.before ? hooks.before(step) : 0;
        if (e == 0) return std::nullopt;
        return detail::injectedFailure(e);
    }

    Result<void> takeLock() {
        if (Done f = injected("lock")) {
            return fail("cannot create the lock file " + site.shown("." + site.name() + ".lock") +
                        ": " + f->text);
        }
        return site.lock();
    }

    Report recover();
    // Steps of replace().
    Result<bool> checkExisting() const;
    Result<std::string> makeFreshFolder(bool exists);
    Result<void> writeFiles(const std::string& fresh,
                            const std::function<std::string(const std::string&)>& contentOf);
    Result<std::string> putInPlace(const std::string& fresh, bool exists);

    // A failure that leaves the folder as it was: the new one is taken away.
    Error abandon(const std::string& fresh, std::string message) {
        (void)detail::removeOwnFolder(site, fresh, names);
        return fail(std::move(message));
    }
};

}  // namespace vadem::files
