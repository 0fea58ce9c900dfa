#include "sys/HttpCharset.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "sys/HttpHeaders.h"

namespace sys {

namespace {

std::optional<std::string> convert(std::string_view bytes, const std::string& charset) {
    iconv_t cd = ::iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // A first guess at the room: 100 bytes get 216. If each needs 3 bytes of output, the 300 do
    // not fit and the E2BIG branch doubles the buffer to 432.
    out.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t used = 0;
    bool ok = true;
    while (true) {
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t rc = ::iconv(cd, inLeft ? &in : nullptr, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state of stateful encodings.
                dst = out.data() + used;
                outLeft = out.size() - used;
                ::iconv(cd, nullptr, nullptr, &dst, &outLeft);
                used = out.size() - outLeft;
                break;
            }
            continue;
        }
        // iconv has already moved in and inLeft past what it converted, and used counts what it
        // wrote, so the next round carries on from there. dst is taken afresh because resize may
        // move the storage.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false;   // EILSEQ or EINVAL: the bytes are not in that charset
        break;
    }
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}

// Servers label GBK and even GB18030 text "gb2312"; its superset decodes all of them.
std::string converterName(std::string_view charset) {
    for (const char* label : {"gb2312", "gbk", "x-gbk", "gb_2312-80", "csgb2312", "gb18030"})
        if (HttpHeaders::equalNames(charset, label)) return "GB18030";
    return std::string(charset);
}

}  // namespace

bool HttpCharset::isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned int cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte is at i + extra, so one cut off by the end of the text fails
        // before s is read past its end.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const unsigned int minimum[] = {0, 0x80, 0x800, 0x10000};
        // minimum is indexed by the number of continuation bytes. E2 82 AC gives 0x20AC, above
        // 0x800, and passes; C0 80 gives 0, below 0x80, and fails.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string HttpCharset::latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Code points 0x80 to 0xFF take two bytes: 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string HttpCharset::decode(std::string_view bytes, std::string_view charset) {
    if (!charset.empty()) {
        bool utf8 = HttpHeaders::equalNames(charset, "utf-8") || HttpHeaders::equalNames(charset, "utf8");
        if (utf8) {
            if (isValidUtf8(bytes)) return std::string(bytes);
        } else if (HttpHeaders::equalNames(charset, "iso-8859-1") || HttpHeaders::equalNames(charset, "latin1")) {
            return latin1ToUtf8(bytes);
        } else if (auto text = convert(bytes, converterName(charset)); text && isValidUtf8(*text)) {
            // iconv drops what it cannot read in a name, so a mangled "utf-8" converts UTF-8 to
            // itself and lets code points past U+10FFFF through: only valid UTF-8 counts.
            return *text;
        }
    }
    // JSON is UTF-8 and peers often leave the charset out: UTF-8 first, ISO-8859-1 as the rest.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return latin1ToUtf8(bytes);
}

}  // namespace sys
