// Every command of the built plug-in's dialog, pressed through the host: the frame around each
// one, the step the keys make, the mode that chooses the component, and the autokey decision.
#include <algorithm>
#include <climits>
#include <cmath>

#include "command_fixture.h"
#include "util/numfmt.h"
#include "views.h"

namespace tstest {
namespace {

// The journal line left by one read of the key qualifiers. The journal writes ids in decimal, so
// the text is built from the number. The prologue holds it three times, once for each key tested.
const std::string kQualifierRead = "BaseContainer::GetInt32 " + std::to_string(0x69707161) + " 0";  // 'ipqa'

// The calls a command makes before its own case, in the order they must come. The multiplier and
// the mode are read here, so even a menu click reads both gadgets. The undo group opens last,
// after the reads, and the tests compare this list element by element.
const std::vector<std::string> kPrologue = {
    "BaseContainer::BaseContainer", "Filename::Filename \"\"",      "AtomArray::Alloc",
    "GetActiveDocument",            "BaseDocument::GetMode",        "BaseDocument::GetActiveObjects 0",
    "GeDialog::GetInt32 10009",     "GeDialog::GetInt32 10002",     "GeDialog::GetInputState keyb ipca",
    kQualifierRead,                 kQualifierRead,                 kQualifierRead,
    "BaseDocument::StartUndo",
};
// The calls after a command's case. The event is added while the undo group is still open, and the
// locals end in reverse of the prologue, the container last. helpPath is the text the Filename
// holds when it is destroyed, empty unless the case filled it. A test below counts on exactly five
// lines.
std::vector<std::string> Epilogue(const std::string& helpPath = "") {
    return {"EventAdd 0", "BaseDocument::EndUndo", "AtomArray::Free", "Filename::~Filename " + tshost::Q(helpPath),
            "BaseContainer::~BaseContainer"};
}

// Adds to the shared fixture a cube whose values after a press are the step itself, and a way to
// let a gadget and the dialog's setting drift apart.
class CommandFrame : public CommandFixture {
protected:
    // A cube at the origin with scale and rotation 0, so that a step lands in it exactly.
    TsObject* Cube() {
        // Emptying the scene first lets a loop call this once per pass: the steps of earlier
        // passes never add up in the value under test.
        scene().Clear();
        TsObject* c = scene().AddObject("Cube", {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        scene().SetActive({c});
        return c;
    }
    // Changes a number gadget the way the host's own code would, without telling the dialog.
    void SetBehindTheDialog(int32_t id, int32_t value) {
        // The limits passed span the whole int32 range, so even a number that is no chooser entry,
        // such as 20000, is stored as given.
        host().Table().dialog_set_int32(&host().Table(), host().dialogs.Active(), id, value, INT32_MIN, INT32_MAX, 1,
                                        0, INT32_MIN, INT32_MAX);
    }
};

TEST_F(CommandFrame, AnIdWithoutACaseOnlyRunsTheFrame) {
    TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
    scene().SetActive({cube});
    Click(5060);  // add undos on: still no undo step
    // Both snapshots are taken after the click on 5060, because that click itself changes the
    // check box and the menu mark.
    const auto gadgets = DescribeGadgets(host().dialogs);
    const auto menu = DescribeMenu(host().dialogs);
    std::vector<std::string> frame = kPrologue;
    for (const auto& l : Epilogue()) frame.push_back(l);
    // Many of these ids border on handled ones: the presets are 5081 to 5086, 5091 to 5096 and
    // 5101 to 5106, so 5087, 5090, 5097, 5100 and 5107 catch a range that reaches one too far.
    // 10003 and 10005 are values of the chooser, not gadgets with a case.
    for (int32_t id : {5051, 5056, 5087, 5090, 5097, 5100, 5107, 10001, 10003, 10005, 10014, 0, -1}) {
        SCOPED_TRACE(id);
        Fresh();
        Press(id, kShift);
        // The whole journal is compared, so a single extra call between prologue and epilogue
        // fails the test.
        EXPECT_EQ(Calls(), frame);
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

// Only the two ends of the journal are compared here; what a case does in between is left to the
// other tests. The cases cover menu commands, presets, edited gadgets and the three buttons.
TEST_F(CommandFrame, EveryCaseRunsInsideOneUndoGroupAndOneEvent) {
    TsObject* cube = scene().AddObject("Cube");
    scene().SetActive({cube});
    const std::string help = std::string(TAPSTEP_PLUGIN_DIR) + "/TapStep.pdf";
    const struct {
        int32_t id;
        double value;  // NaN: a click
        std::string helpPath;
    } cases[] = {
        {5050, NAN, ""},  {5055, NAN, ""},  {5057, NAN, ""},  {5060, NAN, ""},   {5070, NAN, ""},
        {5080, NAN, help}, {5081, NAN, ""}, {5096, NAN, ""},  {5106, NAN, ""},   {10002, 10004, ""},
        {10007, 0.5, ""}, {10009, 3, ""},   {10010, 1, ""},   {10011, NAN, ""},  {10012, NAN, ""},
        {10013, NAN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Fresh();
        // NaN marks a row without a value. It never equals itself, so only isnan can find it; a
        // comparison with == would send such rows to Set.
        if (std::isnan(c.value))
            Click(c.id);
        else
            Set(c.id, c.value);
        const auto calls = Calls();
        // Stops the test when the journal is too short for both ends. Without it the iterators
        // below could leave the vector.
        ASSERT_GE(calls.size(), kPrologue.size() + 5);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + long(kPrologue.size())), kPrologue);
        EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()), Epilogue(c.helpPath));
        EXPECT_EQ(Count("BaseDocument::StartUndo"), 1u);
        EXPECT_EQ(Count("BaseDocument::EndUndo"), 1u);
        EXPECT_EQ(Count("EventAdd"), 1u);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
        EXPECT_EQ(scene().OpenUndoGroups(), 0);
    }
}

TEST_F(CommandFrame, KeysMultiplyDivideAndReverseTheStep) {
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
        TsObject* cube = Cube();
        Set(10009, c.multiplier);
        // Setting the multiplier is a command too and reads the qualifiers three times itself.
        // Clearing the journal here leaves only the press to be counted below.
        Fresh();
        Press(10011, c.keys);
        EXPECT_TRUE(SameValue(cube->pos.x, c.step)) << tshost::FormatNumber(cube->pos.x);
        EXPECT_EQ(cube->pos.y, 0.0);
        EXPECT_EQ(cube->pos.z, 0.0);
        // Each key is tested on a fresh read of the qualifiers.
        const auto calls = Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), kQualifierRead), 3);
    }
}

// The three settings get different values first, so a step taken from the wrong one shows in the
// result.
TEST_F(CommandFrame, TheChooserPicksTheSettingAndTheButtonTheComponent) {
    Click(5085);  // position 0.2
    Click(5096);  // scale 0.5
    Click(5103);  // rotation 0.05 degrees
    const struct {
        int32_t mode;
        TsVector TsObject::*vector;
        double base;
    } modes[] = {{10003, &TsObject::pos, 0.2}, {10004, &TsObject::scale, 0.5}, {10005, &TsObject::rot, 0.0008726646259971648}};
    const int32_t buttons[] = {10011, 10012, 10013};
    for (const auto& m : modes)
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "mode " << m.mode << " button " << buttons[b]);
            TsObject* cube = Cube();
            Set(10002, m.mode);
            Press(buttons[b], kShift);
            std::vector<double> want(9, 0.0);
            // The nine expected numbers are position, scale and rotation, three components each.
            // Scale with the Y button gives 1 * 3 + 1, slot 4, which holds 0.5 * 10 = 5. The other
            // eight stay 0, so a step that lands in a second component fails as well.
            const int vec = m.vector == &TsObject::pos ? 0 : m.vector == &TsObject::scale ? 1 : 2;
            want[size_t(vec * 3 + b)] = m.base * 10;
            const std::vector<double> got = {cube->pos.x,   cube->pos.y,   cube->pos.z, cube->scale.x, cube->scale.y,
                                             cube->scale.z, cube->rot.x,   cube->rot.y, cube->rot.z};
            EXPECT_EQ(got, want);
        }
}

TEST_F(CommandFrame, APressReadsMultiplierAndModeFromTheGadgetsAndFallsBackToTheSettings) {
    Set(10002, 10004);  // stepMode scale
    Set(10009, 3);      // stepMultiplier 3
    // The gadgets move on without the dialog being told.
    SetBehindTheDialog(10002, 10005);
    // From here the gadgets say rotate and 7, while the settings still say scale and 3. The two
    // presses below tell by component and size which pair was used.
    SetBehindTheDialog(10009, 7);

    TsObject* cube = Cube();
    Press(10011, kShift);
    EXPECT_EQ(cube->rot.x, 0.0017453292519943296 * 7);
    EXPECT_EQ(cube->scale.x, 0.0);

    // When the reads get no answer, the settings stand in.
    cube = Cube();
    // The fault covers the press alone. The result, 0.1 * 3 in scale, also shows that the press
    // before did not carry the gadgets' 7 and rotate over into the settings.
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
    // Now the dialog is told, and it reads 20000. No caption or enabling call follows the read,
    // because the value belongs to no mode.
    Click(10002);
    EXPECT_EQ(CaseCalls(), std::vector<std::string>{"GeDialog::GetInt32 10002"});
    EXPECT_EQ(DescribeGadgets(host().dialogs), gadgets);  // captions and enabling as they were
    EXPECT_EQ(G(10011).text, "Scale X");

    host().SetCommandChecked(12425, true);
    // With add undos on, the count of 0 further down means that a press without a known mode opens
    // no undo step even when steps are wanted.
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
        EXPECT_EQ(scene().UndoSteps(), 0u);
        // Object mode hands both over; point mode only the point object.
        EXPECT_EQ(scene().HandOvers().size(), docMode == 11 ? 2u : 1u);
        // The clone is taken and handed over although nothing was changed in between, so it equals
        // the object and no key comes of it.
        EXPECT_TRUE(scene().Keys().empty());
    }

    // The mode was taken all the same: the next opening shows it, with no step field enabled.
    ASSERT_EQ(host().dialogs.Close(), tshost::DialogHost::CloseResult::Closed);
    Fresh();
    ASSERT_TRUE(host().RunCommand(kCommandId));
    // The chooser is the last number gadget filled on opening, after the multiplier, so the last
    // SetInt32 is the one that shows the mode.
    EXPECT_EQ(Calls({"GeDialog::SetInt32"}).back(),
              "GeDialog::SetInt32 10002 20000 -2147483648 2147483647 1 false -2147483648 2147483647");
    for (int32_t field : {10006, 10007, 10008}) EXPECT_FALSE(G(field).enabled) << field;
}

TEST_F(CommandFrame, OtherDocumentModesStepNothingButAskForAutokeying) {
    const struct {
        const char* name;
        int32_t mode;
        bool unreadable;
    } cases[] = {{"edges", 6, false},  {"polygons", 7, false}, {"zero", 0, false},
                 {"other", 12, false}, {"unreadable", 11, true}};
    // The unreadable case carries mode 11, in which a press normally steps objects. Only the fault
    // keeps the cube at 1, so it shows that a failed read is not taken for object mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
        TsObject* mesh = scene().AddPointObject("Mesh", {{0, 0, 0}}, {{0, 0}});
        scene().SetActive({cube, mesh});
        scene().SetMode(c.mode);
        host().SetFault(tshost::Fault::ModeUnreadable, c.unreadable);
        Fresh();
        Press(10011, kShift);
        host().SetFault(tshost::Fault::ModeUnreadable, false);
        // The autokey questions come before the document mode is looked at. Nothing follows them,
        // not even a count of the object list.
        EXPECT_EQ(CaseCalls(), (std::vector<std::string>{"IsCommandEnabled 12425", "IsCommandChecked 12425"}));
        EXPECT_EQ(cube->pos.x, 1.0);
        EXPECT_EQ(mesh->points[0].x, 0.0);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
}

// The questions stop at the first no: a disabled command is not asked whether it is checked. The
// dialog's own option is weighed last, so with it off both questions are still put to the host.
TEST_F(CommandFrame, AutokeyingNeedsTheCommandEnabledCheckedAndTheOption) {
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
        // Restarting brings the option back to on. The click on 5057 toggles it, so without a
        // restart the row after "option off" would begin with it off.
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
        EXPECT_EQ(cube->pos.x, 0.1);
        EXPECT_EQ(Count("C4DAtom::GetClone"), c.keyed ? 1u : 0u);
        EXPECT_EQ(scene().HandOvers().size(), c.keyed ? 1u : 0u);
        // This has to stop the test on a mismatch, since the lines below read the first key.
        ASSERT_EQ(scene().Keys().size(), c.keyed ? 1u : 0u);
        if (c.keyed) {
            EXPECT_EQ(scene().Keys()[0].object, "Cube");
            EXPECT_EQ(scene().Keys()[0].channel, "pos.x");
            EXPECT_EQ(scene().Keys()[0].value, 0.1);
        }
    }
}

// Points 1 and 2 are the selected ones. Shift and Alt turn the step of 0.1 into -1, so their y
// goes from 2 to 1 and from 5.125 to 4.125, while points 0 and 3 keep theirs.
TEST_F(CommandFrame, PointModeMovesTheSelectedPointsAndUndoBringsThemBack) {
    TsObject* mesh = scene().AddPointObject("Mesh", {{0.25, -0.5, 1}, {1.5, 2, 3}, {-4, 5.125, 6}, {7, 8, 9}},
                                            {{1, 2}});
    TsObject* cube = scene().AddObject("Cube", {1, 2, 3});
    scene().SetActive({mesh, cube});
    scene().SetMode(5);
    // Add undos is off at the start; without this click there would be no step for Undo to take
    // back.
    Click(5060);
    const auto before = mesh->points;
    Press(10012, kShift | kAlt);
    auto moved = before;
    moved[1].y = -1.0 + moved[1].y;
    moved[2].y = -1.0 + moved[2].y;
    EXPECT_TRUE(SamePoints(mesh->points, moved));
    EXPECT_EQ(cube->pos.y, 2.0);  // point mode leaves objects alone
    ASSERT_EQ(scene().UndoSteps(), 1u);

    EXPECT_TRUE(scene().Undo());
    EXPECT_TRUE(SamePoints(mesh->points, before));
    EXPECT_TRUE(scene().Redo());
    EXPECT_TRUE(SamePoints(mesh->points, moved));

    // Points move only in move mode.
    Set(10002, 10004);
    // The document is still in point mode, but the chooser now says scale, and the points must
    // stay where the redo left them.
    Press(10011, kNoKey);
    EXPECT_TRUE(SamePoints(mesh->points, moved));
}

}  // namespace
}  // namespace tstest
