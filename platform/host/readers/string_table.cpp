/*
 * Reads a table of texts, one ID "TEXT" a line, into a map by ID. Each line is taken in one pass
 * from left to right: ID, gap, quoted text with its escapes, then nothing but spaces or tabs. The
 * first faulty line ends the parse with its number in `error`. `out` is filled only after the last
 * line has passed, so it is empty after a failure.
 */
#include "readers/string_table.h"

#include "util/text_util.h"

namespace tshost {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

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
        if (!text::ValidUtf8(line)) return fail("invalid UTF-8");
        size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        // A # starts a comment only as the first character after any indentation; behind the
        // closing quote it is refused like other text.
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
        // The ID scan also stops at a quote, so 12"Hi" is read as ID 12 and is refused here for
        // its empty gap.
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
            // The cast matters where char is signed: the bytes of non-ASCII UTF-8 letters would be
            // negative there and be refused as control characters. A raw tab is allowed, as is its
            // escape.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return fail("control character in text (write \\n or \\t)");
            value += c;
        }
        if (!closed) return fail("missing closing quote");
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i != line.size()) return fail("text after the closing quote: " + text::Quote(line.substr(i)));

        // emplace leaves an earlier entry alone, so `it` points to the line that first used the
        // ID. A repeat is refused even when both texts are the same.
        auto [it, fresh] = firstLine.emplace(id, lines.number());
        if (!fresh)
            return fail("ID " + std::to_string(id) + " given twice (first on line " + std::to_string(it->second) + ")");
        table.emplace(id, std::move(value));
    }
    out.swap(table);
    return true;
}

}  // namespace tshost
