// A started host with the linked plug-in, a document to fill, and one button press at a time:
// the press runs the plug-in's step operation inside an undo group, with the list that the
// plug-in gathers through its own platform calls.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "ids.h"

namespace tstest {

// A vector as gtest compares and prints it.
inline std::vector<double> V(const TsVector& v) { return {v.x, v.y, v.z}; }

// The five record queries of one hand-over may come in any order: each run of them is sorted.
inline std::vector<std::string> QueriesSorted(std::vector<std::string> lines) {
    auto query = [](const std::string& l) { return l.rfind("IsCommandChecked ", 0) == 0; };
    for (auto it = lines.begin(); it != lines.end();) {
        if (!query(*it)) {
            ++it;
            continue;
        }
        auto end = std::find_if_not(it, lines.end(), query);
        std::sort(it, end);
        it = end;
    }
    return lines;
}

class StepFixture : public HostFixture {
protected:
    enum Kind { Objects, Points };

    void SetUp() override {
        HostFixture::SetUp();
        StartHost();
    }

    tshost::Scene& scene() { return host().scene; }

    // A point object whose selection hands out SEGMENTS exactly as given, also reversed,
    // overlapping or outside the array, which no selection of the host does.
    TsObject* Mesh(const std::string& name, int count, std::vector<tshost::Segment> segments) {
        std::vector<TsVector> points;
        for (int i = 0; i < count; ++i) points.push_back({i + 0.25, -i - 0.5, i * 3.0 + 0.125});
        TsObject* o = scene().AddPointObject(name, std::move(points));
        o->selection.SetSegmentsAsGiven(std::move(segments));
        return o;
    }

    // One press: the list as the plug-in gathers it, the step inside an undo group. `press`
    // holds the journal of the step operation alone, `pressCalls` its number of table calls.
    void Press(Kind kind, Int32 button, Int32 mode, Float step, Bool addUndo, Bool autokey) {
        BaseDocument* doc = GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        AtomArray* objects = AtomArray::Alloc();
        ASSERT_NE(objects, nullptr);
        doc->GetActiveObjects(*objects, GETACTIVEOBJECTFLAGS::NONE);
        doc->StartUndo();
        host().journal.Clear();
        if (kind == Points)
            dialog().StepPoints(doc, button, objects, mode, step, addUndo, autokey);
        else
            dialog().StepObjects(doc, button, objects, mode, step, addUndo, autokey);
        press = Calls();
        pressCalls = host().journal.calls;
        doc->EndUndo();
        AtomArray::Free(objects);
        EXPECT_EQ(scene().OpenUndoGroups(), 0);
        EXPECT_EQ(scene().LiveClones(), 0u) << "a clone was not handed over";
    }

    // The press's lines that start with PREFIX.
    size_t Count(const std::string& prefix) const { return CountStartingWith(press, prefix); }

    std::vector<std::string> press;
    uint64_t pressCalls = 0;
};

}  // namespace tstest
