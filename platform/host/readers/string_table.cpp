#include "readers/string_table.h"

#include "util/text_util.h"

namespace tshost {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if (c >= 0xc2 && c <= 0xdf) {
            len = 2;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            len = 3;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            len = 4;
            cp = c & 0x07;
        } else
            return false;
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3f);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += len;
    }
    return true;
}

}  // namespace

bool ParseStringTable(const std::string& text, const std::string& fileName, std::map<int32_t, std::string>& out,
                      std::string& error) {
    out.clear();
    error.clear();
    std::map<int32_t, std::string> table;
    std::map<int32_t, size_t> firstLine;
    text::Lines lines(text);
    std::string_view line;
    auto fail = [&](const std::string& what) {
        error = fileName + ": line " + std::to_string(lines.number()) + ": " + what;
        return false;
    };

    while (lines.Next(line)) {
        // Editors on Windows like to start the file with a byte-order mark.
        if (lines.number() == 1 && line.substr(0, 3) == "\xef\xbb\xbf") line.remove_prefix(3);
        if (!ValidUtf8(line)) return fail("invalid UTF-8");
        size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size() || line[i] == '#') continue;

        size_t idStart = i;
        while (i < line.size() && !IsSpace(line[i]) && line[i] != '"') ++i;
        std::string_view idText = line.substr(idStart, i - idStart);
        if (idText.empty()) return fail("expected an ID before the text");
        int32_t id = 0;
        if (!text::ParseInt32(idText, id)) return fail("ID " + text::Quote(idText) + " is not an Int32");
        size_t gap = i;
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size()) return fail("ID " + std::to_string(id) + " without a text");
        if (line[i] != '"') return fail("expected a double-quoted text after the ID");
        if (i == gap) return fail("expected spaces between the ID and the text");
        ++i;

        std::string value;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\') {
                if (i == line.size()) break;  // reported as unclosed below
                char e = line[i++];
                switch (e) {
                    case '"': value += '"'; break;
                    case '\\': value += '\\'; break;
                    case 'n': value += '\n'; break;
                    case 't': value += '\t'; break;
                    default:
                        if (e > 0x20 && e < 0x7f)
                            return fail(std::string("bad escape \\") + e + " (known: \\\" \\\\ \\n \\t)");
                        return fail("bad escape: backslash before " + text::Quote(std::string(1, e)));
                }
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return fail("control character in text (write \\n or \\t)");
            value += c;
        }
        if (!closed) return fail("missing closing quote");
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i != line.size()) return fail("text after the closing quote: " + text::Quote(line.substr(i)));

        auto [it, fresh] = firstLine.emplace(id, lines.number());
        if (!fresh)
            return fail("ID " + std::to_string(id) + " given twice (first on line " + std::to_string(it->second) + ")");
        table.emplace(id, std::move(value));
    }
    out.swap(table);
    return true;
}

}  // namespace tshost
