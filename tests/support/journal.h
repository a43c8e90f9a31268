// Readers of what the host recorded: the call journal's lines, lines of console output.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "host.h"

namespace tstest {

// The journal lines of the operations named (all lines when none are), in order.
inline std::vector<std::string> CallsOf(const tshost::Host& h, const std::vector<std::string>& ops = {}) {
    std::vector<std::string> v;
    for (const auto& e : h.journal.Entries())
        if (ops.empty() || std::find(ops.begin(), ops.end(), e.op) != ops.end()) v.push_back(e.Line());
    return v;
}

// The journal lines whose operation starts with one of PREFIXES, in order.
inline std::vector<std::string> CallsStartingWith(const tshost::Host& h, const std::vector<std::string>& prefixes) {
    std::vector<std::string> v;
    for (const auto& e : h.journal.Entries())
        if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return e.op.rfind(p, 0) == 0; }))
            v.push_back(e.Line());
    return v;
}

// The journal lines after the first call of AFTER.
inline std::vector<std::string> CallsAfter(const tshost::Host& h, const std::string& after) {
    std::vector<std::string> v;
    bool seen = false;
    for (const auto& e : h.journal.Entries()) {
        if (seen) v.push_back(e.Line());
        seen = seen || e.op == after;
    }
    return v;
}

inline size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}
inline size_t CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return size_t(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// TEXT cut into its lines, without their line ends (\n or \r\n).
std::vector<std::string> Lines(const std::string& text);

}  // namespace tstest
