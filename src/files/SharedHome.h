#pragma once

// On Linux, a shared home is a folder its group may write and that passes its group on to
// what is made in it (setgid), as the package makes /var/lib/vadem for the group vadem. What
// one member makes there must stay the others' to replace, whatever that member's umask.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vadem::files::detail {

inline bool isSharedHome(const struct stat& folder) {
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISGID) && (folder.st_mode & S_IWGRP);
}

// `mode` with the group given what the owner has: a folder the owner may enter and write, a
// file the owner may write, is so for the group too; one read-only stays read-only.
inline mode_t groupLikeOwner(mode_t mode) {
    return mode | ((mode & S_IRWXU) >> 3);
}

// Whether this process acts for a member of the group `gid`.
inline bool isMemberOf(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

}  // namespace vadem::files::detail
