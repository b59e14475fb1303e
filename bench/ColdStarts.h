#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// What both start-up benchmarks share (the Qt one on Linux, the Win32 one under Wine): the
// median, and the cold mode's turns and report.

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct ColdStarts {
    std::vector<double> ours;            // the program, the cache dropped
    std::vector<double> registerCached;  // the same, its register's files read back first
    std::vector<double> bare;            // the bare window, the cache dropped
    double registerBytes = 0;
};

// `turns` turns of the three starts. `drop()` empties the cache; `cacheRegister()` reads the
// register's files and returns their bytes; `startOurs(ms)` and `startBare(ms)` start one and
// give its time; false when a start fails.
template <class Drop, class CacheRegister, class StartOurs, class StartBare>
bool takeColdStarts(int turns, Drop drop, CacheRegister cacheRegister, StartOurs startOurs,
                    StartBare startBare, ColdStarts& out) {
    for (int i = 0; i < turns; ++i) {
        double a = 0, b = 0, c = 0;
        drop();
        if (!startOurs(a)) return false;
        drop();
        out.registerBytes = cacheRegister();
        if (!startOurs(b)) return false;
        drop();
        if (!startBare(c)) return false;
        out.ours.push_back(a);
        out.registerCached.push_back(b);
        out.bare.push_back(c);
    }
    return true;
}

// The medians, their ratio against the goal, and what the register costs a cold start.
inline void printColdStarts(const ColdStarts& s, const char* bareName) {
    const double ours = median(s.ours), bare = median(s.bare), cached = median(s.registerCached);
    const double ratio = ours / bare;
    std::printf("cold start (file system cache dropped before each), medians of %zu in turns:\n",
                s.ours.size());
    const std::string bareLabel = std::string(bareName) + ", cold:";
    std::printf("  %-48s%7.1f ms\n", "start-up to first paint, cold:", ours);
    std::printf("  %-48s%7.1f ms\n", bareLabel.c_str(), bare);
    std::printf("  ratio of the medians: %.2fx (goal <= 1.3x): %s\n", ratio,
                ratio <= 1.3 ? "met" : "NOT met");
    std::printf(
        "  the program cold but its register (%.1f MB) cached: %7.1f ms, so reading the "
        "register costs the cold start %.1f ms\n",
        s.registerBytes / 1e6, cached, ours - cached);
}
