#include "view/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vadem::view {
namespace {

// An abstract socket (no file to clean up after a crash), named for the user and the
// display: the programs of other users, or on other displays, are not this one.
sockaddr_un sessionAddress(socklen_t& length) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) display = std::getenv("DISPLAY");
    const std::string name = "vadem-" + std::to_string(getuid()) + "-" + (display ? display : "");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t n = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);  // sun_path[0] == 0: abstract
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

}  // namespace

SingleInstance::SingleInstance() {
    socklen_t length = 0;
    const sockaddr_un address = sessionAddress(length);
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;  // no socket: the program starts as if alone
        if (::connect(fd, at, length) == 0) {
            // The running program shows itself when this start connects.
            const char ask = 's';
            [[maybe_unused]] const ssize_t sent = write(fd, &ask, 1);
            close(fd);
            first_ = false;
            return;
        }
        if (bind(fd, at, length) == 0 && listen(fd, 4) == 0) {
            listening_ = fd;
            notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { answer(); });
            return;
        }
        close(fd);
        // Another start bound the name between our connect and bind: ask it instead.
        if (errno != EADDRINUSE) return;
    }
}

SingleInstance::~SingleInstance() {
    if (listening_ >= 0) close(listening_);
}

void SingleInstance::answer() {
    const int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    close(client);
    if (show_) show_();
}

}  // namespace vadem::view
