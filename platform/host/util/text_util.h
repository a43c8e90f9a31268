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
