// libFuzzer target for the dialog layout reader. Built only by the fuzz build (TAPSTEP_FUZZ);
// the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "dialog_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<tshost::LayoutDialog> dialogs;
    std::string error;
    if (!tshost::ParseLayout(text, "layout.dlg", dialogs, error)) {
        if (!dialogs.empty() || error.rfind("layout.dlg: line ", 0) != 0 || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    // A layout that reads holds what a window can show: unique IDs, values inside their limits,
    // a chooser on one of its entries, groups one level at a time.
    std::set<int32_t> dialogIds;
    for (const auto& d : dialogs) {
        if (d.id <= 0 || !dialogIds.insert(d.id).second) std::abort();
        std::set<int32_t> ids;
        int depth = 0;
        for (const auto& g : d.gadgets) {
            if (g.depth < 0 || g.depth > depth) std::abort();
            depth = g.kind == tshost::GadgetKind::Group ? g.depth + 1 : g.depth;
            if (g.id < 0 || (g.id && !ids.insert(g.id).second)) std::abort();
            if (g.kind == tshost::GadgetKind::Float || g.kind == tshost::GadgetKind::Int)
                if (!(g.min <= g.value && g.value <= g.max) || !(g.step > 0)) std::abort();
            if (g.kind == tshost::GadgetKind::Chooser && (g.entries.empty() || !g.Selected())) std::abort();
        }
    }
    return 0;
}
#endif
