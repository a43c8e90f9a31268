// libFuzzer target for the string-table reader, alone and as the host opens a resource folder.
// Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_util.h"
#include "readers/string_table.h"

using tsfuzz::Fail;

namespace {

// The lines that hold an entry: not blank, not a comment (as the reader skips them).
size_t EntryLines(const std::string& text) {
    size_t n = 0, number = 0;
    for (size_t p = 0; p < text.size();) {
        const size_t nl = text.find('\n', p);
        std::string line = text.substr(p, (nl == std::string::npos ? text.size() : nl) - p);
        p = nl == std::string::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (++number == 1 && line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);
        const size_t i = line.find_first_not_of(" \t");
        n += i != std::string::npos && line[i] != '#';
    }
    return n;
}

std::string Format(const std::map<int32_t, std::string>& table) {
    std::string s;
    for (const auto& [id, text] : table) {
        s += std::to_string(id) + " \"";
        for (char c : text) {
            switch (c) {
                case '"': s += "\\\""; break;
                case '\\': s += "\\\\"; break;
                case '\n': s += "\\n"; break;
                case '\t': s += "\\t"; break;
                default: s += c;
            }
        }
        s += "\"\n";
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<int32_t, std::string> table;
    std::string error;
    const bool ok = tshost::ParseStringTable(text, "strings.str", table, error);
    if (!ok) {
        if (!table.empty()) Fail("a bad string table left entries behind");
        tsfuzz::CheckError(error, "strings.str", text);
    } else {
        if (!error.empty()) Fail("a good string table with an error: " + error);
        // Every entry line gives one entry; what was read writes back and reads the same.
        if (table.size() != EntryLines(text)) Fail("entries lost: " + std::to_string(table.size()) + " read");
        size_t total = 0;
        for (const auto& [id, s] : table) total += s.size();
        if (total > size) Fail("texts longer than the file");
        std::map<int32_t, std::string> again;
        if (!tshost::ParseStringTable(Format(table), "again.str", again, error) || again != table)
            Fail("a table read does not read back: " + error);
    }

    // The host opening a resource folder that holds this table: the same entries, or no resource
    // and one console line that names the file.
    tshost::Host& host = tsfuzz::SharedHost();
    const std::string folder = tsfuzz::Scratch() + "/res";
    static bool made = std::filesystem::create_directories(folder) || true;
    (void)made;
    const std::string file = folder + "/strings.str";
    tsfuzz::WriteFile(file, text);
    host.ClearOutput();
    TsFilename path{folder};
    TsResource* r = host.Table().resource_open(&host.Table(), &path);
    if (ok) {
        if (!r || r->strings != table || !host.Console().empty()) Fail("the host did not open a good table");
        host.Table().resource_free(&host.Table(), r);
    } else {
        std::map<int32_t, std::string> unused;
        std::string expected;
        tshost::ParseStringTable(text, file, unused, expected);
        if (r) Fail("the host opened a resource on a bad table");
        if (host.Console().size() != 1 || host.Console()[0] != "host: resource not opened: " + expected)
            Fail("the host did not say once what is wrong with the table");
    }
    if (host.live.Total() != 0) Fail("the host holds " + host.live.Describe());
    return 0;
}
#endif
