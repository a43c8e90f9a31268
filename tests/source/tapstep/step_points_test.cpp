// A press in point mode, through the host: the five skips, the segments, the other modes,
// indices outside the array, undo and redo, and the host calls a press costs.
#include <cmath>
#include <limits>

#include "step_fixture.h"

namespace tstest {
namespace {

using namespace tapstep;
using tshost::Segment;

// Drives point presses against a scene built by each test: objects are added and made active,
// Press sends one button with a mode and a step, and the tests then read the points, the recorded
// calls in press, the undo steps and the keys. Table-driven tests clear the scene at the start of
// every row, because the same host serves all rows. Expected points are a copy taken before the
// press with the step added to chosen entries, compared bit for bit, so a point that moved by
// mistake fails as well.
class StepPoints : public StepFixture {};

// Every entry that fails one of the five tests is left alone; the next entry is still handled.
TEST_F(StepPoints, FiveSkips) {
    // Rows run in the order of the tests an entry goes through, so each list repeats the one
    // before it and adds the next call. The last call in a list is the one whose answer makes the
    // press give up on the entry.
    struct Case {
        const char* what;
        std::function<TsObject*(tshost::Scene&)> make;
        std::vector<std::string> calls;  // after "AtomArray::GetIndex 0"
    } cases[] = {
        {"null entry", [](tshost::Scene&) { return nullptr; }, {}},
        {"no point array", [](tshost::Scene& s) { return s.AddObject("S"); }, {"PointObject::GetPointW S 5600 0"}},
        {"no points",
         [](tshost::Scene& s) {
             // The selection names indices 0 to 3 although there are no points. The count of zero
             // has to stop the press before GetPointS is called.
             return s.AddPointObject("S", {}, {{0, 3}});
         },
         {"PointObject::GetPointW S 5600 0", "PointObject::GetPointCount S 5600"}},
        {"no selection",
         [](tshost::Scene& s) {
             TsObject* o = s.AddPointObject("S", {{1, 2, 3}});
             o->hasSelection = false;
             return o;
         },
         {"PointObject::GetPointW S 5600 0", "PointObject::GetPointCount S 5600", "PointObject::GetPointS S"}},
        {"empty selection",
         [](tshost::Scene& s) {
             // A segment from 2 down to 1 holds no index, so the selection exists but counts zero.
             // This is the only row that gets as far as GetCount.
             return s.AddPointObject("S", {{1, 2, 3}}, {{2, 1}});
         },
         {"PointObject::GetPointW S 5600 0", "PointObject::GetPointCount S 5600", "PointObject::GetPointS S",
          "BaseSelect::GetCount S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Clear();
        TsObject* skipped = c.make(scene());
        TsObject* next = Mesh("Next", 3, {{0, 2}});
        scene().SetActive({skipped, next});
        // A null entry has nothing to copy, so an empty object stands in. It is not read later,
        // since the comparison below is guarded by the same pointer.
        const TsObject before = skipped ? *skipped : TsObject{};
        Press(Points, IDC_BUTTON_X, MODE_MOVE, 0.5, true, true);

        // Three lines surround the calls of the row: GetCount, GetIndex 0 and GetIndex 1. The null
        // entry therefore compares 3 lines and the empty selection 4 + 3 = 7. The min keeps a
        // short record from being read past its end, and the comparison then fails normally.
        std::vector<std::string> head(press.begin(), press.begin() + std::min(press.size(), c.calls.size() + 3));
        std::vector<std::string> expected = {"AtomArray::GetCount", "AtomArray::GetIndex 0"};
        for (auto& l : c.calls) expected.push_back(l);
        expected.push_back("AtomArray::GetIndex 1");
        EXPECT_EQ(head, expected);
        if (skipped) {
            EXPECT_EQ(skipped->updates, 0);
            EXPECT_TRUE(SameBits(skipped->points, before.points));
        }
        // The undo group holds the second object alone, so a skipped entry leaves no trace in undo
        // either.
        EXPECT_EQ(scene().LastUndoGroup(), std::vector<const TsObject*>{next});
        ASSERT_EQ(scene().HandOvers().size(), 1u);
        EXPECT_EQ(scene().HandOvers()[0].object, "Next");
        EXPECT_EQ(next->points[2].x, 2.25 + 0.5);
    }
}

// Points 2 to 4 and 7: one coordinate of those four moves, nothing else does.
TEST_F(StepPoints, TwoSegmentsEachButton) {
    struct Case {
        Int32 button;
        int coordinate;
        Float step;
    } cases[] = {
        {IDC_BUTTON_X, 0, 0.5},
        {IDC_BUTTON_Y, 1, 0.5},
        {IDC_BUTTON_Z, 2, 0.5},
        {IDC_BUTTON_X, 0, -0.5},
        // Steps no float holds: the sum is taken in doubles.
        {IDC_BUTTON_Y, 1, 0.1},
        {IDC_BUTTON_Z, 2, -0.30000000000000004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " step " << c.step);
        scene().Clear();
        // Both ends of a segment are included: {2, 4} is three points and {7, 7} is one.
        TsObject* mesh = Mesh("M", 10, {{2, 4}, {7, 7}});
        scene().SetActive({mesh});
        const std::vector<TsVector> before = mesh->points;
        Press(Points, c.button, MODE_MOVE, c.step, true, false);

        std::vector<TsVector> expected = before;
        for (int j : {2, 3, 4, 7}) {
            double& v = c.coordinate == 0 ? expected[j].x : c.coordinate == 1 ? expected[j].y : expected[j].z;
            // The expected value is the same double addition the press must make. Going through
            // float would turn 0.1 into a slightly different number and break the bit comparison.
            v = v + c.step;
        }
        EXPECT_TRUE(SameBits(mesh->points, expected));
        EXPECT_EQ(Count("BaseSelect::GetRange M "), 3u);  // two segments, and the answer that ends
        EXPECT_EQ(Count("BaseDocument::AddUndo 40 M false"), 1u);
        EXPECT_EQ(Count("C4DAtom::Message M 5 null"), 1u);
        // One update for the whole object, although two segments moved.
        EXPECT_EQ(mesh->updates, 1);
        EXPECT_EQ(scene().UndoSteps(), 1u);
    }
}

// Segments that change nothing still get the undo step and the message.
TEST_F(StepPoints, SegmentsThatChangeNothing) {
    struct Case {
        const char* what;
        std::vector<Segment> selection;
        bool rangeFails;
        std::vector<int> moved;
        // The call that returns no segment is counted too. In the second row {5, 3} moves nothing
        // but does not end the loop, {7, 7} moves point 7, and the third call ends it.
        size_t ranges;  // GetRange calls
    } cases[] = {
        {"first range false", {{0, 9}}, true, {}, 1},
        {"first above last, then one point", {{5, 3}, {7, 7}}, false, {7}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Clear();
        TsObject* mesh = Mesh("M", 10, c.selection);
        scene().SetActive({mesh});
        const std::vector<TsVector> before = mesh->points;
        // The fault makes the first GetRange answer false even though the selection counts ten
        // points, so the press passes the empty-selection test and then finds no segment.
        host().SetFault(tshost::Fault::GetRangeFalse, c.rangeFails);
        Press(Points, IDC_BUTTON_X, MODE_MOVE, 1.0, true, false);
        host().SetFault(tshost::Fault::GetRangeFalse, false);

        std::vector<TsVector> expected = before;
        for (int j : c.moved) expected[j].x = expected[j].x + 1.0;
        EXPECT_TRUE(SameBits(mesh->points, expected));
        EXPECT_EQ(Count("BaseSelect::GetRange"), c.ranges);
        // The undo step is added before the first range is asked for, so it is there whether or
        // not a segment follows.
        EXPECT_EQ(Count("BaseDocument::AddUndo 40 M false"), 1u);
        EXPECT_EQ(Count("C4DAtom::Message M 5 null"), 1u);
    }
}

// Outside move mode and its three buttons no point moves, but autokeying still hands the
// unchanged object over.
TEST_F(StepPoints, OtherModesOnlyHandOver) {
    // Three rows pair a movement button with a mode other than move; the last has move mode with a
    // button that is none of the three. Either mismatch alone must keep the points still.
    struct Case {
        Int32 mode, button;
    } cases[] = {{MODE_SCALE, IDC_BUTTON_X}, {MODE_ROTATE, IDC_BUTTON_Y}, {10006, IDC_BUTTON_Z}, {MODE_MOVE, 10014}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
        scene().Clear();
        TsObject* mesh = Mesh("M", 5, {{0, 4}});
        scene().SetActive({mesh});
        const std::vector<TsVector> before = mesh->points;
        Press(Points, c.button, c.mode, 0.5, true, true);
        EXPECT_TRUE(SameBits(mesh->points, before));
        EXPECT_EQ(Count("BaseSelect::GetRange"), 0u);
        EXPECT_EQ(Count("BaseDocument::AddUndo"), 0u);
        EXPECT_EQ(Count("C4DAtom::Message"), 0u);
        EXPECT_EQ(Count("C4DAtom::GetClone M 4 null"), 1u);
        EXPECT_EQ(Count("BaseDocument::AutoKey M.clone M "), 1u);
        // The hand-over alone makes no key: the clone and the object are equal here, and this test
        // does not switch on the recording of points.
        EXPECT_TRUE(scene().Keys().empty());
    }
}

// Indices below 0 or at and past the count name no point: nothing is written there.
TEST_F(StepPoints, IndicesOutsideTheArrayAreNeverWritten) {
    // Segments at both ends of the 32-bit range show that bounds are cut before looping. A signed
    // counter stepped past the highest value would overflow.
    const int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // Only two segments reach the ten points: {-2, 1} is cut to 0 and 1, and {8, 12} to 8 and 9.
    // The others lie wholly outside, {10, 10} by a single index.
    TsObject* mesh =
        Mesh("M", 10, {{-5, -1}, {-2, 1}, {8, 12}, {highest - 40, highest}, {lowest, lowest + 3}, {10, 10}});
    scene().SetActive({mesh});
    // With points recorded, the keys give a second view of which points moved, and in what order.
    host().SetCommandChecked(CMD_RECORD_POINTS, true);
    const std::vector<TsVector> before = mesh->points;
    Press(Points, IDC_BUTTON_Y, MODE_MOVE, 2.0, true, true);
    std::vector<TsVector> expected = before;
    std::vector<std::string> keys;
    for (int j : {0, 1, 8, 9}) {
        expected[j].y = expected[j].y + 2.0;
        keys.push_back("point." + std::to_string(j) + ".y");
    }
    EXPECT_TRUE(SameBits(mesh->points, expected));
    std::vector<std::string> made;
    for (const auto& k : scene().Keys()) made.push_back(k.channel);
    EXPECT_EQ(made, keys);
}

TEST_F(StepPoints, UndoAndRedoRestoreBitForBit) {
    double nan;
    // The NaN carries payload bits of its own. NaN never equals itself under ==, so only its bits
    // can show that it came back unchanged.
    const uint64_t payload = 0x7ff8dead0000beefull;
    std::memcpy(&nan, &payload, sizeof nan);
    // These values would not survive an undo that subtracts the step: -0.0 + 0.1 - 0.1 gives +0.0,
    // whose sign bit differs. The old points have to be stored and put back.
    TsObject* mesh = scene().AddPointObject(
        "M", {{-0.0, 1e-310, nan}, {1e308, -1e308, 0.1}, {0.30000000000000004, -0.0, 5}}, {{0, 2}});
    TsObject* cube = scene().AddObject("Cube", {-0.0, 0.1, 0.2});
    scene().SetActive({mesh, cube});
    const std::vector<TsVector> before = mesh->points;
    // The two presses make two undo steps of different kinds: the first moves the mesh's points,
    // the second the cube's position. Undo must take them back in reverse, so the cube returns
    // first while the points stay moved.
    Press(Points, IDC_BUTTON_X, MODE_MOVE, 0.1, true, false);
    Press(Objects, IDC_BUTTON_X, MODE_MOVE, 0.1, true, false);
    const std::vector<TsVector> after = mesh->points;
    ASSERT_FALSE(SameBits(after, before));
    EXPECT_EQ(scene().UndoSteps(), 2u);

    EXPECT_TRUE(scene().Undo());
    EXPECT_TRUE(SameBits(cube->pos, {-0.0, 0.1, 0.2}));
    EXPECT_TRUE(SameBits(mesh->points, after));
    EXPECT_TRUE(scene().Undo());
    EXPECT_TRUE(SameBits(mesh->points, before));
    EXPECT_FALSE(scene().Undo());
    EXPECT_TRUE(scene().Redo());
    EXPECT_TRUE(SameBits(mesh->points, after));
    EXPECT_TRUE(scene().Redo());
    // Redo gives -0.0 + 0.1 = 0.1 in x; y and z keep the bits they had.
    EXPECT_TRUE(SameBits(cube->pos, {0.1, 0.1, 0.2}));
    EXPECT_FALSE(scene().Redo());
    // Undo and redo leave the selection of three points in place.
    EXPECT_EQ(mesh->selection.Count(), 3);
}

// The host is asked once a segment, never once a point.
TEST_F(StepPoints, HostCallsDoNotGrowWithThePoints) {
    std::vector<uint64_t> calls;
    // Both rounds have two segments and differ only in the number of points, so any call made per
    // point would show as a difference.
    for (int points : {10, 100000}) {
        scene().Clear();
        TsObject* mesh = Mesh("M", points, {{0, points - 1}, {1, 1}});
        scene().SetActive({mesh});
        Press(Points, IDC_BUTTON_Z, MODE_MOVE, 1.0, true, true);
        calls.push_back(pressCalls);
    }
    // The totals are compared with each other, not with a fixed number, so a change in calls per
    // object does not fail this test.
    EXPECT_EQ(calls[0], calls[1]);
}

// Without a clone there is no earlier state to hand over, so only AutoKey drops out. The move, its
// undo step and its message do not depend on the clone.
TEST_F(StepPoints, AFailedCloneStillMovesThePoints) {
    TsObject* mesh = Mesh("M", 4, {{1, 2}});
    scene().SetActive({mesh});
    host().SetFault(tshost::Fault::CloneNull, true);
    Press(Points, IDC_BUTTON_X, MODE_MOVE, 1.0, true, true);
    EXPECT_EQ(mesh->points[1].x, 1.25 + 1.0);
    EXPECT_EQ(Count("BaseDocument::AddUndo 40 M false"), 1u);
    EXPECT_EQ(Count("C4DAtom::Message M 5 null"), 1u);
    EXPECT_EQ(Count("BaseDocument::AutoKey"), 0u);
}

// Each object in turn, with its own clone, undo step, message and hand-over.
TEST_F(StepPoints, TwoObjectsOneAfterTheOther) {
    // The selected points differ, 0 in A and 2 in B, so a selection applied to the wrong object
    // would show in the keys.
    TsObject* a = Mesh("A", 3, {{0, 0}});
    TsObject* b = Mesh("B", 3, {{2, 2}});
    scene().SetActive({a, b});
    host().SetCommandChecked(CMD_RECORD_POINTS, true);
    Press(Points, IDC_BUTTON_X, MODE_MOVE, 1.0, true, true);
    std::vector<std::string> expected = {"AtomArray::GetCount"};
    int i = 0;
    for (std::string n : {"A", "B"}) {
        // The clone comes before the undo step and the ranges, so it holds the points as they were
        // before the move. The index counter lives outside the loop and rises once per object,
        // giving GetIndex 0 for A and 1 for B.
        for (const std::string& l : std::vector<std::string>{
                 "AtomArray::GetIndex " + std::to_string(i++),
                 "PointObject::GetPointW " + n + " 5600 0",
                 "PointObject::GetPointCount " + n + " 5600",
                 "PointObject::GetPointS " + n,
                 "BaseSelect::GetCount " + n,
                 "C4DAtom::GetClone " + n + " 4 null",
                 "BaseDocument::AddUndo 40 " + n + " false",
                 "BaseSelect::GetRange " + n + " 0 2147483647",
                 "BaseSelect::GetRange " + n + " 1 2147483647",
                 "C4DAtom::Message " + n + " 5 null",
                 "IsCommandChecked 12417",
                 "IsCommandChecked 12418",
                 "IsCommandChecked 12419",
                 "IsCommandChecked 12421",
                 "IsCommandChecked 12422",
                 "BaseDocument::AutoKey " + n + ".clone " + n + " false true true true false true",
             })
            expected.push_back(l);
    }
    EXPECT_EQ(QueriesSorted(press), expected);
    // With points recorded, each hand-over keys the one point that moved.
    ASSERT_EQ(scene().Keys().size(), 2u);
    EXPECT_EQ(scene().Keys()[0].object + " " + scene().Keys()[0].channel, "A point.0.x");
    EXPECT_EQ(scene().Keys()[1].object + " " + scene().Keys()[1].channel, "B point.2.x");
    EXPECT_EQ(scene().Keys()[1].value, 2.25 + 1.0);
}

}  // namespace
}  // namespace tstest
