#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <set>
#include <string>

#include "catalogue/Cp1256.h"
#include "text/Utf8.h"

namespace vadem {
namespace {

#ifdef _WIN32
// The system's own code page 1256, as an oracle that shares no table with ours.
std::string systemDecode(const std::string& in) {
    const int wn = MultiByteToWideChar(1256, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(wn), L'\0');
    MultiByteToWideChar(1256, 0, in.data(), static_cast<int>(in.size()), w.data(), wn);
    std::string out;
    for (wchar_t c : w)
        utf8::append(out, static_cast<char32_t>(c));
    return out;
}
#else
// glibc's converter, as an oracle that shares no table with ours.
std::string systemDecode(std::string in) {
    iconv_t cd = iconv_open("UTF-8", "CP1256");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(in.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}
#endif

TEST(Cp1256, ArabicTextRoundTripsThroughItsBytes) {
    const std::string text = "دليل الادوية";
    const std::string bytes = "\xCF\xE1\xED\xE1\x20\xC7\xE1\xC7\xCF\xE6\xED\xC9";
    EXPECT_EQ(cp1256::encode(text), bytes);
    EXPECT_EQ(cp1256::decode(bytes), text);
}

TEST(Cp1256, EveryByteDecodesAsTheSystemDoesAndEncodesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string decoded = cp1256::decode(all);
    EXPECT_EQ(decoded, systemDecode(all));
    EXPECT_EQ(cp1256::encode(decoded), all);
    // 256 bytes, 256 different characters: no two bytes read alike.
    std::set<std::string> distinct;
    for (const auto& ch : utf8::characters(decoded))
        distinct.insert(ch);
    EXPECT_EQ(distinct.size(), 256u);
}

// The decoder reads ASCII eight bytes at a time: an upper-half byte at every place of a
// word, texts of every length around a word's, and views starting at every alignment.
TEST(Cp1256, UpperHalfBytesAnywhereInARunDecodeAsTheSystemDoes) {
    std::string buffer(64, 'a');
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t length = 0; length <= 20; ++length) {
            for (std::size_t high = 0; high <= length; ++high) {  // `length`: none
                std::string text(length, 'x');
                if (high < length) text[high] = '\xC7';  // alef
                if (length > 9) text[length - 1] = '\xE1';
                buffer.replace(start, length, text);
                const std::string_view view(buffer.data() + start, length);
                const std::string decoded = cp1256::decode(view);
                EXPECT_EQ(decoded, systemDecode(text)) << start << " " << length << " " << high;
                EXPECT_EQ(cp1256::decodedSize(view), decoded.size());
            }
        }
    }
}

TEST(Cp1256, CharactersOutsideTheCodePageAreNamed) {
    struct Case {
        std::string text;
        std::string bad;
    };
    const Case cases[] = {
        {"abc\xD0\x96", "\xD0\x96"},               // Cyrillic zhe
        {"\xE2\x82\xAC ok \xC3\xA4", "\xC3\xA4"},  // the euro sign is in; a-umlaut is not
        {"pill \xF0\x9F\x92\x8A", "\xF0\x9F\x92\x8A"},
        {"x\xFFy", "\xFF"},  // not UTF-8 at all
    };
    for (const auto& c : cases) {
        std::string bad;
        EXPECT_EQ(cp1256::encode(c.text, &bad), std::nullopt) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

}  // namespace
}  // namespace vadem
