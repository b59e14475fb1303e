// Start-up: from process start to the first paint of the main window on the register in
// data/ of the working directory, and the peak resident memory then. The driver starts
// the program (this binary with --child, which runs the very code of `vadem` with a hook
// on the first paint) again and again and prints the median and the spread.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ProgramMain.h"

extern char** environ;

namespace {

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Reports the first paint of the main window, then ends the program.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(int fd) : fd_(fd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After this paint has been drawn: the window is on screen.
            QTimer::singleShot(0, [this] {
                const double at = monotonicMs();
                rusage ru{};
                getrusage(RUSAGE_SELF, &ru);
                std::string line = std::to_string(at) + " " + std::to_string(ru.ru_maxrss) + "\n";
                (void)!::write(fd_, line.data(), line.size());
                std::exit(0);
            });
        }
        return false;
    }

private:
    int fd_;
    bool done_ = false;
};

int child(int fd) {
    char name[] = "vadem";
    char* argv[] = {name, nullptr};
    return vadem::app::runProgram(
        1, argv, [fd](QWidget& main) { main.installEventFilter(new FirstPaint(fd)); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return child(std::atoi(argv[2]));
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<double> times, rss;
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        std::string fd = std::to_string(fds[1]);
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        self[n] = '\0';
        char flag[] = "--child";
        char* args[] = {self, flag, fd.data(), nullptr};
        const double start = monotonicMs();
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) return 1;
        close(fds[1]);
        char buf[128] = {};
        ssize_t got = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double at = 0, kb = 0;
        if (got <= 0 || std::sscanf(buf, "%lf %lf", &at, &kb) != 2) {
            std::fprintf(stderr, "bench_startup: the program did not paint (is data/ here?)\n");
            return 1;
        }
        times.push_back(at - start);
        rss.push_back(kb / 1024.0);
    }
    std::sort(times.begin(), times.end());
    std::sort(rss.begin(), rss.end());
    auto q = [](const std::vector<double>& v, double p) {
        return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
    };
    std::printf(
        "start-up to first paint: median %.1f ms (min %.1f, max %.1f) over %d runs; "
        "target <= 200 ms\n",
        q(times, 0.5), times.front(), times.back(), runs);
    std::printf("peak resident memory at first paint: median %.1f MB (max %.1f); target <= 60 MB\n",
                q(rss, 0.5), rss.back());
    return 0;
}
