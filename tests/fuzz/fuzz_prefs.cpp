// libFuzzer target for the preferences reader, alone and as a host reads the file at its start
// and writes it again. Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an
// empty file.
#ifdef TAPSTEP_FUZZ
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_util.h"
#include "readers/prefs_file.h"
#include "session.h"

using namespace tshost;
using tsfuzz::Fail;

namespace {

// ---- a small reference of the file format, written apart from the reader --------------------

struct RefEntry {
    // The type letter tells how to read bits: 0 or 1 for a bool, the sign-extended number for an
    // int32, the raw pattern of the double for a float. Keeping the pattern lets NaN and negative
    // zero be compared exactly.
    int32_t key;
    char type;  // 'b', 'i', 'f'
    uint64_t bits;
};
// Entries stay in file order within their ID. An ID mapped to an empty vector comes from an
// "empty" line and still counts as stored.
struct RefStore {
    std::map<int32_t, std::vector<RefEntry>> ids;
};

// Runs of spaces and tabs count as one separator, so no word is ever empty, and a blank line gives
// an empty vector. Reference relies on this when it looks at the first character of a word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    size_t i = line.find_first_not_of(" \t");
    while (i != std::string::npos) {
        const size_t e = line.find_first_of(" \t", i);
        w.push_back(line.substr(i, e == std::string::npos ? std::string::npos : e - i));
        i = e == std::string::npos ? e : line.find_first_not_of(" \t", e);
    }
    return w;
}

// Decimal digits with an optional leading '-', within the Int32 range.
bool RefInt(const std::string& w, int64_t& out) {
    // An empty word and a lone "-" both stop at the next line, since no digit follows.
    size_t i = w.size() > 0 && w[0] == '-' ? 1 : 0;
    if (i == w.size()) return false;
    int64_t v = 0;
    for (; i < w.size(); ++i) {
        if (w[i] < '0' || w[i] > '9') return false;
        v = v * 10 + (w[i] - '0');
        // Stopping just past 2^32 keeps v from overflowing on long digit strings. The exact range
        // check comes after the sign is applied, so -2147483648 passes and 2147483648 does not.
        if (v > int64_t(1) << 32) return false;
    }
    out = w[0] == '-' ? -v : v;
    return out >= INT32_MIN && out <= INT32_MAX;
}

// The answer: 0 for a good file (with `out`), else the line the first fault is on.
size_t Reference(const std::string& text, RefStore& out) {
    std::vector<std::string> lines;
    for (size_t p = 0; p < text.size();) {
        size_t nl = text.find('\n', p);
        std::string l = text.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
        // With the carriage return left on, the last word of a CRLF line would be "1\r" and fail
        // as a number.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    if (lines.empty() || Words(lines[0]) != std::vector<std::string>{"tapstep-host", "preferences", "1"}) return 1;
    std::set<std::pair<int32_t, int32_t>> keys;
    std::set<int32_t> empty;
    // Counts the lines between the header and the end line, which has to state the same number.
    size_t data = 0;
    // n is an index from 0, so n + 1 is the line number to report.
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string> w = Words(lines[n]);
        int64_t id = 0, key = 0, v = 0;
        if (!w.empty() && w[0] == "end") {
            // The size test must come first, because w[1] exists only with two words. The test for
            // '-' refuses "end -0", which RefInt alone would take as 0.
            if (w.size() != 2 || w[1][0] == '-' || !RefInt(w[1], v) || size_t(v) != data) return n + 1;
            // Nothing may follow the end line, not even a blank one; the line after it is then the
            // bad one. With a header, one entry and "end 1", n is 2 and the answer is 0; one more
            // line makes it 4.
            return n + 1 == lines.size() ? 0 : n + 2;
        }
        ++data;
        if (w.size() == 2 && w[1] == "empty" && RefInt(w[0], id)) {
            // An ID can be declared empty once, and not after it has entries. The set named empty
            // covers the other order, an entry that follows the declaration.
            if (out.ids.count(int32_t(id))) return n + 1;
            out.ids[int32_t(id)];
            empty.insert(int32_t(id));
            continue;
        }
        // A blank line ends here too, as it has no words.
        if (w.size() != 4 || !RefInt(w[0], id) || empty.count(int32_t(id)) || !RefInt(w[1], key)) return n + 1;
        RefEntry e{int32_t(key), 0, 0};
        if (w[2] == "bool" && (w[3] == "true" || w[3] == "false")) {
            e.type = 'b';
            e.bits = w[3] == "true";
        } else if (w[2] == "int32" && RefInt(w[3], v)) {
            e.type = 'i';
            // A negative number is sign-extended: -1 becomes 64 set bits, and the cast back to
            // int32_t in the comparisons gives -1 again.
            e.bits = uint64_t(v);
        } else if (w[2] == "float" && w[3].size() == 18 && w[3].compare(0, 2, "0x") == 0 &&
                   w[3].find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
            e.type = 'f';
            // The word is exactly 16 hex digits by now, so stoull can neither throw nor overflow.
            // For example, 0x3fb999999999999a is the double nearest 0.1.
            e.bits = std::stoull(w[3].substr(2), nullptr, 16);
        } else {
            return n + 1;
        }
        // A key may occur once per ID whatever its type, so "5 1 bool true" followed by "5 1 int32
        // 3" is refused on the second line.
        if (!keys.insert({int32_t(id), e.key}).second) return n + 1;
        out.ids[int32_t(id)].push_back(e);
    }
    // The missing end line is placed one past the last line, so a file of just the header gives 2.
    return lines.size() + 1;  // no end line
}

// Equal sizes together with each reference ID being found mean that both hold the same IDs.
// Entries are matched by position, so the reader has to keep their file order.
bool SameAsReference(const PrefsStore& store, const RefStore& ref) {
    if (store.size() != ref.ids.size()) return false;
    for (const auto& [id, entries] : ref.ids) {
        auto it = store.find(id);
        if (it == store.end() || it->second.Entries().size() != entries.size()) return false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& got = it->second.Entries()[i];
            const RefEntry& want = entries[i];
            const Value& v = got.value;
            const bool same = want.type == 'b' ? v.type == Value::Type::Bool && v.b == (want.bits != 0)
                : want.type == 'i'             ? v.type == Value::Type::Int32 && v.i == int32_t(want.bits)
                                   : v.type == Value::Type::Float && std::bit_cast<uint64_t>(v.f) == want.bits;
            if (got.key != want.key || !same) return false;
        }
    }
    return true;
}

// The size check keeps ib from running past its end. All value members are compared whatever the
// type, and floats byte by byte, so a NaN equals itself while 0.0 and -0.0 differ.
bool Same(const PrefsStore& a, const PrefsStore& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first) return false;
        const auto& ea = ia->second.Entries();
        const auto& eb = ib->second.Entries();
        if (ea.size() != eb.size()) return false;
        for (size_t i = 0; i < ea.size(); ++i) {
            const Value &x = ea[i].value, &y = eb[i].value;
            if (ea[i].key != eb[i].key || x.type != y.type || x.b != y.b || x.i != y.i ||
                std::memcmp(&x.f, &y.f, sizeof x.f) != 0)
                return false;
        }
    }
    return true;
}

// The line number of "FILE: line N: WHAT".
size_t ErrorLine(const std::string& error, const std::string& file) {
    // The 7 skips ": line ", so for "prefs.txt" the digits start at index 16. Without digits the
    // result is 0, which Reference never gives for a bad file, so such a message counts as a
    // mismatch. The limit on n prevents overflow.
    size_t n = 0;
    for (size_t i = file.size() + 7; i < error.size() && error[i] >= '0' && error[i] <= '9' && n < 100000000; ++i)
        n = n * 10 + size_t(error[i] - '0');
    return n;
}

// What tapstep-host prints for `show prefs`, checked against the reference: one line per entry,
// in ID order, each value reading back as the stored one.
void CheckShown(const std::string& shown, const RefStore& ref) {
    // These are the line heads without values, in the order of the map. An ID declared empty adds
    // none.
    std::vector<std::string> want;
    for (const auto& [id, entries] : ref.ids)
        for (const RefEntry& e : entries)
            want.push_back("pref " + std::to_string(id) + " " + std::to_string(e.key) + " " +
                           (e.type == 'b'       ? "bool"
                                : e.type == 'i' ? "int32"
                                                : "float"));
    std::vector<std::string> got;
    std::istringstream in(shown);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("console: ", 0) != 0) got.push_back(l);
    // The counts have to agree before the loop below indexes got by the position in want.
    if (got.size() != want.size())
        Fail("show prefs printed " + std::to_string(got.size()) + " lines for " + std::to_string(want.size()) +
             " entries");
    size_t k = 0;
    for (const auto& [id, entries] : ref.ids)
        for (const RefEntry& e : entries) {
            const std::string& l = got[k];
            const std::string& head = want[k++];
            if (l.rfind(head + " ", 0) != 0) Fail("show prefs printed \"" + l + "\" for \"" + head + " ...\"");
            const std::string value = l.substr(head.size() + 1);
            bool same;
            if (e.type == 'b') {
                same = value == (e.bits ? "true" : "false");
            } else if (e.type == 'i') {
                same = value == std::to_string(int32_t(e.bits));
            } else {
                const double d = std::bit_cast<double>(e.bits);
                char* end = nullptr;
                const double back = std::strtod(value.c_str(), &end);
                // Text cannot carry the payload of a NaN, so the word alone is compared. Any other
                // value must be consumed whole by strtod and give the same bits, which also tests
                // the sign of zero.
                same = std::isnan(d) ? value == "nan"
                                     : !value.empty() && *end == '\0' && std::bit_cast<uint64_t>(back) == e.bits;
            }
            if (!same) Fail("show prefs printed \"" + l + "\", which is not the stored value");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PrefsStore store;
    std::string error;
    const PrefsRead r = ParsePrefs(text, "prefs.txt", store, error);
    RefStore ref;
    const size_t refLine = Reference(text, ref);
    // Once the verdicts agree, r and refLine can stand in for each other in the checks that
    // follow.
    if ((r == PrefsRead::Ok) != (refLine == 0))
        Fail(r == PrefsRead::Ok ? "the reader took a file the format refuses (line " + std::to_string(refLine) + ")"
                                : "the reader refused a file the format takes: " + error);
    if (r == PrefsRead::Ok && !SameAsReference(store, ref)) Fail("the reader read other entries than the file holds");
    if (r == PrefsRead::Bad && ErrorLine(error, "prefs.txt") != refLine)
        Fail("the reader names another line than the first bad one (" + std::to_string(refLine) + "): " + error);
    if (r == PrefsRead::Bad) {
        // One line naming the file, and nothing half-read left behind.
        if (!store.empty()) Fail("a bad file left entries behind");
        tsfuzz::CheckError(error, "prefs.txt", text);
    } else {
        // A third answer on a faulty text would pass the verdict check above, so it is caught
        // here.
        if (r != PrefsRead::Ok) Fail("the text reader answered neither Ok nor Bad");
        // Whatever was read writes back out and reads again as the same store.
        PrefsStore again;
        if (ParsePrefs(FormatPrefs(store), "prefs.txt", again, error) != PrefsRead::Ok || !Same(store, again))
            Fail("a store read does not read back");
    }

    // A host started on a folder holding this file: the same store, or nothing stored and one
    // console line. A save then replaces the file with one that reads back as what it holds.
    const std::string folder = tsfuzz::Scratch() + "/prefs";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/world.prefs";
    tsfuzz::WriteFile(file, text);
    {
        Host::Options o;
        o.prefsFolder = folder;
        o.journal = false;
        Host host(o);
        if (r == PrefsRead::Ok) {
            if (!Same(host.Preferences(), store) || !host.Console().empty()) Fail("the host misread a good file");
        } else {
            // The text is parsed again under the full path because the message begins with the
            // file name, and the earlier one says "prefs.txt".
            PrefsStore unused;
            std::string expected;
            ParsePrefs(text, file, unused, expected);
            if (!host.Preferences().empty()) Fail("the host kept entries of a bad file");
            if (host.Console().size() != 1 || host.Console()[0] != "host: preferences not read: " + expected)
                Fail("the host did not say once what is wrong with the file");
        }
        Container c;
        // 0.1 has no exact binary form, so a save that rounds it would show when the file is read
        // back.
        c.Set(5100, Value::Float(0.1));
        if (!host.StoreWorldData(1026699, c)) Fail("the host could not store");
        PrefsStore written;
        // Compared with what the host now holds and not with the parsed store, since the host has
        // just been given one more container.
        if (ReadPrefsFile(file, written, error) != PrefsRead::Ok || !Same(written, host.Preferences()))
            Fail("the saved file does not read back: " + error);
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().filename() != "world.prefs") Fail("a save left " + entry.path().string() + " behind");
    }

    // tapstep-host on the same file, without plug-ins: what it prints of it.
    tsfuzz::WriteFile(file, text);
    {
        // The save above replaced the file, so the input had to be written again for the session
        // to start from it.
        std::ostringstream out, err;
        SessionOptions o;
        o.pluginsDir = tsfuzz::Scratch() + "/no-plugins";
        std::filesystem::create_directories(o.pluginsDir);
        o.prefsDir = folder;
        Session session(o, out, err);
        session.Start();
        std::istringstream in("show prefs\n");
        // A bad preferences file must not make the command itself fail.
        if (session.Run(in) != 0) Fail("show prefs failed: " + err.str());
        // This is the host's own console line, as checked above, behind the "console: " that the
        // session's output puts before it.
        const std::string notRead = "console: host: preferences not read: ";
        size_t lines = 0;
        std::istringstream shown(out.str());
        for (std::string l; std::getline(shown, l);) {
            if (l.rfind(notRead, 0) != 0) continue;
            ++lines;
            if (refLine == 0) Fail("tapstep-host says a good file was not read: " + l);
            PrefsStore unused;
            std::string expected;
            ParsePrefs(text, file, unused, expected);
            if (l != notRead + expected) Fail("tapstep-host says \"" + l + "\", expected " + expected);
        }
        // A bad file: exactly one line, in tapstep-host's output; a good one: none.
        if (lines != (refLine == 0 ? 0u : 1u))
            Fail("tapstep-host said " + std::to_string(lines) + " times what is wrong with the file");
        // Reference stops at the first bad line and leaves ref partly filled, so a bad file is
        // checked against an empty store: no "pref" lines may be printed.
        CheckShown(out.str(), refLine == 0 ? ref : RefStore{});
    }
    return 0;
}
#endif
