/*
 * Gives the command-line tools their arguments, standard output and standard error as UTF-8.
 * Outside Windows the arguments are argv after the program name, and the streams are left as they
 * are. On Windows the arguments come from the wide command line through toUtf8. useUtf8Streams
 * gives std::cout and std::cerr each a HandleBuf, which gathers bytes and on flush either converts
 * whole characters to UTF-16 for WriteConsoleW or passes the bytes unchanged to WriteFile;
 * isConsole makes that choice once per handle.
 */
#include "common/Console.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <iostream>
#include <streambuf>
#endif

namespace vadem::console {

#ifndef _WIN32

// Skips argv[0]; with argc 1 the range is empty and so is the result.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void useUtf8Streams() {}

#else

namespace {

// Asks once for the UTF-8 size and once to fill the string; an empty string returns before either
// call.
std::string toUtf8(const wchar_t* w) {
    const int wlen = static_cast<int>(wcslen(w));
    if (wlen == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, wlen, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, wlen, out.data(), n, nullptr, nullptr);
    return out;
}

// GetConsoleMode fails for a file or pipe, so only a real console takes the UTF-16 path.
bool isConsole(HANDLE h) {
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

// Bytes of a character that has not yet come whole: a UTF-8 sequence cut by a flush waits
// for its rest, so that the console never gets half a character.
std::size_t incompleteTail(const std::string& s) {
    // Walks back at most four bytes to the last lead byte. Example: a buffer ending in a
    // three-byte lead and one continuation byte gives back 1 and need 3, so 2 bytes are kept; a
    // complete sequence or a plain ASCII byte gives 0.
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
        bool ok = true;
        if (console_) {
            // Only whole characters are converted; the cut tail stays in pending_ for the next
            // flush.
            const std::size_t keep = incompleteTail(pending_);
            const std::size_t take = pending_.size() - keep;
            const int wn = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(take),
                                               nullptr, 0);
            std::wstring w(static_cast<std::size_t>(wn), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(take), w.data(), wn);
            DWORD done = 0;
            // WriteConsoleW may write fewer characters than asked, so the loop advances by done
            // until all are out or a call fails.
            for (std::size_t at = 0; ok && at < w.size(); at += done) {
                ok = WriteConsoleW(handle_, w.data() + at, static_cast<DWORD>(w.size() - at), &done,
                                   nullptr) != 0;
            }
            pending_.erase(0, take);
        } else {
            DWORD done = 0;
            for (std::size_t at = 0; ok && at < pending_.size(); at += done) {
                ok = WriteFile(handle_, pending_.data() + at,
                               static_cast<DWORD>(pending_.size() - at), &done, nullptr) != 0;
            }
            // Cleared even after a failed write, so those bytes are dropped rather than tried
            // again.
            pending_.clear();
        }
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
    // If the wide command line cannot be split, the code-page argv is used instead.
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
    // unitbuf flushes std::cerr after each output operation, so error text appears at once.
    std::cerr.setf(std::ios::unitbuf);
}

#endif

}  // namespace vadem::console
