// Every command of the built plug-in's dialog, pressed through the host: the frame around each
// one, the step the keys make, the mode that chooses the component, and the autokey decision;
// the commands when the host answers badly; the settings as the artist changes them (the two
// options, the check box, the presets, the mode chooser, saving and resetting, About and help).
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "command_fixture.h"
#include "readers/string_table.h"
#include "util/numfmt.h"
#include "views.h"

namespace tstest {
namespace {

// The log is compared as text, so the id is spelled in decimal here, just as the recorded call
// spells it.
const std::string kQualifierRead = "BaseContainer::GetInt32 " + std::to_string(0x69707161) + " 0";  // 'ipqa'

// The calls each command makes before its own case, in exact order. StartUndo comes last, so
// whatever a case does falls inside the undo group. The multiplier and mode gadgets are read
// before the keys, even for commands that never step. The empty Filename made here is the one the
// epilogue destroys.
const std::vector<std::string> kPrologue = {
    "BaseContainer::BaseContainer",
    "Filename::Filename \"\"",
    "AtomArray::Alloc",
    "GetActiveDocument",
    "BaseDocument::GetMode",
    "BaseDocument::GetActiveObjects 0",
    "GeDialog::GetInt32 10009",
    "GeDialog::GetInt32 10002",
    "GeDialog::GetInputState keyb ipca",
    kQualifierRead,
    kQualifierRead,
    kQualifierRead,
    "BaseDocument::StartUndo",
};
// The calls that close each command. helpPath is the text the Filename holds when it is destroyed:
// empty, except after the help command, which has put the document's path into it. The tests slice
// the last five calls off the log, so a line added here has to change those slices too.
std::vector<std::string> Epilogue(const std::string& helpPath = "") {
    return {"EventAdd 0", "BaseDocument::EndUndo", "AtomArray::Free", "Filename::~Filename " + tshost::Q(helpPath),
            "BaseContainer::~BaseContainer"};
}

class CommandFrame : public CommandFixture {
protected:
    // A cube at the origin with scale and rotation 0, so that a step lands in it exactly.
    TsObject* Cube() {
        scene().Clear();
        // Zero plus a step is the step, bit for bit. Starting from 1, a step of 0.1 would leave a
        // difference of 0.10000000000000009, and the exact comparisons below would fail.
        TsObject* c = scene().AddObject("Cube", {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        scene().SetActive({c});
        return c;
    }
    // Changes a number gadget the way the host's own code would, without telling the dialog.
    void SetBehindTheDialog(int32_t id, int32_t value) {
        // Writes through the host's function table with the full int32 range as limits, so that
        // values such as 20000 go in unchanged. The plug-in gets no command for it, so its stored
        // setting stays behind the gadget, and a test can tell which of the two was used.
        host().Table().dialog_set_int32(&host().Table(), host().dialogs.Active(), id, value, INT32_MIN, INT32_MAX, 1, 0,
                                        INT32_MIN, INT32_MAX);
    }
};

TEST_F(CommandFrame, AnIdWithoutACaseOnlyRunsTheFrame) {
    TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
    scene().SetActive({cube});
    Click(5060);  // add undos on: still no undo step
    // Taken after the click on 5060, which itself changes the box and the menu mark; an earlier
    // snapshot would differ from every later one.
    const auto gadgets = DescribeGadgets(host().dialogs);
    const auto menu = DescribeMenu(host().dialogs);
    std::vector<std::string> frame = kPrologue;
    for (const auto& l : Epilogue()) frame.push_back(l);
    // Mostly ids right beside ones that do have a case: 5056 lies between 5055 and 5057, 5087 just
    // after the last position preset, 5090 and 5097 on either side of the scale presets, and 10014
    // just after the third step button.
    for (int32_t id : {5051, 5056, 5087, 5090, 5097, 5100, 5107, 10001, 10003, 10005, 10014, 0, -1}) {
        SCOPED_TRACE(id);
        Fresh();
        Press(id, kShift);
        // Comparing the whole log shows that nothing at all is called between StartUndo and
        // EventAdd.
        EXPECT_EQ(Calls(), frame);
        // An id without a case is still answered with true.
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
        EXPECT_EQ(host().EventCount(), 1);
        EXPECT_EQ(DescribeGadgets(host().dialogs), gadgets);
        EXPECT_EQ(DescribeMenu(host().dialogs), menu);
        EXPECT_EQ(std::vector<double>({cube->pos.x, cube->pos.y, cube->pos.z}), std::vector<double>({1, 2, 3}));
        EXPECT_EQ(scene().UndoSteps(), 0u);
        EXPECT_TRUE(host().MessageBoxes().empty());
        EXPECT_TRUE(host().Console().empty());
    }
}

TEST_F(CommandFrame, EveryCaseRunsInsideOneUndoGroupAndOneEvent) {
    TsObject* cube = scene().AddObject("Cube");
    scene().SetActive({cube});
    // Built from the same folder definition as the loaded plug-in, because the path is compared as
    // text in the epilogue.
    const std::string help = std::string(TAPSTEP_PLUGIN_DIR) + "/TapStep.pdf";
    const struct {
        int32_t id;
        double value;  // NaN: a click
        std::string helpPath;
    } cases[] = {
        {5050, NAN, ""}, {5055, NAN, ""},  {5057, NAN, ""},  {5060, NAN, ""},    {5070, NAN, ""},  {5080, NAN, help},
        {5081, NAN, ""}, {5096, NAN, ""},  {5106, NAN, ""},  {10002, 10004, ""}, {10007, 0.5, ""}, {10009, 3, ""},
        {10010, 1, ""},  {10011, NAN, ""}, {10012, NAN, ""}, {10013, NAN, ""},
    };
    // The cases share one dialog, so their order matters: choosing 10004 comes before the edit of
    // 10007, a field that is enabled only in that mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Fresh();
        // NaN is unequal even to itself, so the marker has to be found with isnan; a comparison
        // with NAN would never pick the click.
        if (std::isnan(c.value))
            Click(c.id);
        else
            Set(c.id, c.value);
        const auto calls = Calls();
        // Guards the iterator arithmetic below: with a shorter log the two slices would overlap or
        // run past its ends.
        ASSERT_GE(calls.size(), kPrologue.size() + 5);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + long(kPrologue.size())), kPrologue);
        EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()), Epilogue(c.helpPath));
        // The slices fix only the two ends of the log. The counts also rule out a case that opens
        // a second undo group or sends an event of its own.
        EXPECT_EQ(Count("BaseDocument::StartUndo"), 1u);
        EXPECT_EQ(Count("BaseDocument::EndUndo"), 1u);
        EXPECT_EQ(Count("EventAdd"), 1u);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
        EXPECT_EQ(scene().OpenUndoGroups(), 0);
    }
}

TEST_F(CommandFrame, KeysMultiplyDivideAndReverseTheStep) {
    // The base is the default position step of 0.1. Shift multiplies it, Ctrl divides it and Alt
    // turns its sign. With both Shift and Ctrl at 3, 0.1 * 3 gives 0.30000000000000004, and
    // dividing that by 3 gives 0.10000000000000002, so doing the division first, or skipping both
    // when the two keys are held, could not be relied on to give the same bits.
    const struct {
        const char* name;
        int32_t keys;
        int32_t multiplier;
        double step;
    } cases[] = {
        {"none", kNoKey, 10, 0.1},
        {"shift", kShift, 10, 1.0},
        {"ctrl", kCtrl, 10, 0.01},
        {"alt", kAlt, 10, -0.1},
        {"shift alt", kShift | kAlt, 10, -1.0},
        {"ctrl alt", kCtrl | kAlt, 10, -0.01},
        // Multiplied, then divided: not always the step again.
        {"shift ctrl by 3", kShift | kCtrl, 3, 0.10000000000000002},
        {"shift ctrl by 10", kShift | kCtrl, 10, 0.1},
        {"all three by 3", kShift | kCtrl | kAlt, 3, -0.10000000000000002},
        {"shift by 1", kShift, 1, 0.1},
        {"ctrl by 1", kCtrl, 1, 0.1},
        {"shift by 10000", kShift, 10000, 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A press adds to the position, so each case needs a new cube at 0; otherwise the steps
        // would pile up.
        TsObject* cube = Cube();
        Set(10009, c.multiplier);
        // Setting the multiplier runs a command of its own, with three qualifier reads. Without a
        // fresh log the count below would be 6.
        Fresh();
        Press(10011, c.keys);
        EXPECT_TRUE(SameBits(cube->pos.x, c.step)) << tshost::FormatNumber(cube->pos.x);
        EXPECT_EQ(cube->pos.y, 0.0);
        EXPECT_EQ(cube->pos.z, 0.0);
        // Each key is tested on a fresh read of the qualifiers.
        const auto calls = Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), kQualifierRead), 3);
    }
}

TEST_F(CommandFrame, TheChooserPicksTheSettingAndTheButtonTheComponent) {
    // Position and scale both start at 0.1. Three different bases make a step taken from the wrong
    // setting visible.
    Click(5085);  // position 0.2
    Click(5096);  // scale 0.5
    Click(5103);  // rotation 0.05 degrees
    const struct {
        int32_t mode;
        TsVector TsObject::*vector;
        double base;
    } modes[] = {
        {10003, &TsObject::pos, 0.2}, {10004, &TsObject::scale, 0.5}, {10005, &TsObject::rot, 0.0008726646259971648}};
    const int32_t buttons[] = {10011, 10012, 10013};
    for (const auto& m : modes)
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "mode " << m.mode << " button " << buttons[b]);
            TsObject* cube = Cube();
            Set(10002, m.mode);
            Press(buttons[b], kShift);
            // Nine slots: position, scale and rotation, three components each. Only slot vec * 3 +
            // b may change: scale mode with button 10013 gives 1 * 3 + 2 = 5, which is scale.z,
            // and its value is 0.5 * 10 = 5. Comparing all nine also catches a press that moves a
            // second component.
            std::vector<double> want(9, 0.0);
            const int vec = m.vector == &TsObject::pos ? 0 : m.vector == &TsObject::scale ? 1 : 2;
            want[size_t(vec * 3 + b)] = m.base * 10;
            const std::vector<double> got = {cube->pos.x,   cube->pos.y, cube->pos.z, cube->scale.x, cube->scale.y,
                                             cube->scale.z, cube->rot.x, cube->rot.y, cube->rot.z};
            EXPECT_EQ(got, want);
        }
}

TEST_F(CommandFrame, APressReadsMultiplierAndModeFromTheGadgetsAndFallsBackToTheSettings) {
    Set(10002, 10004);  // stepMode scale
    Set(10009, 3);      // stepMultiplier 3
    // The gadgets move on without the dialog being told.
    SetBehindTheDialog(10002, 10005);
    SetBehindTheDialog(10009, 7);

    TsObject* cube = Cube();
    Press(10011, kShift);
    // The gadgets win over the settings: rotation by 7, although the dialog was last told scale
    // and 3.
    EXPECT_EQ(cube->rot.x, 0.0017453292519943296 * 7);
    EXPECT_EQ(cube->scale.x, 0.0);

    // When the reads get no answer, the settings stand in.
    cube = Cube();
    // The gadgets still hold 10005 and 7. That this press scales by 3 also shows that the press
    // before it used what it read without storing it in the settings.
    host().SetFault(tshost::Fault::GadgetReadFails, true);
    Press(10011, kShift);
    host().SetFault(tshost::Fault::GadgetReadFails, false);
    EXPECT_EQ(cube->scale.x, 0.1 * 3);
    EXPECT_EQ(cube->rot.x, 0.0);
}

TEST_F(CommandFrame, AChooserValueOfNoEntryChangesNothingButStillHandsOver) {
    Set(10002, 10004);
    // The host's Set takes only an entry's value; the table's setter takes any.
    SetBehindTheDialog(10002, 20000);
    const auto gadgets = DescribeGadgets(host().dialogs);
    Fresh();
    // A click sends the chooser's id without changing its value, so the plug-in itself has to read
    // 20000 and deal with it.
    Click(10002);
    EXPECT_EQ(CaseCalls(), std::vector<std::string>{"GeDialog::GetInt32 10002"});
    EXPECT_EQ(DescribeGadgets(host().dialogs), gadgets);  // captions and enabling as they were
    EXPECT_EQ(G(10011).text, "Scale X");

    // Autokeying and undos are both on, so that the missing keys and undo steps below come from
    // the mode and not from an option that is off.
    host().SetCommandChecked(12425, true);
    Click(5060);
    for (int32_t docMode : {11, 5}) {
        SCOPED_TRACE(docMode);
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
        TsObject* mesh = scene().AddPointObject("Mesh", {{0, 0, 0}, {1, 1, 1}}, {{0, 1}});
        scene().SetActive({cube, mesh});
        scene().SetMode(docMode);
        const auto points = mesh->points;
        Press(10011, kShift);
        EXPECT_EQ(std::vector<double>({cube->pos.x, cube->pos.y, cube->pos.z}), std::vector<double>({1, 2, 3}));
        EXPECT_EQ(mesh->points[1].x, 1.0);
        // The undo group is opened and closed as usual, but nothing is recorded in it, so it
        // leaves no step behind.
        EXPECT_EQ(scene().UndoSteps(), 0u);
        // Object mode hands both over; point mode only the point object.
        EXPECT_EQ(scene().HandOvers().size(), docMode == 11 ? 2u : 1u);
        // The objects were handed over unchanged, and a hand-over without a change yields no key.
        EXPECT_TRUE(scene().Keys().empty());
    }

    // The mode was taken all the same: the next opening shows it, with no step field enabled.
    ASSERT_EQ(host().dialogs.Close(), tshost::DialogHost::CloseResult::Closed);
    Fresh();
    ASSERT_TRUE(host().RunCommand(kCommandId));
    // The chooser has to be the last number gadget set on opening, hence back(). The unknown mode
    // is written to it as it stands and not replaced by a known one.
    EXPECT_EQ(Calls({"GeDialog::SetInt32"}).back(),
              "GeDialog::SetInt32 10002 20000 -2147483648 2147483647 1 false -2147483648 2147483647");
    for (int32_t field : {10006, 10007, 10008}) EXPECT_FALSE(G(field).enabled) << field;
}

TEST_F(CommandFrame, OtherDocumentModesStepNothingButAskForAutokeying) {
    const struct {
        const char* name;
        int32_t mode;
        bool unreadable;
    } cases[] = {{"edges", 6, false},
                 {"polygons", 7, false},
                 {"zero", 0, false},
                 {"other", 12, false},
                 {"unreadable", 11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
        TsObject* mesh = scene().AddPointObject("Mesh", {{0, 0, 0}}, {{0, 0}});
        // A plain object and a point object are both active, so a step wrongly taken on either
        // kind would show.
        scene().SetActive({cube, mesh});
        scene().SetMode(c.mode);
        // In the last case the document is in mode 11, where objects do step; only the failed read
        // stops it.
        host().SetFault(tshost::Fault::ModeUnreadable, c.unreadable);
        Fresh();
        Press(10011, kShift);
        host().SetFault(tshost::Fault::ModeUnreadable, false);
        // The autokey state is asked for even though no step follows, and the object list is not
        // looked at: no AtomArray call appears.
        EXPECT_EQ(CaseCalls(), (std::vector<std::string>{"IsCommandEnabled 12425", "IsCommandChecked 12425"}));
        EXPECT_EQ(cube->pos.x, 1.0);
        EXPECT_EQ(mesh->points[0].x, 0.0);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
}

TEST_F(CommandFrame, AutokeyingNeedsTheCommandEnabledCheckedAndTheOption) {
    // The three conditions are tested in turn. A disabled command ends the chain, so its checked
    // state is not asked for. The option is looked at last, which is why both host calls still
    // appear in the row where it is off.
    const struct {
        const char* name;
        bool enabled, checked, option;
        std::vector<std::string> asked;
        bool keyed;
    } cases[] = {
        {"command disabled", false, true, true, {"IsCommandEnabled 12425"}, false},
        {"command unchecked", true, false, true, {"IsCommandEnabled 12425", "IsCommandChecked 12425"}, false},
        {"option off", true, true, false, {"IsCommandEnabled 12425", "IsCommandChecked 12425"}, false},
        {"all on", true, true, true, {"IsCommandEnabled 12425", "IsCommandChecked 12425"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The click on 5057 toggles the option, which starts out on. Without a restart, the off
        // state of the third row would carry over into the last one.
        Restart();
        host().SetCommandEnabled(12425, c.enabled);
        host().SetCommandChecked(12425, c.checked);
        if (!c.option) Click(5057);
        TsObject* cube = Cube();
        Fresh();
        Press(10011, kNoKey);
        const auto calls = CaseCalls();
        ASSERT_GE(calls.size(), c.asked.size());
        // Asked first, before the step operation looks at the list.
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + long(c.asked.size())), c.asked);
        EXPECT_EQ(calls[c.asked.size()], "AtomArray::GetCount");
        // The step is the same in all four rows; autokeying decides only what happens besides it.
        EXPECT_EQ(cube->pos.x, 0.1);
        // The object is cloned only for keying, so a press without autokeying must not pay for a
        // copy.
        EXPECT_EQ(Count("C4DAtom::GetClone"), c.keyed ? 1u : 0u);
        EXPECT_EQ(scene().HandOvers().size(), c.keyed ? 1u : 0u);
        // Exactly one key: the two components that did not move get none. The assertion also
        // protects the index into Keys() below.
        ASSERT_EQ(scene().Keys().size(), c.keyed ? 1u : 0u);
        if (c.keyed) {
            EXPECT_EQ(scene().Keys()[0].object, "Cube");
            EXPECT_EQ(scene().Keys()[0].channel, "pos.x");
            EXPECT_EQ(scene().Keys()[0].value, 0.1);
        }
    }
}

TEST_F(CommandFrame, PointModeMovesTheSelectedPointsAndUndoBringsThemBack) {
    // The selection {1, 2} is a range that includes both ends, so points 1 and 2 move while 0 and
    // 3 stay. The cube is active as well, to show that point mode passes it by.
    TsObject* mesh =
        scene().AddPointObject("Mesh", {{0.25, -0.5, 1}, {1.5, 2, 3}, {-4, 5.125, 6}, {7, 8, 9}}, {{1, 2}});
    TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
    scene().SetActive({mesh, cube});
    scene().SetMode(5);
    Click(5060);
    const auto before = mesh->points;
    // Shift and Alt give 0.1 * 10 * -1 = -1, and button 10012 applies it to Y: point 1 goes from 2
    // to 1, point 2 from 5.125 to 4.125.
    Press(10012, kShift | kAlt);
    auto moved = before;
    moved[1].y = -1.0 + moved[1].y;
    moved[2].y = -1.0 + moved[2].y;
    EXPECT_TRUE(SameBits(mesh->points, moved));
    EXPECT_EQ(cube->pos.y, 2.0);  // point mode leaves objects alone
    // Two points moved by one press make a single undo step, so one Undo brings both back.
    ASSERT_EQ(scene().UndoSteps(), 1u);

    EXPECT_TRUE(scene().Undo());
    EXPECT_TRUE(SameBits(mesh->points, before));
    EXPECT_TRUE(scene().Redo());
    EXPECT_TRUE(SameBits(mesh->points, moved));

    // Points move only in move mode.
    Set(10002, 10004);
    // In scale mode the press must leave the points exactly where the redo put them.
    Press(10011, kNoKey);
    EXPECT_TRUE(SameBits(mesh->points, moved));
}

// ---- the host answering badly: no document, no object list, gadget reads
// without an answer, a multiplier below 1 from the stored preferences
using tshost::Fault;

class CommandFaults : public CommandFixture {
protected:
    // Scale and rotation are left at the host's defaults here, because these tests look only at
    // the position.
    TsObject* Cube() {
        scene().Clear();
        TsObject* c = scene().AddObject("Cube");
        scene().SetActive({c});
        return c;
    }
    // Narrows the log to calls on the document and the object list, so that dialog reads don't
    // have to be spelled out.
    std::vector<std::string> DocumentCalls() { return CallsStartingWith(host(), {"BaseDocument::", "AtomArray::"}); }
};

TEST_F(CommandFaults, AMultiplierBelowOneLeavesTheStepAsItIs) {
    // Used as it is, a multiplier of 0 would make Ctrl divide by zero, and -5 would make Shift
    // turn the direction round. The step is expected to stay 0.1 instead, while Alt still turns
    // its sign.
    const struct {
        int32_t keys;
        double step;
    } presses[] = {{kShift, 0.1}, {kCtrl, 0.1}, {kShift | kCtrl, 0.1}, {kCtrl | kAlt, -0.1}};
    for (int32_t stored : {0, -5}) {
        tshost::Container prefs;
        prefs.Set(5120, tshost::Value::Int32(stored));
        ASSERT_TRUE(host().StoreWorldData(kCommandId, prefs));
        // The preferences are read at start-up, so the value just stored takes effect only after a
        // restart.
        Restart();
        // The field keeps to its limits; when its read fails, the stored setting itself is used.
        EXPECT_EQ(G(10009).value, 1);
        // Both rounds expect the same steps by different ways. A working read returns the field's
        // 1, and 0.1 * 1 and 0.1 / 1 are both 0.1. A failing read brings in the stored 0 or -5,
        // which must then be left out of the calculation.
        for (bool readFails : {false, true}) {
            for (const auto& p : presses) {
                SCOPED_TRACE(testing::Message()
                             << "stored " << stored << (readFails ? ", read fails" : "") << ", keys " << p.keys);
                TsObject* cube = Cube();
                host().SetFault(Fault::GadgetReadFails, readFails);
                Press(10011, p.keys);
                host().SetFault(Fault::GadgetReadFails, false);
                EXPECT_EQ(cube->pos.x, p.step);
                EXPECT_TRUE(std::isfinite(cube->pos.x));
            }
        }
    }
}

TEST_F(CommandFaults, WithoutADocumentAPressTouchesNothingAndMenusStillWork) {
    TsObject* cube = Cube();
    // With autokeying on, the missing hand-over below is due to the missing document alone.
    host().SetCommandChecked(12425, true);
    host().SetFault(Fault::NoActiveDocument, true);
    Fresh();
    Press(10011, kShift);
    // The list is still allocated and must be freed, but without a document no undo group is
    // opened and so none is closed.
    EXPECT_EQ(DocumentCalls(), (std::vector<std::string>{"AtomArray::Alloc", "AtomArray::Free"}));
    EXPECT_EQ(cube->pos.x, 0.0);
    EXPECT_EQ(scene().HandOvers().size(), 0u);
    EXPECT_EQ(host().EventCount(), 1);
    EXPECT_TRUE(host().Console().empty());

    Click(5057);
    EXPECT_FALSE(Checked(5057));
    Click(5060);
    EXPECT_TRUE(G(10010).on);
    EXPECT_TRUE(Checked(5060));
    Click(5084);
    EXPECT_EQ(G(10006).value, 0.1);
    Click(5086);
    EXPECT_EQ(G(10006).value, 0.5);
    Set(10002, 10004);
    EXPECT_EQ(G(10011).text, "Scale X");
    // One answer for each command since Fresh: the press, the four clicks and the change of mode.
    EXPECT_EQ(CommandAnswers(), std::vector<bool>(6, true));
    EXPECT_EQ(scene().OpenUndoGroups(), 0);

    // Once the document is back, the settings made meanwhile apply.
    host().SetFault(Fault::NoActiveDocument, false);
    Set(10002, 10003);
    cube = Cube();
    Press(10011, kNoKey);
    // Position 0.5 from preset 5086 and the undo option from 5060 were both set while there was no
    // document.
    EXPECT_EQ(cube->pos.x, 0.5);
    EXPECT_EQ(scene().UndoSteps(), 1u);
}

TEST_F(CommandFaults, WithoutAnObjectListAPressTouchesNothing) {
    TsObject* cube = Cube();
    TsObject* mesh = scene().AddPointObject("Mesh", {{0, 0, 0}}, {{0, 0}});
    scene().SetActive({cube, mesh});
    host().SetCommandChecked(12425, true);
    // Stays on to the end of the test, so the click on 5060 below also runs without a list.
    host().SetFault(Fault::NoAtomArray, true);
    for (int32_t docMode : {11, 5}) {
        SCOPED_TRACE(docMode);
        scene().SetMode(docMode);
        Fresh();
        Press(10011, kShift);
        // Without a list to fill, the document is not asked for its active objects. The undo group
        // is opened all the same, so it also has to be closed.
        EXPECT_EQ(Count("BaseDocument::GetActiveObjects"), 0u);
        EXPECT_EQ(Count("BaseDocument::StartUndo"), 1u);
        EXPECT_EQ(Count("BaseDocument::EndUndo"), 1u);
        EXPECT_EQ(Count("AtomArray::GetCount"), 0u);
        EXPECT_EQ(cube->pos.x, 0.0);
        EXPECT_EQ(mesh->points[0].x, 0.0);
        EXPECT_EQ(scene().HandOvers().size(), 0u);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
    Click(5060);
    EXPECT_TRUE(Checked(5060));
}

TEST_F(CommandFaults, AnEditWhoseReadGetsNoAnswerKeepsTheSetting) {
    // Each field is edited while it is enabled, then its read fails.
    const struct {
        int32_t mode, gadget;
        double value;
    } edits[] = {{10003, 10006, 0.5}, {10004, 10007, 0.5}, {10005, 10008, 0.5}, {10005, 10009, 3}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.gadget);
        // The mode is chosen while reads still work, since the chooser's value has to be read as
        // well. The last row leaves the dialog in mode 10005, which the checks further down rely
        // on.
        Set(10002, e.mode);
        host().SetFault(Fault::GadgetReadFails, true);
        Set(e.gadget, e.value);
        host().SetFault(Fault::GadgetReadFails, false);
        EXPECT_EQ(G(e.gadget).value, e.value);  // the field shows the edit
    }
    // The box is set back to the setting, and the mark with it.
    host().SetFault(Fault::GadgetReadFails, true);
    // The host turns the box on by itself. The failed read leaves the setting at false, and
    // writing that back turns the box off again.
    Set(10010, 1);
    EXPECT_FALSE(G(10010).on);
    EXPECT_FALSE(Checked(5060));
    // The chooser: the mode stays rotate, and so do captions and the enabled field.
    Set(10002, 10003);
    EXPECT_EQ(G(10011).text, "Rotate H");
    EXPECT_TRUE(G(10008).enabled);
    EXPECT_FALSE(G(10006).enabled);

    // Saving while reads fail stores the settings, which are still the defaults.
    Click(5050);
    host().SetFault(Fault::GadgetReadFails, false);
    const tshost::Container* stored = host().WorldData(kCommandId);
    ASSERT_NE(stored, nullptr);
    // Each fallback differs from the value expected, 0 against 0.1 or true against false, so a key
    // that was never stored fails the check.
    EXPECT_EQ(stored->GetFloat(5100, 0), 0.1);
    EXPECT_EQ(stored->GetFloat(5105, 0), 0.1);
    EXPECT_EQ(stored->GetFloat(5110, 0), 0.0017453292519943296);
    EXPECT_EQ(stored->GetInt32(5120, 0), 10);
    EXPECT_FALSE(stored->GetBool(5130, true));
    // And a press in move mode uses the position setting, not the edited field.
    Set(10002, 10003);
    TsObject* cube = Cube();
    Press(10011, kNoKey);
    // The field still shows 0.5 from the first edit, so 0.1 can only come from the setting.
    EXPECT_EQ(cube->pos.x, 0.1);
}

// ---- the settings as the artist changes them
using tshost::FormatNumber;

class CommandSettings : public CommandFixture {
protected:
    // The X component a press adds in the current mode, without keys: the setting of that mode.
    double Stepped(TsVector TsObject::*vector) {
        // The caller has to choose the mode first and pass the vector that belongs to it: in move
        // mode, asking for scale returns 0. No key is held, so the multiplier plays no part, and
        // the cube starts at 0, so the result is the setting itself, bit for bit.
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        scene().SetActive({cube});
        Press(10011, kNoKey);
        return (cube->*vector).x;
    }
    // The calls that bring all gadgets in line with the settings, in order. The three step fields
    // are all disabled before the one for the mode is enabled. The mode has to be 10003, 10004 or
    // 10005: any other value is treated here like 10003 and expects 10006 to be enabled.
    std::vector<std::string> Refresh(double pos, double scale, double rot, int32_t mult, bool undos, bool autokey,
                                     int32_t mode) {
        const auto b = [](bool v) { return std::string(v ? "true" : "false"); };
        std::vector<std::string> v = {
            "GeDialog::SetFloat 10006 " + FormatNumber(pos) + " -1000 1000 0.1 fmet 0 0 false false",
            "GeDialog::SetFloat 10007 " + FormatNumber(scale) + " -1000 1000 0.1 frea 0 0 false false",
            "GeDialog::SetFloat 10008 " + FormatNumber(rot) + " -1000 1000 0.0017453292519943296 fdgr 0 0 false false",
            "GeDialog::SetInt32 10009 " + std::to_string(mult) + " 1 10000 1 false -2147483648 2147483647",
            "GeDialog::SetBool 10010 " + b(undos) + " false",
            "GeDialog::MenuInitString 5060 true " + b(undos),
            "GeDialog::MenuInitString 5057 true " + b(autokey),
            "GeDialog::SetInt32 10002 " + std::to_string(mode) +
                " -2147483648 2147483647 1 false -2147483648 2147483647",
            "GeDialog::Enable 10006 false",
            "GeDialog::Enable 10007 false",
            "GeDialog::Enable 10008 false",
            "GeDialog::Enable " +
                std::to_string(mode == 10004       ? 10007
                                   : mode == 10005 ? 10008
                                                   : 10006) +
                " true",
        };
        return v;
    }
};

TEST_F(CommandSettings, AddUndosTogglesTheSettingTheBoxAndTheMark) {
    // The option starts out off, so the first click turns it on.
    const bool states[] = {true, false};
    for (bool on : states) {
        SCOPED_TRACE(on);
        Fresh();
        Click(5060);
        const std::string b = on ? "true" : "false";
        // The menu command flips the setting without reading the box, then brings the box and the
        // mark in line with it.
        EXPECT_EQ(CaseCalls(),
                  (std::vector<std::string>{"GeDialog::SetBool 10010 " + b + " false",
                                            "GeDialog::MenuInitString 5060 true " + b}));
        EXPECT_EQ(G(10010).on, on);
        EXPECT_EQ(Checked(5060), on);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().UndoSteps(), on ? 1u : 0u);
    }
}

TEST_F(CommandSettings, TheCheckBoxIsTakenIntoTheSettingAndShownInBoth) {
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        Fresh();
        Set(10010, on);
        const std::string b = on ? "true" : "false";
        // Unlike the menu command, the box is read first. The setting is then written back to the
        // box, which keeps the two equal even when the read gets no answer.
        EXPECT_EQ(CaseCalls(),
                  (std::vector<std::string>{"GeDialog::GetBool 10010", "GeDialog::SetBool 10010 " + b + " false",
                                            "GeDialog::MenuInitString 5060 true " + b}));
        EXPECT_EQ(G(10010).on, on);
        EXPECT_EQ(Checked(5060), on);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().UndoSteps(), on ? 1u : 0u);
    }
}

TEST_F(CommandSettings, SupportAutokeyingTogglesTheOptionAndItsMarkOnly) {
    // Autokeying has to be on in the host, or the hand-over count would be 0 whatever the option
    // says.
    host().SetCommandChecked(12425, true);
    const auto gadgets = DescribeGadgets(host().dialogs);
    // This option starts out on, so the first click turns it off.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Fresh();
        Click(5057);
        EXPECT_EQ(
            CaseCalls(),
            std::vector<std::string>{std::string("GeDialog::MenuInitString 5057 true ") + (on ? "true" : "false")});
        EXPECT_EQ(Checked(5057), on);
        EXPECT_EQ(DescribeGadgets(host().dialogs), gadgets);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().HandOvers().size(), on ? 1u : 0u);
    }
}

TEST_F(CommandSettings, EachPresetSetsItsFieldAndSetting) {
    const double kPi = 3.14159265358979323846;
    // Six consecutive ids belong to each row, starting at first: 5091 + 2 = 5093 sets scale to
    // 0.05. The scale presets bring limits of 1e18 and a step of 1, unlike the 1000 and 0.1 that a
    // refresh gives the same field.
    const struct Row {
        int32_t first;
        int32_t field;
        double min, max, step;
        const char* format;
        const char* unit;
        TsVector TsObject::*vector;
        int32_t mode;
        double values[6];
    } rows[] = {
        {5081, 10006, -1000, 1000, 0.1, "fmet", "", &TsObject::pos, 10003, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5}},
        {5091, 10007, -1e18, 1e18, 1.0, "frea", "", &TsObject::scale, 10004, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5}},
        {5101,
         10008,
         -1000,
         1000,
         0.0017453292519943296,
         "fdgr",
         "\xc2\xb0",
         &TsObject::rot,
         10005,
         {0.00017453292519943296, 0.00034906585039886593, 0.0008726646259971648, 0.0017453292519943296,
          0.003490658503988659, 0.008726646259971648}},
    };
    const char* shown[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5"};
    const double degrees[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
    for (const Row& r : rows) {
        // Stepped works in the current mode, so the mode has to match the row's vector.
        Set(10002, r.mode);
        for (int i = 0; i < 6; ++i) {
            const int32_t id = r.first + i;
            const double v = r.values[i];
            SCOPED_TRACE(id);
            // Multiplying before dividing matters for the last bit. 0.05 degrees comes to
            // 0.0008726646259971648 radians, and the literals are compared exactly.
            if (r.field == 10008) EXPECT_EQ(v, degrees[i] * kPi / 180) << "the table's own radians";
            Fresh();
            Click(id);
            // A preset sends a single call: it touches neither the other fields nor the mode.
            EXPECT_EQ(CaseCalls(),
                      std::vector<std::string>{"GeDialog::SetFloat " + std::to_string(r.field) + " " + FormatNumber(v) +
                                               " " + FormatNumber(r.min) + " " + FormatNumber(r.max) + " " +
                                               FormatNumber(r.step) + " " + r.format + " 0 0 false false"});
            const tshost::Gadget& g = G(r.field);
            EXPECT_EQ(g.value, v);
            EXPECT_EQ(g.min, r.min);
            EXPECT_EQ(g.max, r.max);
            EXPECT_EQ(g.step, r.step);
            EXPECT_EQ(tshost::FourCCText(g.format), r.format);
            // The rotation is held in radians but shown in degrees: 0.0008726646259971648 reads as
            // 0.05 with the degree sign.
            EXPECT_EQ(tshost::ShownText(g), std::string(shown[i]) + r.unit);
            EXPECT_TRUE(SameBits(Stepped(r.vector), v));
        }
    }
}

TEST_F(CommandSettings, ResetWithNothingStoredKeepsTheSettingsAndRefreshesTheGadgets) {
    Set(10002, 10004);
    Click(5093);  // scale 0.05, with the preset's own limits
    Set(10009, 4);
    Click(5057);
    // The preset's limits are confirmed first, so that the ordinary ones found after the reset
    // must come from the refresh.
    EXPECT_EQ(G(10007).min, -1e18);
    EXPECT_EQ(G(10007).max, 1e18);
    EXPECT_EQ(G(10007).step, 1.0);
    Fresh();
    Click(5055);
    // The stored data is asked for first. As there is none, position and rotation are still the
    // defaults, while scale 0.05, multiplier 4 and the switched-off autokey option keep their
    // changed values.
    std::vector<std::string> want = {"GetWorldPluginData 1026699"};
    for (const auto& l : Refresh(0.1, 0.05, 0.0017453292519943296, 4, false, false, 10004)) want.push_back(l);
    EXPECT_EQ(CaseCalls(), want);
    EXPECT_EQ(G(10007).value, 0.05);
    EXPECT_EQ(G(10007).min, -1000.0);
    EXPECT_EQ(G(10007).max, 1000.0);
    EXPECT_EQ(G(10007).step, 0.1);
    EXPECT_TRUE(host().MessageBoxes().empty());
    EXPECT_EQ(Stepped(&TsObject::scale), 0.05);
}

TEST_F(CommandSettings, ResetBringsBackTheLastSavedSettingsNotTheDefaults) {
    Click(5086);  // position 0.5
    Click(5060);
    Click(5050);
    // Moves on from what was saved. Position is now 0.01, saved as 0.5 and 0.1 by default, so the
    // value after the reset tells which of the three was used.
    Click(5081);
    Click(5060);
    Click(5055);
    EXPECT_EQ(G(10006).value, 0.5);
    EXPECT_TRUE(G(10010).on);
    EXPECT_TRUE(Checked(5060));
    EXPECT_EQ(Stepped(&TsObject::pos), 0.5);
    EXPECT_EQ(scene().UndoSteps(), 1u);
}

TEST_F(CommandSettings, SavedSettingsComeBackBitForBitAfterARestartInMoveMode) {
    // Values that a detour through short decimal text would damage: 0.1 + 0.2 is
    // 0.30000000000000004, and 5e-324 is the smallest positive double, which any rounding towards
    // zero would lose.
    const double position = 0.1 + 0.2, scale = 5e-324, rotation = 0.7853981633974483;
    Set(10006, position);
    // The mode changes before each edit because only the field of the current mode is enabled.
    Set(10002, 10004);
    Set(10007, scale);
    Set(10002, 10005);
    Set(10008, rotation);
    Set(10009, 7777);
    Set(10010, 1);
    Click(5057);
    Fresh();
    Click(5050);
    EXPECT_TRUE(host().MessageBoxes().empty());
    const tshost::Container* stored = host().WorldData(kCommandId);
    ASSERT_NE(stored, nullptr);
    std::vector<int32_t> keys;
    for (const auto& e : stored->Entries()) keys.push_back(e.key);
    // The order of the entries is compared too, not only which keys are present.
    EXPECT_EQ(keys, (std::vector<int32_t>{5130, 5100, 5105, 5110, 5120, 5140}));

    Restart();
    EXPECT_TRUE(SameBits(G(10006).value, position));
    EXPECT_TRUE(SameBits(G(10007).value, scale));
    EXPECT_TRUE(SameBits(G(10008).value, rotation));
    EXPECT_EQ(G(10009).value, 7777);
    EXPECT_TRUE(G(10010).on);
    EXPECT_TRUE(Checked(5060));
    EXPECT_FALSE(Checked(5057));
    // The mode is not kept.
    EXPECT_EQ(G(10002).value, 10003);
    EXPECT_TRUE(G(10006).enabled);
    EXPECT_FALSE(G(10007).enabled);
    EXPECT_FALSE(G(10008).enabled);
    EXPECT_EQ(G(10011).text, "Tap X");
    // The settings themselves, not only what the fields show.
    EXPECT_TRUE(SameBits(Stepped(&TsObject::pos), position));
    Set(10002, 10004);
    // This works only because the cube's scale starts at 0; added to 1, a step of 5e-324 would
    // vanish.
    EXPECT_TRUE(SameBits(Stepped(&TsObject::scale), scale));
    Set(10002, 10005);
    EXPECT_TRUE(SameBits(Stepped(&TsObject::rot), rotation));
}

TEST_F(CommandSettings, TheModeChangesCaptionsAndTheEnabledField) {
    // Starting from move mode, the rows reach rotate twice, once from scale and once from move, so
    // the captions and fields must not depend on the mode before.
    const struct {
        int32_t mode;
        const char* captions[3];
        int32_t enabled;
    } steps[] = {
        {10004, {"Scale X", "Scale Y", "Scale Z"}, 10007},
        {10005, {"Rotate H", "Rotate P", "Rotate B"}, 10008},
        {10003, {"Tap X", "Tap Y", "Tap Z"}, 10006},
        {10005, {"Rotate H", "Rotate P", "Rotate B"}, 10008},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        Fresh();
        Set(10002, s.mode);
        std::vector<std::string> want = {"GeDialog::GetInt32 10002"};
        // Each caption is a String made just before its call and released right after.
        for (int i = 0; i < 3; ++i) {
            const std::string q = tshost::Q(s.captions[i]);
            want.push_back("String::String " + q);
            want.push_back("GeDialog::SetString " + std::to_string(10011 + i) + " " + q + " false 0");
            want.push_back("String::~String " + q);
        }
        // Each field gets one call with its final state, in id order. A refresh differs: it
        // disables all three and then enables one.
        for (int32_t field : {10006, 10007, 10008})
            want.push_back("GeDialog::Enable " + std::to_string(field) + (field == s.enabled ? " true" : " false"));
        EXPECT_EQ(CaseCalls(), want);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(G(10011 + i).text, s.captions[i]);
        for (int32_t field : {10006, 10007, 10008}) EXPECT_EQ(G(field).enabled, field == s.enabled) << field;
        // The setting took the mode: the next opening shows it in the chooser.
        ASSERT_EQ(host().dialogs.Close(), tshost::DialogHost::CloseResult::Closed);
        ASSERT_TRUE(host().RunCommand(kCommandId));
        EXPECT_EQ(G(10002).value, s.mode);
    }
}

TEST_F(CommandSettings, TheAboutBoxShowsTheResourceString) {
    std::map<int32_t, std::string> strings;
    std::string error;
    // The expected text is read from the plug-in's own string file, so rewording the message needs
    // no change here. The 10002 below is a string id and has nothing to do with the mode chooser
    // of the same number.
    const std::string file = std::string(TAPSTEP_PLUGIN_DIR) + "/res/strings.str";
    ASSERT_TRUE(tshost::ParseStringTable(ReadFileText(file), file, strings, error)) << error;
    ASSERT_EQ(strings.count(10002), 1u);
    Click(5070);
    ASSERT_EQ(host().MessageBoxes().size(), 1u);
    EXPECT_EQ(host().MessageBoxes()[0].text, strings[10002]);
    EXPECT_EQ(host().MessageBoxes()[0].flags, 48);
    EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
}

TEST_F(CommandSettings, TheHelpDocumentIsHandedToTheSystemPresentOrNot) {
    TempDir copy;
    const std::string bare = copy.path() + "/TapStep";
    // The copy is made without the PDF, which gives the case where the document is absent.
    CopyPluginFolder(bare, true, {"TapStep.pdf"});
    for (const std::string& folder : {std::string(TAPSTEP_PLUGIN_DIR), bare}) {
        SCOPED_TRACE(folder);
        Start(folder);
        Click(5080);
        // The path follows the folder the plug-in was started from. It is handed over even when no
        // such file exists, and the plug-in shows no message of its own.
        EXPECT_EQ(host().OpenedFiles(), std::vector<std::string>{folder + "/TapStep.pdf"});
        EXPECT_TRUE(host().MessageBoxes().empty());
        EXPECT_TRUE(host().Console().empty());
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
    Quit();  // before the copy goes
}

}  // namespace
}  // namespace tstest
