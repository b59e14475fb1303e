#pragma once

// Running a piece of a test in a child process: for what might hang (a FIFO opened for
// reading), what might take the memory of the machine (a huge input; the child's peak is
// measured), and what must end the way a killed process ends (`_exit` inside a step).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace vadem::testing {

// What the child's function returns: a status to exit with and what it has to say.
struct ChildResult {
    int status = 0;
    std::string out, err;
};

struct ChildRun {
    bool finished = false;  // false: still running at the time limit, and killed
    bool exited = false;    // it ended by exiting (not by a signal)
    int status = -1;        // its exit status, when it exited
    long peakGrowthKb = 0;  // its peak resident memory above what it held when it started
    std::string out, err;   // the function's ChildResult (empty when it never returned)
};

// Resident memory of this process now, in KiB.
inline long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `fn` in a child process, killed when it is still running after `seconds`. The child
// leaves its report in `scratch` (a folder the test owns).
inline ChildRun runInChild(const std::filesystem::path& scratch,
                           const std::function<ChildResult()>& fn, int seconds = 20) {
    const std::filesystem::path report = scratch / ".child-report";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        const long before = residentKb();
        ChildResult r = fn();
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        {
            std::ofstream o(report, std::ios::binary);
            o << (usage.ru_maxrss - before) << "\n" << r.out.size() << "\n" << r.out << r.err;
        }
        ::_exit(r.status);
    }
    ChildRun run;
    if (pid < 0) return run;
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (true) {
        if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exited = WIFEXITED(wstatus);
    run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
    std::ifstream in(report, std::ios::binary);
    std::size_t outSize = 0;
    if (in >> run.peakGrowthKb >> outSize) {
        in.get();
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        run.out = rest.substr(0, std::min(outSize, rest.size()));
        run.err = rest.substr(std::min(outSize, rest.size()));
    }
    in.close();
    std::filesystem::remove(report);
    return run;
}

}  // namespace vadem::testing
