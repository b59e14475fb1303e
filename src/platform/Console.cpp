#include "platform/Console.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <iostream>
#include <streambuf>
#endif

namespace vadem::console {

#ifndef _WIN32

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void useUtf8Streams() {}

void reachParentConsole() {}

void writeOut(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void writeError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

#else

namespace {

std::string toUtf8(const wchar_t* w) {
    const int wlen = static_cast<int>(wcslen(w));
    if (wlen == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, wlen, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, wlen, out.data(), n, nullptr, nullptr);
    return out;
}

bool isConsole(HANDLE h) {
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

// Bytes of a character that has not yet come whole: a UTF-8 sequence cut by a flush waits
// for its rest, so that the console never gets half a character.
std::size_t incompleteTail(const std::string& s) {
    std::size_t i = s.size();
    std::size_t back = 0;
    while (i > 0 && back < 4) {
        const auto b = static_cast<unsigned char>(s[i - 1]);
        if ((b & 0xC0) != 0x80) {
            const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return back + 1 < need ? back + 1 : 0;
        }
        --i;
        ++back;
    }
    return 0;
}

// Writes whole characters: UTF-16 to a console, the UTF-8 bytes unchanged to anything else.
bool writeTo(HANDLE h, bool console, std::string_view utf8) {
    bool ok = true;
    if (console) {
        const int wn =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring w(static_cast<std::size_t>(wn), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), wn);
        DWORD done = 0;
        for (std::size_t at = 0; ok && at < w.size(); at += done) {
            ok = WriteConsoleW(h, w.data() + at, static_cast<DWORD>(w.size() - at), &done,
                               nullptr) != 0;
        }
    } else {
        DWORD done = 0;
        for (std::size_t at = 0; ok && at < utf8.size(); at += done) {
            ok = WriteFile(h, utf8.data() + at, static_cast<DWORD>(utf8.size() - at), &done,
                           nullptr) != 0;
        }
    }
    return ok;
}

bool goesNowhere(HANDLE h) {
    return h == nullptr || h == INVALID_HANDLE_VALUE;
}

// A stream buffer over one standard handle.
class HandleBuf final : public std::streambuf {
public:
    explicit HandleBuf(HANDLE h) : handle_(h), console_(isConsole(h)) {}
    ~HandleBuf() override { flush(); }

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return flush() ? 0 : ch;
        pending_ += traits_type::to_char_type(ch);
        if (pending_.size() >= 4096 && !flush()) return traits_type::eof();
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= 4096 && !flush()) return 0;
        return n;
    }
    int sync() override { return flush() ? 0 : -1; }

private:
    bool flush() {
        if (pending_.empty()) return true;
        // A console gets whole characters only; a file or pipe takes every byte.
        const std::size_t take = pending_.size() - (console_ ? incompleteTail(pending_) : 0);
        const bool ok = writeTo(handle_, console_, std::string_view(pending_).substr(0, take));
        pending_.erase(0, take);
        return ok;
    }

    HANDLE handle_;
    bool console_;
    std::string pending_;
};

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i)
        args.push_back(toUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

void useUtf8Streams() {
    // Never destroyed: the streams may be written to until the very end of the process.
    static auto* out = new HandleBuf(GetStdHandle(STD_OUTPUT_HANDLE));
    static auto* err = new HandleBuf(GetStdHandle(STD_ERROR_HANDLE));
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    std::cerr.setf(std::ios::unitbuf);
}

void reachParentConsole() {
    const bool outNowhere = goesNowhere(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errNowhere = goesNowhere(GetStdHandle(STD_ERROR_HANDLE));
    if (!outNowhere && !errNowhere) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from no console
    // Read access too: a handle that cannot be read is not taken for a console.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (goesNowhere(console)) return;
    // Kept open for the rest of the process, as a standard handle is.
    if (outNowhere) SetStdHandle(STD_OUTPUT_HANDLE, console);
    if (errNowhere) SetStdHandle(STD_ERROR_HANDLE, console);
}

void writeOut(std::string_view utf8) {
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!goesNowhere(h)) (void)writeTo(h, isConsole(h), utf8);
}

void writeError(std::string_view utf8) {
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (!goesNowhere(h)) (void)writeTo(h, isConsole(h), utf8);
}

#endif

}  // namespace vadem::console
