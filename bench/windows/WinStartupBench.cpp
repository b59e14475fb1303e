// Start-up of vadem.exe: from process creation to the first paint of the main window (all
// its controls drawn) on the register in data\ of the working folder, and the peak
// working set then. The driver starts this program with --child (the very code of
// vadem.exe, with a hook on the first paint) again and again, taking turns with --bare (a
// bare Win32 window of the same size with 60 controls, the same-run reference), and
// prints the medians and their ratio.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--child") return child();
    if (argc == 2 && std::string(argv[1]) == "--bare") return bare();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);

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
    std::printf("ratio of the medians: %.2fx\n", median(times) / median(bareTimes));
    std::printf("peak working set at first paint: median %.1f MB (max %.1f; bare window %.1f MB)\n",
                median(mem), *std::max_element(mem.begin(), mem.end()), median(bareMem));
    return 0;
}
