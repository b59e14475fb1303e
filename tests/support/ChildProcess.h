#pragma once

// Running a piece of a test in a child process: for what might hang (a FIFO opened for
// reading), what might take the memory of the machine (a huge input; the child's peak is
// measured), and what must end the way a killed process ends (`exitChild` inside a step).
//
// On Windows there is no fork: the piece runs in this process, `exitChild` unwinds to
// runInChild as a death would leave things (only destructors run: handles close, as the
// system closes them when a process dies), no time limit is kept (nothing there can hang:
// Windows has no FIFO in a folder) and the peak is not measured (`measured` is false).
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    bool measured = true;   // whether peakGrowthKb was measured (not on Windows)
    std::string out, err;   // the function's ChildResult (empty when it never returned)
};

#ifndef _WIN32

// Resident memory of this process now, in KiB.
inline long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Ends the child at once with `status`, as a kill would: nothing is flushed or cleaned.
[[noreturn]] inline void exitChild(int status) {
    ::_exit(status);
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

#else

// How a child ends as if killed, with `status`.
struct ChildDeath {
    int status;
};
[[noreturn]] inline void exitChild(int status) {
    throw ChildDeath{status};
}

inline ChildRun runInChild(const std::filesystem::path&, const std::function<ChildResult()>& fn,
                           int = 20) {
    ChildRun run;
    run.finished = true;
    run.exited = true;
    run.measured = false;
    try {
        ChildResult r = fn();
        run.status = r.status;
        run.out = std::move(r.out);
        run.err = std::move(r.err);
    } catch (const ChildDeath& death) {
        run.status = death.status;
    }
    return run;
}

#endif

}  // namespace vadem::testing
