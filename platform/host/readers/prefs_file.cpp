/*
 * Turns a preferences store into text and back, and keeps that text in a file. Reading goes from
 * ReadPrefsFile, which loads the text under a size limit, to ParsePrefs, which checks it line by
 * line in a local store and hands that over only once the end line has matched. Writing goes from
 * WritePrefsFile through FormatPrefs to a new temporary file, which then replaces the old one.
 * FormatPrefs and ParsePrefs must change together, as the parser refuses any line shape, type word
 * or count it does not expect.
 */
#include "readers/prefs_file.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "readers/file_limits.h"
#include "os/os.h"
#include "os/os_extra.h"
#include "util/text_util.h"

namespace tshost {
namespace {

constexpr const char* kHeader = "tapstep-host preferences 1";

// Cuts a line at runs of spaces and tabs, so leading or repeated blanks yield no empty tokens. The
// tokens are views into the line and are valid only as long as its text.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
        // A valid line has at most four tokens, so stopping at nine still fails the size checks in
        // ParsePrefs, while an overlong line cannot fill the vector.
        if (tokens.size() > 8) break;  // enough to know the line is wrong
    }
    return tokens;
}

// Takes exactly 0x and 16 hex digits of either case: 0x3fb999999999999a gives 0.1. With the length
// fixed, 16 shifts of 4 bits fill the 64 bits and none is lost.
bool ParseBits(std::string_view s, double& out) {
    if (s.size() != 18 || s[0] != '0' || s[1] != 'x') return false;
    uint64_t bits = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'   ? c - 'a' + 10
            : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                     : -1;
        if (d < 0) return false;
        bits = bits << 4 | static_cast<uint64_t>(d);
    }
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

// A count is a non-negative Int32. The test of the first character also refuses "-0", which n < 0
// would let through.
bool ParseCount(std::string_view s, size_t& out) {
    int32_t n = 0;
    if (!text::ParseInt32(s, n) || n < 0 || s[0] == '-') return false;
    out = static_cast<size_t>(n);
    return true;
}

}  // namespace

PrefsRead ParsePrefs(const std::string& text, const std::string& fileName, PrefsStore& out, std::string& error) {
    out.clear();
    error.clear();
    text::Lines lines(text);
    auto bad = [&](size_t line, const std::string& what) {
        error = fileName + ": line " + std::to_string(line) + ": " + what;
        out.clear();
        return PrefsRead::Bad;
    };

    std::string_view line;
    if (!lines.Next(line)) return bad(1, "empty file");
    {
        auto t = Split(line);
        if (t.size() != 3 || t[0] != "tapstep-host" || t[1] != "preferences")
            return bad(1, std::string("not a preferences file (expected \"") + kHeader + "\")");
        if (t[2] != "1") return bad(1, "unsupported version " + text::Quote(t[2]));
    }

    PrefsStore store;
    std::map<std::pair<int32_t, int32_t>, size_t> keyLine;  // where each key was first seen
    std::map<int32_t, size_t> emptyLine, idLine;
    size_t dataLines = 0;

    while (lines.Next(line)) {
        const size_t n = lines.number();
        auto t = Split(line);
        if (!t.empty() && t[0] == "end") {
            size_t count = 0;
            if (t.size() != 2 || !ParseCount(t[1], count)) return bad(n, "expected \"end COUNT\"");
            if (count != dataLines)
                return bad(
                    n,
                    "end line counts " + std::to_string(count) + " entries, the file has " + std::to_string(dataLines));
            if (!lines.AtEnd()) return bad(n + 1, "text after the end line");
            out.swap(store);
            return PrefsRead::Ok;
        }
        // Blank lines fail here too, as they give no tokens; the format has no room for them or
        // for comments.
        if (t.size() != 4 && !(t.size() == 2 && t[1] == "empty"))
            return bad(n, "expected \"PLUGINID KEY TYPE VALUE\", \"PLUGINID empty\" or \"end COUNT\"");
        int32_t id = 0;
        if (!text::ParseInt32(t[0], id)) return bad(n, "plug-in ID " + text::Quote(t[0]) + " is not an Int32");
        // Counts "empty" lines as well as entries, as FormatPrefs does: three entries and one
        // empty container need "end 4".
        ++dataLines;

        if (t.size() == 2) {
            // Must come before the idLine test: an "empty" line is entered in both maps, so a
            // second one would otherwise be reported as a plug-in that has entries.
            if (emptyLine.count(id))
                return bad(n,
                           "plug-in " + std::to_string(id) + " marked empty twice (first on line " +
                               std::to_string(emptyLine[id]) + ")");
            if (idLine.count(id))
                return bad(n,
                           "plug-in " + std::to_string(id) + " marked empty but has entries (line " +
                               std::to_string(idLine[id]) + ")");
            emptyLine.emplace(id, n);
            idLine.emplace(id, n);
            store[id];
            continue;
        }
        if (emptyLine.count(id))
            return bad(n,
                       "plug-in " + std::to_string(id) + " was marked empty on line " + std::to_string(emptyLine[id]));

        int32_t key = 0;
        if (!text::ParseInt32(t[1], key)) return bad(n, "key " + text::Quote(t[1]) + " is not an Int32");
        Value v;
        if (t[2] == "bool") {
            if (t[3] != "true" && t[3] != "false") return bad(n, "bad bool value " + text::Quote(t[3]));
            v = Value::Bool(t[3] == "true");
        } else if (t[2] == "int32") {
            int32_t i = 0;
            if (!text::ParseInt32(t[3], i)) return bad(n, "bad int32 value " + text::Quote(t[3]));
            v = Value::Int32(i);
        } else if (t[2] == "float") {
            double f = 0;
            if (!ParseBits(t[3], f))
                return bad(n, "bad float value " + text::Quote(t[3]) + " (expected 0x and 16 hex digits)");
            v = Value::Float(f);
        } else {
            return bad(n, "unknown type " + text::Quote(t[2]));
        }
        // Keys are unique per plug-in, so the pair is looked up: key 5 may appear under two
        // plug-in IDs, but not twice under one.
        auto [it, fresh] = keyLine.emplace(std::make_pair(id, key), n);
        if (!fresh)
            return bad(n,
                       "key " + std::to_string(key) + " of plug-in " + std::to_string(id) +
                           " given twice (first on line " + std::to_string(it->second) + ")");
        idLine.emplace(id, n);
        store[id].Append(key, v);  // keyLine has refused a repeated key
    }
    return bad(lines.number() + 1, "no end line: the file is cut short");
}

std::string FormatPrefs(const PrefsStore& store) {
    std::string s = std::string(kHeader) + "\n";
    size_t count = 0;
    // The longest line is a float with two 11-character numbers: 11 + 1 + 11 + 7 + 18 + 1 = 49
    // characters, which fits with room to spare.
    char buf[96];
    for (const auto& [id, c] : store) {
        if (c.Empty()) {
            std::snprintf(buf, sizeof buf, "%" PRId32 " empty\n", id);
            s += buf;
            ++count;
            continue;
        }
        for (const auto& e : c.Entries()) {
            const Value& v = e.value;
            switch (v.type) {
                case Value::Type::Bool:
                    std::snprintf(buf, sizeof buf, "%" PRId32 " %" PRId32 " bool %s\n", id, e.key,
                                  v.b ? "true" : "false");
                    break;
                case Value::Type::Int32:
                    std::snprintf(buf, sizeof buf, "%" PRId32 " %" PRId32 " int32 %" PRId32 "\n", id, e.key, v.i);
                    break;
                case Value::Type::Float: {
                    uint64_t bits = 0;
                    std::memcpy(&bits, &v.f, sizeof bits);
                    // The padding to 16 digits is required, as ParseBits refuses a shorter text:
                    // 0.0 is written as 0x0000000000000000.
                    std::snprintf(buf, sizeof buf, "%" PRId32 " %" PRId32 " float 0x%016" PRIx64 "\n", id, e.key, bits);
                    break;
                }
            }
            s += buf;
            ++count;
        }
    }
    return s + "end " + std::to_string(count) + "\n";
}

PrefsRead ReadPrefsFile(const std::string& path, PrefsStore& out, std::string& error) {
    out.clear();
    error.clear();
    std::string text;
    bool missing = false;
    // `missing` separates a file that is not there, as before the first save, from one that cannot
    // be read; for the latter the error text of os::ReadFile is passed on.
    if (!os::ReadFile(path, limits::kPrefsFile, text, error, &missing)) {
        if (missing) {
            error = path + ": no preferences stored yet";
            return PrefsRead::Missing;
        }
        return PrefsRead::Bad;
    }
    return ParsePrefs(text, path, out, error);
}

namespace {

// Unguessable, so nobody can make the name fail in advance; exclusive creation keeps it safe.
std::string TempSuffix() {
    static uint64_t serial = 0;
    uint64_t r = ++serial;
    try {
        std::random_device rd;
        r = (uint64_t(rd()) << 32 | rd()) ^ serial;
    } catch (...) {
        // random_device may throw where it has no source to draw from. r then still holds the
        // serial, and the clock is mixed into it.
        r ^= uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, r);
    return std::to_string(os::ProcessId()) + "-" + buf;
}

}  // namespace

bool WritePrefsFile(const std::string& path, const PrefsStore& store, std::string& error) {
    error.clear();
    std::string target, why;
    // A link kept at `path` (dotfiles elsewhere) stays a link: the write goes to its target.
    if (!os::ResolveLinks(path, target, why)) {
        error = "preferences not saved: " + why;
        return false;
    }
    const std::string text = FormatPrefs(store);
    std::string temp;
    // Another name is tried only when the last one was taken; any other failure ends the loop at
    // once. The suffix goes on the resolved target, so the temporary file lies in the target's own
    // directory.
    for (int attempt = 0; attempt < 16 && temp.empty(); ++attempt) {
        const std::string name = target + ".tmp" + TempSuffix();
        bool taken = false;
        if (os::WriteNewFileSynced(name, text, taken, why))
            temp = name;
        else if (!taken)
            break;
    }
    // Two failures meet here: no temporary file was written, or the move failed. Only after the
    // second is there a name in `temp` to remove. `why` holds the message of the step that failed.
    if (temp.empty() || !os::ReplaceFile(temp, target, why)) {
        if (!temp.empty()) os::RemoveFile(temp);
        error = "preferences not saved: " + why;
        return false;
    }
    return true;
}

}  // namespace tshost
