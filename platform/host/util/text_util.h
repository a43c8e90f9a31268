// Small pieces shared by the host's text-file readers.
#pragma once
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tshost::text {

// A whole decimal token that fits an Int32 ("-" allowed, "+" and spaces not).
inline bool ParseInt32(std::string_view s, int32_t& out) {
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The length of the UTF-8 character at s[i], with its code point in `cp`; 0 where the bytes are
// not strict UTF-8 (cut short, overlong, a surrogate, beyond U+10FFFF).
inline size_t Utf8At(std::string_view s, size_t i, uint32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if (c >= 0xc2 && c <= 0xdf)
        n = 2, cp = c & 0x1fu;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3, cp = c & 0x0fu;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4, cp = c & 0x07u;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (d & 0x3fu);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

// Strict UTF-8 throughout.
inline bool ValidUtf8(std::string_view s) {
    uint32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8At(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A token for an error message: quoted, unprintable bytes as \xNN, long ones cut, so the
// message stays one readable line whatever the file holds.
inline std::string Quote(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    std::string q = "\"";
    size_t n = 0;
    for (unsigned char c : s) {
        if (++n > 40) {
            q += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            q += static_cast<char>(c);
        } else {
            q += "\\x";
            q += hex[c >> 4];
            q += hex[c & 15];
        }
    }
    return q + "\"";
}

// Walks a text line by line; a "\r" before the "\n" is dropped.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // False at the end. `number` counts from 1.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t nl = text_.find('\n', pos_);
        size_t end = nl == std::string_view::npos ? text_.size() : nl;
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        ++number_;
        return true;
    }
    size_t number() const { return number_; }
    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t number_ = 0;
};

}  // namespace tshost::text
