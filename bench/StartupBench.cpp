// Start-up: from process start to the first paint of the main window on the register in
// data/ of the working directory, and the peak resident memory then. The driver starts
// the program (this binary with --child, which runs the very code of `vadem` with a hook
// on the first paint) again and again and prints the median and the spread. In the same
// run, taking turns with it, it starts bench_bare_qt (a bare Qt window of the same size
// with 60 widgets) as the reference, and prints the ratio of the medians.
//
// `bench_startup RUNS --cold` starts both cold, as in the morning after the PC was switched
// on: the file system's cache is dropped before each start (root only; without it the
// mode says so and does nothing). A third start, the program cold but with its register's
// files read back into the cache, tells what reading the register costs a cold start.
#include <dirent.h>
#include <fcntl.h>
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
#include <string>
#include <vector>

#include "Clock.h"
#include "ColdStarts.h"
#include "ProgramMain.h"

extern char** environ;

namespace {

// Reports the first paint of the main window, then ends the program.
class FirstPaint final : public QObject {
public:
    FirstPaint(int fd, QWidget& window) : fd_(fd), window_(window) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After this paint has been drawn: the window is on screen.
            QTimer::singleShot(0, [this] {
                const double at = monotonicMs();
                rusage ru{};
                getrusage(RUSAGE_SELF, &ru);
                std::string line = std::to_string(at) + " " + std::to_string(ru.ru_maxrss) + " " +
                                   std::to_string(window_.width()) + " " +
                                   std::to_string(window_.height()) + "\n";
                (void)!::write(fd_, line.data(), line.size());
                std::exit(0);
            });
        }
        return false;
    }

private:
    int fd_;
    QWidget& window_;
    bool done_ = false;
};

int child(int fd) {
    char name[] = "vadem";
    char* argv[] = {name, nullptr};
    return vadem::app::runProgram(
        1, argv, [fd](QWidget& main) { main.installEventFilter(new FirstPaint(fd, main)); });
}

struct Run {
    double ms = 0, mb = 0;
    int width = 0, height = 0;
};

// Starts `args` (args[1] is replaced by the pipe's end) and reads its report of the first
// paint: the time, the peak memory and the window's size.
bool timeOne(std::vector<std::string> args, std::size_t fdArg, Run& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    args[fdArg] = std::to_string(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const double start = monotonicMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    close(fds[1]);
    char buf[256] = {};
    ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double at = 0, kb = 0;
    int w = 0, h = 0;
    const int fields = got > 0 ? std::sscanf(buf, "%lf %lf %d %d", &at, &kb, &w, &h) : 0;
    if (fields < 2) return false;
    run.ms = at - start;
    run.mb = kb / 1024.0;
    if (fields == 4) run.width = w, run.height = h;
    return true;
}

// Empties the file system's cache; false when this process may not.
bool dropCaches() {
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0) return false;
    const bool done = write(fd, "3", 1) == 1;
    close(fd);
    return done;
}

// Reads the register's files (data/ here) into the cache; returns their bytes.
double cacheRegister() {
    double bytes = 0;
    DIR* dir = opendir("data");
    if (!dir) return 0;
    std::vector<char> buf(1 << 20);
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const int fd = open(("data/" + std::string(e->d_name)).c_str(), O_RDONLY);
        if (fd < 0) continue;
        ssize_t got;
        while ((got = read(fd, buf.data(), buf.size())) > 0)
            bytes += static_cast<double>(got);
        close(fd);
    }
    closedir(dir);
    return bytes;
}

int cold(const std::string& self, const std::string& bare, int runs) {
    int width = 0, height = 0;  // the program's window, for the bare one
    if (!dropCaches()) {
        std::printf(
            "cold start: skipped (dropping the file system cache needs root: "
            "/proc/sys/vm/drop_caches)\n");
        return 0;
    }
    ColdStarts starts;
    const bool taken = takeColdStarts(
        runs, dropCaches, cacheRegister,
        [&](double& ms) {
            Run run;
            if (!timeOne({self, "--child", ""}, 2, run)) return false;
            width = run.width;
            height = run.height;
            ms = run.ms;
            return true;
        },
        [&](double& ms) {
            Run run;
            if (!timeOne({bare, "", std::to_string(width), std::to_string(height)}, 1, run))
                return false;
            ms = run.ms;
            return true;
        },
        starts);
    if (!taken) return 1;
    printColdStarts(starts, "bare Qt window, same size, 60 widgets");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return child(std::atoi(argv[2]));
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = '\0';
    std::string bare(self);
    bare = bare.substr(0, bare.rfind('/') + 1) + "bench_bare_qt";
    if (argc > 2 && std::string(argv[2]) == "--cold") return cold(self, bare, runs);

    std::vector<double> times, rss, bareTimes, bareRss;
    for (int i = 0; i < runs; ++i) {
        Run ours;
        if (!timeOne({self, "--child", ""}, 2, ours)) {
            std::fprintf(stderr, "bench_startup: the program did not paint (is data/ here?)\n");
            return 1;
        }
        times.push_back(ours.ms);
        rss.push_back(ours.mb);
        Run ref;
        if (!timeOne({bare, "", std::to_string(ours.width), std::to_string(ours.height)}, 1, ref)) {
            std::fprintf(stderr, "bench_startup: %s did not paint\n", bare.c_str());
            return 1;
        }
        bareTimes.push_back(ref.ms);
        bareRss.push_back(ref.mb);
    }
    std::sort(times.begin(), times.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    std::printf("start-up to first paint: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                median(times), times.front(), times.back(), runs);
    std::printf(
        "bare Qt window, same size, 60 widgets: median %.1f ms (min %.1f, max %.1f), same "
        "run\n",
        median(bareTimes), bareTimes.front(), bareTimes.back());
    const double ratio = median(times) / median(bareTimes);
    std::printf("ratio of the medians: %.2fx (goal <= 1.3x): %s\n", ratio,
                ratio <= 1.3 ? "met" : "NOT met");
    std::printf(
        "peak resident memory at first paint: median %.1f MB (max %.1f; bare Qt %.1f MB); "
        "target <= 60 MB\n",
        median(rss), *std::max_element(rss.begin(), rss.end()), median(bareRss));
    return 0;
}
