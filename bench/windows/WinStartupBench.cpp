// Start-up of vadem.exe: from process creation to the first paint of the main window (all
// its controls drawn) on the register in data\ of the working folder, and the peak
// working set then. The driver starts this program with --child (the very code of
// vadem.exe, with a hook on the first paint) again and again, taking turns with --bare (a
// bare Win32 window of the same size with 60 controls, the same-run reference), and
// prints the medians and their ratio.
//
// `bench_startup_win RUNS --cold` starts both cold: under Wine, the Linux file system's
// cache is dropped before each start (by a Unix shell, which Wine starts as it starts a
// program; root only, else the mode says so and does nothing; skipped on Windows).
// A third start, the program cold with its register's files read back into the cache,
// tells what reading the register costs a cold start.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ColdStarts.h"
#include "WindowsMain.h"
#include "winview/NativeWindow.h"

namespace {

double nowMs() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Reports the time (the counter is the system's, shared by both processes), the peak
// working set and the client size, then ends the process.
[[noreturn]] void report(HWND window) {
    // Every control painted, not only the frame.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double at = nowMs();
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    RECT r;
    GetClientRect(window, &r);
    std::printf("%.3f %.0f %ld %ld\n", at, static_cast<double>(pmc.PeakWorkingSetSize) / 1024.0,
                r.right, r.bottom);
    std::fflush(stdout);
    ExitProcess(0);
}

int child() {
    return vadem::app::runWindowsProgram({L"vadem"}, [](vadem::winview::NativeWindow& main) {
        main.onFirstPaint = [&main] { report(main.hwnd()); };
    });
}

LRESULT CALLBACK bareProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        const LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        report(hwnd);
        return r;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int bare() {
    SetProcessDPIAware();
    WNDCLASSW wc{};
    wc.lpfnWndProc = bareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Bare";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    RECT r{0, 0, 722, 546};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    AdjustWindowRect(&r, style, FALSE);
    HWND w = CreateWindowW(L"Bare", L"bare", style, 0, 0, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, wc.hInstance, nullptr);
    const wchar_t* kinds[] = {L"EDIT", L"STATIC", L"BUTTON", L"LISTBOX", L"COMBOBOX"};
    for (int i = 0; i < 60; ++i) {
        CreateWindowW(kinds[i % 5], L"x", WS_CHILD | WS_VISIBLE, (i % 10) * 70, (i / 10) * 80, 60,
                      24, w, nullptr, wc.hInstance, nullptr);
    }
    ShowWindow(w, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

struct Run {
    double ms = 0, mb = 0;
    long width = 0, height = 0;
};

bool timeOne(const std::wstring& self, const wchar_t* mode, Run& run) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    std::wstring line = L"\"" + self + L"\" " + mode;
    const double start = nowMs();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    CloseHandle(writeEnd);
    char buf[256]{};
    DWORD got = 0, total = 0;
    while (total < sizeof buf - 1 &&
           ReadFile(readEnd, buf + total, sizeof buf - 1 - total, &got, nullptr) && got > 0)
        total += got;
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    double at = 0, kb = 0;
    if (std::sscanf(buf, "%lf %lf %ld %ld", &at, &kb, &run.width, &run.height) < 2) return false;
    run.ms = at - start;
    run.mb = kb / 1024.0;
    return true;
}

// Empties the Linux file system's cache from under Wine, which starts Unix programs too:
// the shell leaves a mark when the cache was dropped. False where it was not (no shell on
// Windows, not root).
bool dropCaches() {
    const std::wstring mark = L"/tmp/vadem-bench-dropped-" + std::to_wstring(GetCurrentProcessId());
    std::wstring line =
        L"Z:\\bin\\sh -c \"sync; echo 3 > /proc/sys/vm/drop_caches && : > " + mark + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    std::wstring windowsMark = L"Z:" + mark;
    for (wchar_t& c : windowsMark)
        if (c == L'/') c = L'\\';
    // Wine does not wait for a Unix program's end: the mark is waited for.
    for (int i = 0; i < 1000; ++i) {
        if (DeleteFileW(windowsMark.c_str())) return true;
        Sleep(10);
    }
    return false;
}

// Reads the register's files (data\ here) into the cache; returns their bytes.
double cacheRegister() {
    double bytes = 0;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(L"data\\*", &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    std::vector<char> buf(1 << 20);
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring path = std::wstring(L"data\\") + found.cFileName;
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        DWORD got = 0;
        while (ReadFile(f, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr) && got > 0)
            bytes += got;
        CloseHandle(f);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return bytes;
}

int cold(const std::wstring& self, int runs) {
    if (!dropCaches()) {
        std::printf(
            "cold start: skipped (the file system cache is dropped only under Wine, as root)\n");
        return 0;
    }
    auto start = [&self](const wchar_t* mode) {
        return [&self, mode](double& ms) {
            Run run;
            if (!timeOne(self, mode, run)) return false;
            ms = run.ms;
            return true;
        };
    };
    ColdStarts starts;
    if (!takeColdStarts(runs, dropCaches, cacheRegister, start(L"--child"), start(L"--bare"),
                        starts))
        return 1;
    printColdStarts(starts, "bare Win32 window, same size, 60 controls");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--child") return child();
    if (argc == 2 && std::string(argv[1]) == "--bare") return bare();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (argc > 2 && std::string(argv[2]) == "--cold") return cold(self, runs);

    std::vector<double> times, mem, bareTimes, bareMem;
    Run last;
    for (int i = 0; i < runs; ++i) {
        Run ours, ref;
        if (!timeOne(self, L"--child", ours)) {
            std::fprintf(stderr,
                         "bench_startup_win: the program did not paint (is data\\ here?)\n");
            return 1;
        }
        if (!timeOne(self, L"--bare", ref)) {
            std::fprintf(stderr, "bench_startup_win: the bare window did not paint\n");
            return 1;
        }
        times.push_back(ours.ms);
        mem.push_back(ours.mb);
        bareTimes.push_back(ref.ms);
        bareMem.push_back(ref.mb);
        last = ours;
    }
    auto [minT, maxT] = std::minmax_element(times.begin(), times.end());
    auto [minB, maxB] = std::minmax_element(bareTimes.begin(), bareTimes.end());
    std::printf("vadem.exe main window %ldx%ld\n", last.width, last.height);
    std::printf("start-up to first paint: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                median(times), *minT, *maxT, runs);
    std::printf(
        "bare Win32 window, same size, 60 controls: median %.1f ms (min %.1f, max %.1f), "
        "same run\n",
        median(bareTimes), *minB, *maxB);
    const double ratio = median(times) / median(bareTimes);
    std::printf("ratio of the medians: %.2fx (goal <= 1.3x): %s\n", ratio,
                ratio <= 1.3 ? "met" : "NOT met");
    const double extra = median(mem) - median(bareMem);
    std::printf(
        "peak working set at first paint: median %.1f MB (max %.1f; bare window %.1f MB): "
        "%+.1f MB (goal <= +8 MB): %s\n",
        median(mem), *std::max_element(mem.begin(), mem.end()), median(bareMem), extra,
        extra <= 8 ? "met" : "NOT met");
    return 0;
}
