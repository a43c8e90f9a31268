// A press in object mode, through the host: what changes, the undo steps, the hand-overs to
// autokeying, and the order of the calls.
#include "util/numfmt.h"
#include "step_fixture.h"

namespace tstest {
namespace {

using namespace tapstep;
using tshost::FormatNumber;

class StepObjects : public StepFixture {};

// Uses the host's number formatting, so that the text can be compared with journal lines: {1, 2.5,
// 3} gives "1 2.5 3".
std::string Vec(const TsVector& v) { return FormatNumber(v.x) + " " + FormatNumber(v.y) + " " + FormatNumber(v.z); }

// The hand-over at the end of one object, with the host's record commands as they start.
std::vector<std::string> HandOver(const std::string& name) {
    // Five queries, then one AutoKey call with the clone as the state before the press and the
    // object as the state after it. The last five flags are position, scale, rotation, parameter
    // and point level; the first three of these are on here.
    return {"IsCommandChecked 12417",
            "IsCommandChecked 12418",
            "IsCommandChecked 12419",
            "IsCommandChecked 12421",
            "IsCommandChecked 12422",
            "BaseDocument::AutoKey " + name + ".clone " + name + " false true true true false false"};
}

// Both options are on, yet the count is the only call: with nothing selected there is no clone, no
// undo step and no hand-over.
TEST_F(StepObjects, AnEmptyListEndsAfterTheCount) {
    for (Kind kind : {Objects, Points}) {
        scene().SetActive({});
        Press(kind, IDC_BUTTON_X, MODE_MOVE, 0.1, true, true);
        EXPECT_EQ(press, std::vector<std::string>{"AtomArray::GetCount"}) << (kind == Points ? "points" : "objects");
    }
    EXPECT_EQ(scene().UndoSteps(), 0u);
}

TEST_F(StepObjects, ANullEntryIsPassedOver) {
    TsObject* a = scene().AddObject("A");
    TsObject* b = scene().AddObject("B");
    scene().SetActive({a, nullptr, b});
    Press(Objects, IDC_BUTTON_X, MODE_MOVE, 0.5, true, true);
    EXPECT_EQ(a->pos.x, 0.5);
    EXPECT_EQ(b->pos.x, 0.5);
    // Looks at the neighbour in the journal: when the lookup of entry 1 is followed directly by
    // that of entry 2, nothing was called for the null in between.
    const auto at = std::find(press.begin(), press.end(), "AtomArray::GetIndex 1");
    ASSERT_NE(at, press.end());
    EXPECT_EQ(*(at + 1), "AtomArray::GetIndex 2");
    ASSERT_EQ(scene().HandOvers().size(), 2u);
    EXPECT_EQ(scene().HandOvers()[1].object, "B");
}

// Every pair of mode and button; pairs outside the table change nothing, yet the object is still
// handed over. The autokey keys follow what changed.
TEST_F(StepObjects, EachModeAndButton) {
    // A null vector marks a pair that must change nothing. The last four rows cover two unknown
    // modes, an unknown button and a gadget that is no step button.
    struct Case {
        Int32 mode, button;
        const char* vector;  // Pos, Scale, Rot; null: no pair
        int component;
    } cases[] = {
        {MODE_MOVE, IDC_BUTTON_X, "Pos", 0},     {MODE_MOVE, IDC_BUTTON_Y, "Pos", 1},
        {MODE_MOVE, IDC_BUTTON_Z, "Pos", 2},     {MODE_SCALE, IDC_BUTTON_X, "Scale", 0},
        {MODE_SCALE, IDC_BUTTON_Y, "Scale", 1},  {MODE_SCALE, IDC_BUTTON_Z, "Scale", 2},
        {MODE_ROTATE, IDC_BUTTON_X, "Rot", 0},   {MODE_ROTATE, IDC_BUTTON_Y, "Rot", 1},
        {MODE_ROTATE, IDC_BUTTON_Z, "Rot", 2},   {10006, IDC_BUTTON_X, nullptr, 0},
        {0, IDC_BUTTON_Y, nullptr, 0},           {MODE_MOVE, 10014, nullptr, 0},
        {MODE_SCALE, IDC_ADD_UNDOS, nullptr, 0},
    };
    const char* channels[] = {"x", "y", "z"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {1, 2, 3}, {4, 5, 6}, {7, 8, 9});
        scene().SetActive({cube});
        // A copy by value, since the press changes the object itself. The expected vectors start
        // from it.
        const TsObject before = *cube;
        Press(Objects, c.button, c.mode, 0.25, true, true);

        TsVector pos = before.pos, scale = before.scale, rot = before.rot;
        // The clone is taken before anything is read or changed. It has to hold the old state,
        // because the keys come from comparing it with the object afterwards.
        std::vector<std::string> expected = {"AtomArray::GetCount", "AtomArray::GetIndex 0",
                                             "C4DAtom::GetClone Cube 4 null"};
        if (c.vector) {
            const std::string v = c.vector;
            // A reference into the expected vectors, so the step lands in one component and the
            // other eight must stay as they were. Moving X by 0.25 turns {1, 2, 3} into {1.25, 2,
            // 3}.
            TsVector& changed = v == "Pos" ? pos : v == "Scale" ? scale : rot;
            double& component = c.component == 0 ? changed.x : c.component == 1 ? changed.y : changed.z;
            component = 0.25 + component;
            expected.push_back("BaseObject::Get" + v + " Cube");
            // The undo step comes between reading and writing, while the object still has its old
            // value. Recorded after the setter, it would restore the new one.
            expected.push_back("BaseDocument::AddUndo 40 Cube false");
            expected.push_back("BaseObject::Set" + v + " Cube " + Vec(changed));
            expected.push_back("C4DAtom::Message Cube 5 null");
            std::string channel = v == "Pos" ? "pos." : v == "Scale" ? "scale." : "rot.";
            ASSERT_EQ(scene().Keys().size(), 1u);
            EXPECT_EQ(scene().Keys()[0].channel, channel + channels[c.component]);
            EXPECT_EQ(scene().Keys()[0].value, component);
        } else {
            // The hand-over still happens for such a pair, but clone and object are equal, so no
            // key results.
            EXPECT_TRUE(scene().Keys().empty());
        }
        for (auto& l : HandOver("Cube")) expected.push_back(l);
        // The queries of the record commands are compared in a sorted order, so this test does not
        // depend on the order in which they are asked.
        EXPECT_EQ(QueriesSorted(press), expected);
        EXPECT_EQ(V(cube->pos), V(pos));
        EXPECT_EQ(V(cube->scale), V(scale));
        EXPECT_EQ(V(cube->rot), V(rot));
        EXPECT_EQ(scene().UndoSteps(), c.vector ? 1u : 0u);
        // The object is told of an update only when something was written to it.
        EXPECT_EQ(cube->updates, c.vector ? 1 : 0);
    }
}

// The sum as double arithmetic gives it: no clamping, no wrapping.
TEST_F(StepObjects, SumsAreWrittenAsTheyAre) {
    // The start values lie close to where a clamp or a wrap would act. 6.2825 is just below two
    // pi, about 6.28319, and the first step of 0.0017 already passes it.
    struct Case {
        const char* what;
        Int32 mode, button;
        Float start, step;
        int presses;
    } cases[] = {
        {"scale up", MODE_SCALE, IDC_BUTTON_X, 1.0, 0.1, 1},
        {"scale below zero", MODE_SCALE, IDC_BUTTON_Y, 1.0, -0.1, 12},
        {"B past two pi", MODE_ROTATE, IDC_BUTTON_Z, 6.2825, 0.0017453292519943296, 3},
        {"H below minus two pi", MODE_ROTATE, IDC_BUTTON_X, -6.2825, -0.0017453292519943296, 3},
        {"position back", MODE_MOVE, IDC_BUTTON_Y, 0.0, -0.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Clear();
        // All three vectors start alike, so the expected sum does not depend on which of them the
        // mode picks.
        const TsVector start{c.start, c.start, c.start};
        TsObject* o = scene().AddObject("O", start, start, start);
        scene().SetActive({o});
        // Added up press by press and not as start + presses * step, because rounding differs
        // between the two. Twelve steps of -0.1 from 1.0 must give the very double that repeated
        // addition gives, near -0.2.
        double expected = c.start;
        for (int i = 0; i < c.presses; ++i) {
            Press(Objects, c.button, c.mode, c.step, false, false);
            expected = c.step + expected;
        }
        const TsVector& v = c.mode == MODE_MOVE ? o->pos : c.mode == MODE_SCALE ? o->scale : o->rot;
        const double got = c.button == IDC_BUTTON_X ? v.x : c.button == IDC_BUTTON_Y ? v.y : v.z;
        EXPECT_EQ(got, expected);
    }
}

// Undo steps and hand-overs as the two options ask, for two objects and for two meshes: no
// clone, undo step or hand-over where an option is off.
TEST_F(StepObjects, OptionsDecideUndoStepsAndHandOvers) {
    // Eight combinations: two kinds of press, each with both options on and off.
    for (Kind kind : {Objects, Points})
        for (bool addUndo : {false, true})
            for (bool autokey : {false, true}) {
                SCOPED_TRACE(testing::Message() << (kind == Points ? "points" : "objects") << " add undos " << addUndo
                                                << " autokey " << autokey);
                scene().Clear();
                TsObject* a = kind == Points ? Mesh("A", 3, {{0, 2}}) : scene().AddObject("A", {1, 1, 1});
                TsObject* b = kind == Points ? Mesh("B", 3, {{1, 1}}) : scene().AddObject("B", {2, 2, 2});
                // Copies of the state before the press, for the comparison after the undo.
                const TsObject beforeA = *a, beforeB = *b;
                scene().SetActive({a, b});
                Press(kind, IDC_BUTTON_Z, MODE_MOVE, 0.1, addUndo, autokey);

                const std::string change = kind == Points ? "BaseSelect::GetRange" : "BaseObject::SetPos";
                // For meshes the range lookup stands for the change: two calls for each mesh,
                // although each has a single range. For objects it is one setter call each.
                EXPECT_EQ(Count(change), kind == Points ? 4u : 2u);
                EXPECT_EQ(Count("C4DAtom::Message"), 2u);
                EXPECT_EQ(Count("BaseDocument::AddUndo"), addUndo ? 2u : 0u);
                EXPECT_EQ(Count("C4DAtom::GetClone"), autokey ? 2u : 0u);
                // Five record commands are asked for each hand-over, so two objects make ten.
                EXPECT_EQ(Count("IsCommandChecked"), autokey ? 10u : 0u);
                EXPECT_EQ(Count("BaseDocument::AutoKey"), autokey ? 2u : 0u);
                EXPECT_EQ(scene().HandOvers().size(), autokey ? 2u : 0u);
                for (const std::string name : {"A", "B"}) {
                    const auto undo =
                        std::find(press.begin(), press.end(), "BaseDocument::AddUndo 40 " + name + " false");
                    const auto message = std::find(press.begin(), press.end(), "C4DAtom::Message " + name + " 5 null");
                    const auto set = std::find_if(press.begin(), press.end(), [&](const std::string& l) {
                        return l.rfind("BaseObject::SetPos " + name + " ", 0) == 0;
                    });
                    if (!addUndo) continue;
                    // A line that is not found gives the end of the list, which is below nothing,
                    // so a missing undo step fails these checks too. Objects need the undo step
                    // before the setter; for meshes it is checked against the update message.
                    if (kind == Objects)
                        EXPECT_LT(undo - press.begin(), set - press.begin()) << name << ": undo step after the setter";
                    else
                        EXPECT_LT(undo - press.begin(), message - press.begin())
                            << name << ": undo step after the message";
                }
                if (!addUndo) {
                    EXPECT_EQ(scene().UndoSteps(), 0u);
                    continue;
                }
                // Both objects belong to one undo group, so the single Undo below has to bring
                // both back.
                EXPECT_EQ(scene().LastUndoGroup(), (std::vector<const TsObject*>{a, b}));
                EXPECT_TRUE(scene().Undo());
                EXPECT_EQ(V(a->pos), V(beforeA.pos));
                EXPECT_EQ(V(b->pos), V(beforeB.pos));
                EXPECT_TRUE(SameBits(a->points, beforeA.points));
                EXPECT_TRUE(SameBits(b->points, beforeB.points));
            }
}

// Without a clone there is no earlier state to compare with, so B loses its hand-over and nothing
// else: it is still moved, recorded for undo and updated.
TEST_F(StepObjects, AFailedCloneStillChangesTheObject) {
    TsObject* a = scene().AddObject("A");
    TsObject* b = scene().AddObject("B");
    TsObject* c = scene().AddObject("C");
    scene().SetActive({a, b, c});
    // Only B's clone fails: the fault is switched as each call arrives.
    host().journal.SetOnCall([this](const tshost::JournalEntry& e) {
        // The fault is set anew on every journaled call. It goes on as B's clone is asked for and
        // off again with the next call, so A and C get their clones.
        host().SetFault(tshost::Fault::CloneNull, e.op == "C4DAtom::GetClone" && e.args.rfind("B ", 0) == 0);
    });
    Press(Objects, IDC_BUTTON_X, MODE_MOVE, 1.0, true, true);
    // Takes the hook off once the press is over, so that later calls no longer switch the fault.
    host().journal.SetOnCall(nullptr);
    for (TsObject* o : {a, b, c}) EXPECT_EQ(o->pos.x, 1.0) << o->name;
    EXPECT_EQ(scene().LastUndoGroup(), (std::vector<const TsObject*>{a, b, c}));
    EXPECT_EQ(b->updates, 1);
    ASSERT_EQ(scene().HandOvers().size(), 2u);
    EXPECT_EQ(scene().HandOvers()[0].object, "A");
    EXPECT_EQ(scene().HandOvers()[1].object, "C");
    EXPECT_EQ(Count("BaseDocument::AutoKey B.clone"), 0u);
}

// The record flags go in the order 12417, 12418, 12419, 12422, 12421.
TEST_F(StepObjects, RecordFlagsInTheirOrder) {
    // Checking a single command shows which flag it feeds. 12421 sets the last flag and 12422 the
    // one before it, so passing the flags in the order of the numbers would swap these two.
    struct Case {
        std::vector<Int32> checked;
        const char* flags;  // pos scale rot param pla
    } cases[] = {
        {{12421}, "false false false false true"}, {{12422}, "false false false true false"},
        {{12417}, "true false false false false"}, {{12419}, "false false true false false"},
        {{}, "false false false false false"},     {{12417, 12418, 12419, 12421, 12422}, "true true true true true"},
    };
    TsObject* cube = scene().AddObject("Cube");
    scene().SetActive({cube});
    for (const Case& c : cases) {
        // All five commands are set in each case, including the unchecked ones, because the host
        // keeps the state of the case before.
        for (Int32 id : {12417, 12418, 12419, 12421, 12422})
            host().SetCommandChecked(id, std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end());
        Press(Objects, IDC_BUTTON_X, MODE_MOVE, 0.1, false, true);
        // The whole line has to match once, so a flag in the wrong place fails just like a missing
        // call.
        EXPECT_EQ(Count(std::string("BaseDocument::AutoKey Cube.clone Cube false ") + c.flags), 1u)
            << c.flags << "\n"
            << testing::PrintToString(press);
    }
}

// Each object is done with before the next begins.
TEST_F(StepObjects, ThreeObjectsOneAfterTheOther) {
    // The objects are alike except for their names, so the names and the index are all that tells
    // one object's calls from the next one's.
    std::vector<TsObject*> list;
    for (const char* name : {"A", "B", "C"}) list.push_back(scene().AddObject(name, {1, 2, 3}));
    scene().SetActive(list);
    Press(Objects, IDC_BUTTON_Y, MODE_MOVE, 0.5, true, true);
    std::vector<std::string> expected = {"AtomArray::GetCount"};
    int i = 0;
    for (std::string name : {"A", "B", "C"}) {
        // One object's full round: fetch, clone, read, undo step, write, message. The hand-over is
        // added after it and before the next fetch, so handling all objects step by step together
        // would not match.
        for (const std::string& l : std::vector<std::string>{
                 "AtomArray::GetIndex " + std::to_string(i++), "C4DAtom::GetClone " + name + " 4 null",
                 "BaseObject::GetPos " + name, "BaseDocument::AddUndo 40 " + name + " false",
                 "BaseObject::SetPos " + name + " 1 2.5 3", "C4DAtom::Message " + name + " 5 null"})
            expected.push_back(l);
        for (auto& l : HandOver(name)) expected.push_back(l);
    }
    EXPECT_EQ(QueriesSorted(press), expected);
    // One key for each object, since only Y changes: 2 becomes 2.5. The third key belongs to C,
    // which confirms that the hand-overs follow the order of the list.
    ASSERT_EQ(scene().Keys().size(), 3u);
    EXPECT_EQ(scene().Keys()[2].object, "C");
    EXPECT_EQ(scene().Keys()[2].channel, "pos.y");
}

}  // namespace
}  // namespace tstest
