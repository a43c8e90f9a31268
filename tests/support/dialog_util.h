// Small readers of the host's dialog state for the dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"

namespace tstest {

constexpr int32_t kPluginId = 1026699;
constexpr const char* kCouldNotLoad = "Tap-Step: could not load the resource file.";

// The gadget of the open window; fails the test when there is none.
inline const tshost::Gadget& GadgetOf(tshost::Host& h, int32_t id) {
    static const tshost::Gadget none;
    const tshost::Gadget* g = h.dialogs.FindGadget(id);
    EXPECT_NE(g, nullptr) << "no gadget " << id;
    return g ? *g : none;
}

inline size_t CountMenu(tshost::Host& h, tshost::MenuEntry::Kind kind) {
    const tshost::Window* w = h.dialogs.ActiveWindow();
    size_t n = 0;
    if (w)
        for (const auto& e : w->menu) n += e.kind == kind;
    return n;
}

inline size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    size_t n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
}

// Journal lines of the given operations, in order.
inline std::vector<std::string> CallsOf(const tshost::Host& h, const std::vector<std::string>& ops) {
    std::vector<std::string> v;
    for (const auto& e : h.journal.Entries())
        for (const auto& op : ops)
            if (e.op == op) v.push_back(e.Line());
    return v;
}

// Journal lines after the first call of AFTER.
inline std::vector<std::string> CallsAfter(const tshost::Host& h, const std::string& after) {
    std::vector<std::string> v;
    bool seen = false;
    for (const auto& e : h.journal.Entries()) {
        if (seen) v.push_back(e.Line());
        seen = seen || e.op == after;
    }
    return v;
}

}  // namespace tstest
