#pragma once

#include <ctime>

// Milliseconds on the monotonic clock: the program under test and its parent both read it,
// so a time taken in one process can be compared with one taken in the other.
inline double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
