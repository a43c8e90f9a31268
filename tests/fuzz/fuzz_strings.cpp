// libFuzzer target for the string-table reader. Built only by the fuzz build (TAPSTEP_FUZZ);
// the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<int32_t, std::string> table;
    std::string error;
    if (!tshost::ParseStringTable(text, "strings.str", table, error)) {
        if (!table.empty() || error.rfind("strings.str: line ", 0) != 0) std::abort();
        return 0;
    }
    // Text of a good table is never longer than the file it came from.
    size_t total = 0;
    for (const auto& [id, s] : table) total += s.size();
    if (total > size) std::abort();
    return 0;
}
#endif
