// The host's document model on its own: selections, undo groups, autokey keys, faults, and
// handles the plug-in gets wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "host.h"
#include "host_fixture.h"

namespace tstest {
namespace {

using tshost::Fault;
using tshost::Segment;

// Drives the host's scene both through its own methods and through the function table that a
// plug-in calls, then checks that the two agree. A fixture builds one host per test; the scene,
// the table and the counts of live handles all belong to it, so what one call leaves behind shows
// up in a later check. The larger tests run tables of cases through one loop, with lambdas doing
// the change or the misuse. Clones need an order: take the clone, change the object, then hand the
// clone to autokey, which frees it.
std::vector<double> V(const TsVector& v) { return {v.x, v.y, v.z}; }

// GoogleTest constructs the fixture anew for each test, so objects, undo steps and faults do not
// carry over between tests. Within one test they do, which is why loops over cases clear the scene
// or the output themselves.
class SceneModel : public ::testing::Test {
protected:
    SceneModel() : host_(tshost::Host::Options{}) {}
    // Runs after every test here, so a test that provokes a violation on purpose has to account
    // for it through ExpectViolations before it ends.
    void TearDown() override { ExpectNoViolations(host_); }
    tshost::Host& host() { return host_; }
    tshost::Scene& scene() { return host_.scene; }
    const TsHostTable& t() { return host_.Table(); }
    TsDocument* doc() { return scene().Document(); }

    tshost::Host host_;
};

// A selection is a set: GetRange hands out its indices as sorted runs that neither overlap nor
// touch, whatever segments made it. Segments kept as given (for tests) count the same indices.
TEST_F(SceneModel, SelectionIsASetOfIndices) {
    // The two ends of int32_t are where adding one to an index, or taking last minus first plus
    // one, would overflow. The full range holds more indices than an int32_t can count, and its
    // expected count is capped at the highest value.
    const int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // The count holds for both ways of storing the segments, while runs describes only the
    // normalised selection. For {0,5} and {3,8} the count is 9, not 6 + 6 = 12, because 3, 4 and 5
    // are counted once. A reversed segment such as {5,3} holds nothing.
    struct Case {
        std::vector<Segment> segments;
        int32_t count;
        std::vector<Segment> runs;
    } cases[] = {
        {{}, 0, {}},
        {{{2, 4}, {7, 7}}, 4, {{2, 4}, {7, 7}}},
        {{{7, 7}, {2, 4}}, 4, {{2, 4}, {7, 7}}},
        {{{0, 5}, {3, 8}}, 9, {{0, 8}}},
        {{{1, 1}, {1, 1}}, 1, {{1, 1}}},
        {{{0, 0}, {0, 0}, {0, 1}, {1, 1}}, 2, {{0, 1}}},
        {{{5, 3}}, 0, {}},
        {{{0, 9}, {2, 3}}, 10, {{0, 9}}},
        {{{5, 6}, {2, 4}, {9, 9}, {7, 7}}, 7, {{2, 7}, {9, 9}}},
        {{{-3, -1}, {100, 101}}, 5, {{-3, -1}, {100, 101}}},
        {{{highest, highest}, {highest - 1, highest - 1}}, 2, {{highest - 1, highest}}},
        {{{lowest, highest}}, highest, {{lowest, highest}}},
    };
    // Asks for run 0, 1, 2 and so on until the call returns false, so the number of runs is found
    // by walking them and not from Count().
    auto handedOut = [&](const TsSelect& s) {
        std::vector<Segment> got;
        int32_t a = 0, b = 0;
        for (int32_t i = 0; t().select_get_range(&t(), &s, i, highest, &a, &b); ++i) got.push_back({a, b});
        return got;
    };
    // Turns runs into text such as " 2-4 7-7", so one string comparison covers bounds, order and
    // number of runs, and a failure prints them readably.
    auto text = [](const std::vector<Segment>& v) {
        std::string s;
        for (const Segment& g : v) s += " " + std::to_string(g.first) + "-" + std::to_string(g.last);
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.segments));
        scene().Clear();
        const TsSelect& set = scene().AddPointObject("Set", {}, c.segments)->selection;
        EXPECT_EQ(set.Count(), c.count);
        // The largest index a caller takes is one below the maximum it passes.
        std::vector<Segment> runs = c.runs;
        // The run {highest - 1, highest} is therefore expected back as {highest - 1, highest - 1},
        // although Count() above still includes the index that is cut off.
        for (Segment& r : runs) r.last = std::min(r.last, highest - 1);
        EXPECT_EQ(text(handedOut(set)), text(runs));

        TsSelect& given = scene().AddPointObject("Given", {})->selection;
        // Skips the sorting and merging, so overlapping, repeated and reversed segments stay in
        // the selection, and Count() has to cope with them itself.
        given.SetSegmentsAsGiven(c.segments);
        EXPECT_EQ(given.Count(), c.count);
        std::vector<Segment> segments = c.segments;
        // Only the end is cut, not the start: {highest, highest} is expected as
        // 2147483647-2147483646, a reversed range. {5,3} likewise comes back as it was given, so
        // callers can meet ranges whose end lies before their start.
        for (Segment& r : segments) r.last = std::min(r.last, highest - 1);
        EXPECT_EQ(text(handedOut(given)), text(segments));
    }
}

TEST_F(SceneModel, UndoGroupsNestAndEmptyOnesLeaveNoStep) {
    TsObject* o = scene().AddObject("O");
    EXPECT_FALSE(scene().AddUndo(*o)) << "outside a group";
    EXPECT_TRUE(scene().StartUndo());
    EXPECT_TRUE(scene().StartUndo());
    EXPECT_TRUE(scene().AddUndo(*o));
    // Ending the inner group succeeds but only lowers the depth from 2 to 1. The recorded change
    // becomes a step when the outer group ends.
    EXPECT_TRUE(scene().EndUndo());
    EXPECT_EQ(scene().OpenUndoGroups(), 1);
    EXPECT_EQ(scene().UndoSteps(), 0u) << "the inner end closes nothing";
    EXPECT_FALSE(scene().Undo()) << "no undo while a group is open";
    EXPECT_TRUE(scene().EndUndo());
    EXPECT_EQ(scene().UndoSteps(), 1u);
    EXPECT_FALSE(scene().EndUndo()) << "no group open";

    scene().StartUndo();
    scene().EndUndo();
    EXPECT_EQ(scene().UndoSteps(), 1u) << "an empty group";
}

// The values trace the rule: pos.x is 0 at the first snapshot, 5 at the second and 6 when the
// group ends. Undo must give 0 and redo 6; a 5 in either place would mean that the second snapshot
// was used.
TEST_F(SceneModel, UndoRestoresTheFirstSnapshotAndRedoTheLastState) {
    TsObject* o = scene().AddPointObject("M", {{1, 2, 3}}, {{0, 0}});
    scene().StartUndo();
    scene().AddUndo(*o);
    o->pos.x = 5;
    o->points[0].y = 7;
    scene().AddUndo(*o);  // the same object twice: undo ends at the first snapshot
    o->pos.x = 6;
    // Emptying the selection checks that a snapshot covers it as well as position and points: its
    // count goes from 1 to 0, back to 1 on undo and to 0 again on redo.
    o->selection.Set({});
    scene().EndUndo();

    EXPECT_TRUE(scene().Undo());
    EXPECT_EQ(V(o->pos), V({0, 0, 0}));
    EXPECT_EQ(V(o->points[0]), V({1, 2, 3}));
    EXPECT_EQ(o->selection.Count(), 1);
    EXPECT_TRUE(scene().Redo());
    EXPECT_EQ(o->pos.x, 6);
    EXPECT_EQ(o->points[0].y, 7);
    EXPECT_EQ(o->selection.Count(), 0);

    // After an undo an empty group keeps the redo; a group with a step clears it.
    scene().Undo();
    scene().StartUndo();
    scene().EndUndo();
    EXPECT_EQ(scene().RedoSteps(), 1u);
    scene().StartUndo();
    scene().AddUndo(*o);
    scene().EndUndo();
    EXPECT_EQ(scene().RedoSteps(), 0u);
    EXPECT_FALSE(scene().Redo());
}

// A key for each channel that differs, where its flag allows; the clone is freed by the call.
TEST_F(SceneModel, AutoKeyKeysWhatChanged) {
    // The five flags stand in the order in which doc_autokey takes them. Each expected key is the
    // channel name, a space and the new value; a channel left as it was, such as pos.y in the
    // first case, gets none.
    struct Case {
        const char* what;
        std::function<void(TsObject&)> change;
        bool pos, scale, rot, param, pla;
        std::vector<std::string> keys;
    } cases[] = {
        {"position",
         [](TsObject& o) {
             o.pos.x = 1;
             o.pos.z = -2;
         },
         true,
         false,
         false,
         false,
         false,
         {"pos.x 1", "pos.z -2"}},
        {"position not recorded", [](TsObject& o) { o.pos.x = 1; }, false, true, true, true, true, {}},
        {"scale and rotation",
         [](TsObject& o) {
             o.scale.y = 0.5;
             o.rot.x = 0.25;
         },
         true,
         true,
         true,
         false,
         false,
         {"scale.y 0.5", "rot.x 0.25"}},
        {"parameters key nothing", [](TsObject& o) { o.pos.y = 1; }, false, false, false, true, false, {}},
        {"a point", [](TsObject& o) { o.points[1].y = 9; }, false, false, false, false, true, {"point.1.y 9"}},
        {"points not recorded", [](TsObject& o) { o.points[1].y = 9; }, true, true, true, true, false, {}},
        {"nothing changed", [](TsObject&) {}, true, true, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Besides the objects, this has to drop the keys and hand-over records of the case before,
        // since each case expects exactly its own keys and a single hand-over.
        scene().Clear();
        TsObject* o = scene().AddPointObject("M", {{0, 0, 0}, {1, 1, 1}});
        // Taken before the change, so the clone holds the old state and the object the new one.
        // Cloning after the change would leave no difference to key.
        TsObject* clone = t().atom_get_clone(&t(), o, 4, nullptr);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(host().live.clones, 1);
        c.change(*o);
        t().doc_autokey(&t(), doc(), clone, o, false, c.pos, c.scale, c.rot, c.param, c.pla);
        std::vector<std::string> keys;
        for (const auto& k : scene().Keys()) keys.push_back(k.channel + " " + tshost::FormatNumber(k.value));
        EXPECT_EQ(keys, c.keys);
        // Ownership of the clone passes to the call even when no key results, as in the last case.
        // Freeing or reading the clone afterwards would be misuse.
        EXPECT_EQ(host().live.clones, 0);
        EXPECT_EQ(scene().LiveClones(), 0u);
        ASSERT_EQ(scene().HandOvers().size(), 1u);
        // The record keeps the clone's name as text, so it can be checked although the clone
        // itself is gone.
        EXPECT_EQ(scene().HandOvers()[0].clone, "M.clone");
    }
}

TEST_F(SceneModel, FaultsMakeTheirAnswersFail) {
    // The point and the selected index 0 are needed for the range fault: with the fault off, run 0
    // must exist for the call to succeed.
    TsObject* m = scene().AddPointObject("M", {{0, 0, 0}}, {{0, 0}});
    TsAtomArray* array = nullptr;
    TsObject* clone = nullptr;
    // Each lambda returns true when its call fails, and runs twice: once with the fault on, then
    // with it off. The second run shows that the fault was the cause and that switching it off
    // restores the answer.
    struct Case {
        Fault fault;
        std::function<bool()> fails;
    } cases[] = {
        {Fault::NoActiveDocument, [&] { return t().get_active_document(&t()) == nullptr; }},
        {Fault::ModeUnreadable,
         [&] {
             int32_t mode = 0;
             return !t().doc_get_mode(&t(), doc(), &mode);
         }},
        {Fault::NoAtomArray, [&] { return (array = t().atomarray_alloc(&t())) == nullptr; }},
        {Fault::CloneNull, [&] { return (clone = t().atom_get_clone(&t(), m, 4, nullptr)) == nullptr; }},
        {Fault::GetRangeFalse,
         [&] {
             int32_t a = -1, b = -1;
             // A failed call must also leave both outputs alone, hence the -1 marks, which no
             // index in this selection equals.
             return !t().select_get_range(&t(), &m->selection, 0, 2147483647, &a, &b) && a == -1 && b == -1;
         }},
    };
    for (const Case& c : cases) {
        host().SetFault(c.fault, true);
        EXPECT_TRUE(c.fails()) << tshost::FaultName(c.fault);
        host().SetFault(c.fault, false);
        EXPECT_FALSE(c.fails()) << tshost::FaultName(c.fault) << " switched off";
    }
    // The lambdas made one array and one clone in their second runs and stored them in the outer
    // variables. A count of 1 each shows that the failed calls created nothing.
    EXPECT_EQ(host().live.atomArrays, 1);
    EXPECT_EQ(host().live.clones, 1);
    t().atomarray_free(&t(), array);
    t().doc_autokey(&t(), doc(), clone, m, false, true, true, true, false, true);
    EXPECT_EQ(host().live.Total(), 0);
    // A failure caused by a fault is an answer and not a misuse by the caller, so it leaves no
    // console line.
    EXPECT_TRUE(host().Console().empty());
}

TEST_F(SceneModel, RangesAreCutAtTheMaximum) {
    TsObject* m = scene().AddPointObject("M", {}, {{3, 100}, {105, 106}});
    int32_t a = 0, b = 0;
    // The maximum is exclusive: with 50, the run 3-100 comes back as 3-49. With the largest
    // int32_t in the next call, the second run keeps its end at 106.
    EXPECT_TRUE(t().select_get_range(&t(), &m->selection, 0, 50, &a, &b));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 49);
    EXPECT_TRUE(t().select_get_range(&t(), &m->selection, 1, 2147483647, &a, &b));
    EXPECT_EQ(b, 106);
    // There are two runs, so 2 is the first index past the end. It and the negative index return
    // false.
    EXPECT_FALSE(t().select_get_range(&t(), &m->selection, 2, 2147483647, &a, &b));
    EXPECT_FALSE(t().select_get_range(&t(), &m->selection, -1, 2147483647, &a, &b));
}

// A handle the host did not make, or made and took back, gets a console line, not a crash.
TEST_F(SceneModel, MisusedHandlesAreReported) {
    // The address is real but holds only an int, so the host has to recognise a stranger by the
    // handle itself, before reading it as an object.
    int fake = 0;
    TsObject* stranger = reinterpret_cast<TsObject*>(&fake);
    struct Case {
        const char* what;
        std::function<void()> misuse;
        std::string line;
    } cases[] = {
        {"an atom array freed twice",
         [&] {
             TsAtomArray* a = t().atomarray_alloc(&t());
             t().atomarray_free(&t(), a);
             t().atomarray_free(&t(), a);
         },
         "host: an atom array was released twice or was never made"},
        {"a freed atom array read",
         [&] {
             TsAtomArray* a = t().atomarray_alloc(&t());
             t().atomarray_free(&t(), a);
             EXPECT_EQ(t().atomarray_get_count(&t(), a), 0);
         },
         "host: AtomArray::GetCount was given an atom array the host does not know"},
        {"a clone handed over twice",
         [&] {
             TsObject* o = scene().AddObject("O");
             TsObject* c = t().atom_get_clone(&t(), o, 4, nullptr);
             t().doc_autokey(&t(), doc(), c, o, false, true, true, true, false, false);
             t().doc_autokey(&t(), doc(), c, o, false, true, true, true, false, false);
         },
         "host: BaseDocument::AutoKey was handed a clone that was released already or never made"},
        {"an object handed over as its clone",
         [&] {
             TsObject* o = scene().AddObject("O");
             t().doc_autokey(&t(), doc(), o, o, false, true, true, true, false, false);
             // The object must survive being passed as its own clone. Freeing it would leave the
             // scene with a dead object, and this read of its name would touch freed memory.
             EXPECT_EQ(o->name, "O");
         },
         "host: BaseDocument::AutoKey was handed a clone that was released already or never made"},
        {"an object never made",
         [&] {
             // Starts at ones so that the zeros below prove the call wrote its output, instead of
             // leaving the caller's old values.
             TsVector v{1, 1, 1};
             t().object_get_pos(&t(), stranger, &v);
             EXPECT_EQ(V(v), V({0, 0, 0}));
         },
         "host: BaseObject::GetPos was given an object the host does not know"},
        {"a null object", [&] { t().object_set_rot(&t(), nullptr, nullptr); },
         "host: BaseObject::SetRot was given a null object"},
        {"a document never made", [&] { t().doc_start_undo(&t(), reinterpret_cast<TsDocument*>(&fake)); },
         "host: BaseDocument::StartUndo was given a document the host does not know"},
        {"an end without a start", [&] { t().doc_end_undo(&t(), doc()); },
         "host: BaseDocument::EndUndo without an open undo group"},
        {"a selection never made",
         [&] {
             int32_t a = 0, b = 0;
             EXPECT_FALSE(t().select_get_range(&t(), reinterpret_cast<TsSelect*>(&fake), 0, 10, &a, &b));
         },
         "host: BaseSelect::GetRange was given a selection the host does not know"},
        {"the selection of a freed clone",
         [&] {
             TsObject* m = scene().AddPointObject("M", {{0, 0, 0}}, {{0, 0}});
             TsObject* c = t().atom_get_clone(&t(), m, 4, nullptr);
             TsSelect* s = t().point_get_s(&t(), c);
             EXPECT_EQ(t().select_get_count(&t(), s), 1);
             // With every flag off, the call serves only to free the clone. The selection belongs
             // to the clone, so its handle dies too, and the count goes from 1 to 0.
             t().doc_autokey(&t(), doc(), c, m, false, false, false, false, false, false);
             EXPECT_EQ(t().select_get_count(&t(), s), 0);
         },
         "host: BaseSelect::GetCount was given a selection the host does not know"},
        {"a file name released twice: its journal line reads nothing behind it",
         [&] {
             TsFilename* f = t().filename_new(&t(), nullptr);
             t().filename_free(&t(), f);
             t().filename_free(&t(), f);
             EXPECT_EQ(host().journal.Entries().back().Line(), "Filename::~Filename unknown");
         },
         "host: a file name was released twice or was never made"},
        {"a string released as a container",
         [&] {
             TsString* str = t().string_from_utf8(&t(), "a", 1);
             t().container_free(&t(), reinterpret_cast<TsContainer*>(str));
             // The wrong release was reported but freed nothing, so the string is still live and
             // this proper release adds no second line.
             t().string_free(&t(), str);
         },
         "host: a string was released as a container"},
        {"a clone released as memory",
         [&] {
             TsObject* o = scene().AddObject("O");
             TsObject* c = t().atom_get_clone(&t(), o, 4, nullptr);
             t().mem_free(&t(), c);
             // The clone survived mem_free in the same way; handing it over is what releases it
             // and brings the live count back to zero.
             t().doc_autokey(&t(), doc(), c, o, false, false, false, false, false, false);
         },
         "host: a clone was released as a memory block"},
        {"a layout loaded on a dialog without a window",
         [&] {
             TsDialog* d = t().dialog_new(
                 &t(), [](void*, int32_t, int32_t, const TsContainer*) -> uint8_t { return 1; }, nullptr);
             EXPECT_FALSE(t().dialog_load_resource(&t(), d, 10001, nullptr, 0));
             t().dialog_free(&t(), d);
         },
         "host: LoadDialogResource 10001 on a dialog without a window"},
        {"an undo step outside a group",
         [&] {
             TsObject* o = scene().AddObject("O");
             EXPECT_FALSE(t().doc_add_undo(&t(), doc(), TS_UNDOTYPE_CHANGE, o, false));
             // The scene is not cleared between these cases, so this also relies on no earlier
             // case having left an undo step.
             EXPECT_EQ(scene().UndoSteps(), 0u);
         },
         "host: BaseDocument::AddUndo outside an undo group"},
        {"an undo group left open when the plug-in returns",
         [&] {
             {
                 // Each IntoPlugin object marks one call into the plug-in for as long as it lives.
                 // The nested one ends first and leaves the group open; the end of this one
                 // reports the group and closes it.
                 tshost::Host::IntoPlugin call(host());
                 {
                     tshost::Host::IntoPlugin nested(host());  // a dialog message inside the command
                     t().doc_start_undo(&t(), doc());
                 }
                 EXPECT_EQ(scene().OpenUndoGroups(), 1) << "checked only when the outermost call returns";
             }
             EXPECT_EQ(scene().OpenUndoGroups(), 0) << "closed by the host";
         },
         "host: the plug-in returned with 1 undo group left open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host().ClearOutput();
        c.misuse();
        // Compares the whole console, so an extra line fails the case just as a missing one does.
        EXPECT_EQ(host().Console(), std::vector<std::string>{c.line});
        // Drops the six characters of "host: ", since the violation text is matched without that
        // prefix.
        ExpectViolations(host(), 1, c.line.substr(6));
        // Each case must also release what it made, so a host that reports a misuse but loses
        // track of the handle fails here.
        EXPECT_EQ(host().live.Total(), 0) << host().live.Describe();
    }
}

}  // namespace
}  // namespace tstest
