// libFuzzer target for the dialog layout reader, alone and as the host looks a layout up in a
// folder. Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "readers/dialog_layout.h"
#include "model/dialogs.h"
#include "fuzz_util.h"
#include "views.h"

using tsfuzz::Fail;
using tshost::GadgetKind;

namespace {

bool WholeInt32(double v) { return v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX; }

// A layout that reads holds what a window can show: unique IDs, values inside their limits (whole
// Int32 where the host hands them out as Int32), a chooser on one of its entries, groups one level
// at a time.
void CheckDialog(const tshost::LayoutDialog& d) {
    std::set<int32_t> ids;
    int depth = 0;
    for (const auto& g : d.gadgets) {
        if (g.depth < 0 || g.depth > depth) Fail("a gadget deeper than its group");
        if (g.depth > tshost::kMaxGroupDepth) Fail("groups nested deeper than the reader takes");
        depth = g.kind == GadgetKind::Group ? g.depth + 1 : g.depth;
        if (g.id < 0 || (g.id && !ids.insert(g.id).second)) Fail("a gadget ID twice or below 0");
        if (g.kind == GadgetKind::Float || g.kind == GadgetKind::Int) {
            if (!(g.min <= g.value && g.value <= g.max) || !(g.step > 0) || !std::isfinite(g.step))
                Fail("a field outside its limits");
        }
        if (g.kind == GadgetKind::Float && (!std::isfinite(g.value) || !std::isfinite(g.min) || !std::isfinite(g.max)))
            Fail("a float field that is not finite");
        if ((g.kind == GadgetKind::Int || g.kind == GadgetKind::Chooser) &&
            (!WholeInt32(g.value) || !WholeInt32(g.min) || !WholeInt32(g.max)))
            Fail("an Int32 gadget holding no Int32");
        if (g.kind == GadgetKind::Chooser) {
            if (g.entries.empty() || !g.Selected()) Fail("a chooser on none of its entries");
            std::set<int32_t> values;
            for (const auto& e : g.entries)
                if (!values.insert(e.value).second) Fail("a chooser entry twice");
        }
        if (g.kind == GadgetKind::Group && (g.columns < 1 || g.columns > 64)) Fail("a group's columns out of range");
        // What the host shows of it, as the artist reads it.
        (void)tshost::ShownText(g);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<tshost::LayoutDialog> dialogs;
    std::string error;
    const bool ok = tshost::ParseLayout(text, "layout.dlg", dialogs, error);
    std::set<int32_t> dialogIds;
    if (!ok) {
        if (!dialogs.empty()) Fail("a bad layout left dialogs behind");
        tsfuzz::CheckError(error, "layout.dlg", text);
    } else {
        for (const auto& d : dialogs) {
            if (d.id <= 0 || !dialogIds.insert(d.id).second) Fail("a dialog ID twice or not above 0");
            CheckDialog(d);
        }
    }

    // The host looking up each dialog in a folder holding this file, and one that is not there.
    const std::string folder = tsfuzz::Scratch();
    static bool made = std::filesystem::create_directories(folder + "/dialogs") || true;
    (void)made;
    const std::string file = folder + "/dialogs/fuzz.dlg";
    tsfuzz::WriteFile(file, text);
    std::vector<int32_t> ids = {1};
    for (const auto& d : dialogs) ids.push_back(d.id);
    for (int32_t id : ids) {
        tshost::LayoutDialog found;
        std::string why;
        const tshost::LayoutFind r = tshost::FindLayout(folder, id, found, why);
        if (!ok) {
            if (r != tshost::LayoutFind::Bad) Fail("the host took a bad layout file");
            tsfuzz::CheckError(why, file, text);
            break;
        }
        const bool there = dialogIds.count(id) != 0;
        if (r != (there ? tshost::LayoutFind::Found : tshost::LayoutFind::Missing))
            Fail("the host did not find dialog " + std::to_string(id) + ": " + why);
        if (there && (found.id != id || found.file != file)) Fail("the host found another dialog");
        if (!there && why.empty()) Fail("a missing layout without a reason");
    }
    return 0;
}
#endif
