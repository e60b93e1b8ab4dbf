/*
 * Converts between single bytes and UTF-16 characters for RTF text. DecodeByte passes ASCII
 * through, looks up other bytes in a table built once per code page by iconv, and falls back to
 * the built-in 1252 table when there is none. The tables are shared by the whole process under a
 * mutex. EncodeCp1252 searches the built-in table backwards, and CodePageOfCharset picks the code
 * page for a font.
 */
#include "platform/rtf/CodePage.h"

#include <iconv.h>

#include <array>
#include <map>
#include <mutex>

namespace Rtf {

namespace {

// 0x80..0x9F of code page 1252; the five unassigned bytes keep their C1 code.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

using Table = std::array<char16_t, 128>;

// The upper half of a code page through iconv, or an empty optional-like
// flag when the C library has no converter for it.
bool BuildTable(int codePage, Table &table)
{
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char *pin = &in;
        char *pout = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the converter, so that nothing left from the previous byte affects this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd, &pin, &inLeft, &pout, &outLeft);
        char16_t ch = 0xFFFD;
        // Only a result of exactly one UTF-16 unit counts; anything else stays U+FFFD. In 1251,
        // byte 0xC0 gives the bytes 0x10 0x04, low byte first, which join to U+0410.
        if (r != static_cast<size_t>(-1) && sizeof out - outLeft == 2)
            ch = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
        table[b - 0x80] = ch;
    }
    iconv_close(cd);
    return true;
}

// Null means that iconv has no converter; this is remembered too, so it is not asked again. The
// returned pointer stays valid after the lock is released, because map nodes do not move and no
// entry is erased.
const Table *TableOf(int codePage)
{
    static std::mutex lock;
    static std::map<int, Table> tables;
    static std::map<int, bool> missing;
    std::lock_guard<std::mutex> guard(lock);
    auto it = tables.find(codePage);
    if (it != tables.end())
        return &it->second;
    if (missing.count(codePage))
        return nullptr;
    Table t{};
    if (!BuildTable(codePage, t)) {
        missing[codePage] = true;
        return nullptr;
    }
    return &tables.emplace(codePage, t).first->second;
}

bool IsSingleByte(int codePage)
{
    // Double-byte code pages (Japanese, Chinese, Korean) need lead bytes;
    // their \'hh pairs are not joined here.
    return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950 && codePage != 1361;
}

} // namespace

char16_t DecodeByte(int codePage, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (codePage != 1252 && codePage > 0 && IsSingleByte(codePage)) {
        if (const Table *t = TableOf(codePage))
            return (*t)[byte - 0x80];
    }
    // Reached for 1252, for double-byte pages and for pages without a table. From 0xA0 up, 1252
    // equals Unicode, so the byte is already the character.
    if (byte < 0xA0)
        return Cp1252High[byte - 0x80];
    return byte;
}

int EncodeCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i) {
        // U+20AC is found at index 0 and gives 0x80. The test against 0xFF passes over the C1
        // codes in the table, so U+0081 gives -1.
        if (Cp1252High[i] == ch && ch > 0xFF)
            return 0x80 + i;
    }
    return -1;
}

// An unlisted charset gives 0, which DecodeByte would read as 1252, so a caller has to put in the
// document's code page first.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return 0;
    }
}

} // namespace Rtf
