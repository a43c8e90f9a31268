// The dialog's settings as the artist changes them through the built plug-in: the two options,
// the check box, the presets, the mode chooser, saving and resetting, About and help.
#include <cmath>
#include <map>

#include "command_fixture.h"
#include "util/numfmt.h"
#include "readers/string_table.h"
#include "views.h"

namespace tstest {
namespace {

using tshost::FormatNumber;

// Checks settings from two sides: Stepped shows the value a press really uses, and Refresh lists
// the calls expected when all gadgets are filled anew.
class CommandSettings : public CommandFixture {
protected:
    // The X component a press adds in the current mode, without keys: the setting of that mode.
    double Stepped(TsVector TsObject::*vector) {
        // Replaces the scene and puts the cube at 0, so the component read back is the setting
        // itself. The vector asked for must belong to the mode in the chooser; with any other the
        // result is 0. The press adds to the journal, so tests compare their calls before they
        // come here.
        scene().Clear();
        TsObject* cube = scene().AddObject("Cube", {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        scene().SetActive({cube});
        Press(10011, kNoKey);
        return (cube->*vector).x;
    }
    // The order is part of the expectation: step fields, multiplier, check box, the two menu
    // marks, chooser, then enabling. All three step fields are disabled before the one of the mode
    // is enabled. A mode other than 10004 or 10005 counts as move here and enables 10006.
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
            "GeDialog::SetInt32 10002 " + std::to_string(mode) + " -2147483648 2147483647 1 false -2147483648 2147483647",
            "GeDialog::Enable 10006 false",
            "GeDialog::Enable 10007 false",
            "GeDialog::Enable 10008 false",
            "GeDialog::Enable " + std::to_string(mode == 10004 ? 10007 : mode == 10005 ? 10008 : 10006) + " true",
        };
        return v;
    }
};

// The click flips the setting and then writes it to both the box and the mark. The box is not read
// first, unlike when the artist ticks it. The press afterwards shows that the setting moved too,
// not just its display.
TEST_F(CommandSettings, AddUndosTogglesTheSettingTheBoxAndTheMark) {
    const bool states[] = {true, false};
    for (bool on : states) {
        SCOPED_TRACE(on);
        Fresh();
        Click(5060);
        const std::string b = on ? "true" : "false";
        EXPECT_EQ(CaseCalls(), (std::vector<std::string>{"GeDialog::SetBool 10010 " + b + " false",
                                                         "GeDialog::MenuInitString 5060 true " + b}));
        EXPECT_EQ(G(10010).on, on);
        EXPECT_EQ(Checked(5060), on);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().UndoSteps(), on ? 1u : 0u);
    }
}

// The box is read, and the value is then written back to it and to the menu mark, so the two
// cannot disagree. The third pass ticks it again after it was cleared.
TEST_F(CommandSettings, TheCheckBoxIsTakenIntoTheSettingAndShownInBoth) {
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        Fresh();
        Set(10010, on);
        const std::string b = on ? "true" : "false";
        EXPECT_EQ(CaseCalls(), (std::vector<std::string>{"GeDialog::GetBool 10010", "GeDialog::SetBool 10010 " + b + " false",
                                                         "GeDialog::MenuInitString 5060 true " + b}));
        EXPECT_EQ(G(10010).on, on);
        EXPECT_EQ(Checked(5060), on);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().UndoSteps(), on ? 1u : 0u);
    }
}

TEST_F(CommandSettings, SupportAutokeyingTogglesTheOptionAndItsMarkOnly) {
    // With the host's autokey command checked, the dialog's option alone decides whether a press
    // hands an object over.
    host().SetCommandChecked(12425, true);
    const auto gadgets = DescribeGadgets(host().dialogs);
    // The option is on at the start, so the first click turns it off.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Fresh();
        Click(5057);
        EXPECT_EQ(CaseCalls(), std::vector<std::string>{std::string("GeDialog::MenuInitString 5057 true ") +
                                                        (on ? "true" : "false")});
        EXPECT_EQ(Checked(5057), on);
        EXPECT_EQ(DescribeGadgets(host().dialogs), gadgets);
        Stepped(&TsObject::pos);
        EXPECT_EQ(scene().HandOvers().size(), on ? 1u : 0u);
    }
}

// A preset's id is the first of its row plus its place among the values: 5081 + 4 = 5085 sets
// position 0.2. The limits and the step belong to the preset's call, and those of the scale row
// are far wider than what a refresh of the gadgets sets.
TEST_F(CommandSettings, EachPresetSetsItsFieldAndSetting) {
    const double kPi = 3.14159265358979323846;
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
        {5101, 10008, -1000, 1000, 0.0017453292519943296, "fdgr", "\xc2\xb0", &TsObject::rot, 10005,
         {0.00017453292519943296, 0.00034906585039886593, 0.0008726646259971648, 0.0017453292519943296,
          0.003490658503988659, 0.008726646259971648}},
    };
    const char* shown[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5"};
    const double degrees[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
    for (const Row& r : rows) {
        // The mode must be chosen before the presets are tried, since Stepped presses X in the
        // current mode and reads this row's vector.
        Set(10002, r.mode);
        for (int i = 0; i < 6; ++i) {
            const int32_t id = r.first + i;
            const double v = r.values[i];
            SCOPED_TRACE(id);
            // Guards the expected numbers themselves: 0.5 degrees must be exactly
            // 0.008726646259971648 radians. The comparison is exact because the setting is
            // compared exactly too.
            if (r.field == 10008) EXPECT_EQ(v, degrees[i] * kPi / 180) << "the table's own radians";
            Fresh();
            Click(id);
            // One call is all a preset makes: it fills its own field and leaves the other gadgets
            // and the menu alone.
            EXPECT_EQ(CaseCalls(), std::vector<std::string>{"GeDialog::SetFloat " + std::to_string(r.field) + " " +
                                                            FormatNumber(v) + " " + FormatNumber(r.min) + " " +
                                                            FormatNumber(r.max) + " " + FormatNumber(r.step) + " " +
                                                            r.format + " 0 0 false false"});
            const tshost::Gadget& g = G(r.field);
            EXPECT_EQ(g.value, v);
            EXPECT_EQ(g.min, r.min);
            EXPECT_EQ(g.max, r.max);
            EXPECT_EQ(g.step, r.step);
            EXPECT_EQ(tshost::FourCCText(g.format), r.format);
            // The rotation field holds radians but shows degrees, so 0.0017453292519943296 has to
            // read 0.1 with the degree sign.
            EXPECT_EQ(tshost::ShownText(g), std::string(shown[i]) + r.unit);
            EXPECT_TRUE(SameValue(Stepped(r.vector), v));
        }
    }
}

TEST_F(CommandSettings, ResetWithNothingStoredKeepsTheSettingsAndRefreshesTheGadgets) {
    Set(10002, 10004);
    Click(5093);  // scale 0.05, with the preset's own limits
    Set(10009, 4);
    // Turned off so that the expected refresh differs from the defaults in this mark as well.
    Click(5057);
    // The limits left by the preset are checked first. Only then do the narrower ones after the
    // reset prove that the field was filled anew, since its value is 0.05 both times.
    EXPECT_EQ(G(10007).min, -1e18);
    EXPECT_EQ(G(10007).max, 1e18);
    EXPECT_EQ(G(10007).step, 1.0);
    Fresh();
    Click(5055);
    // The stored settings are asked for and there are none. The refresh then carries what was set
    // above: scale 0.05, multiplier 4, autokeying off, mode 10004.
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
    // After saving, position goes to 0.01 and add undos off again. The reset must bring back 0.5,
    // which is neither this value nor the default of 0.1.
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
    // Values that a detour through rounded text would spoil: 0.1 + 0.2 is 0.30000000000000004, and
    // 5e-324 is the smallest double above zero, which would turn into 0 if it were halved or
    // stored as a float.
    const double position = 0.1 + 0.2, scale = 5e-324, rotation = 0.7853981633974483;
    Set(10006, position);
    // The mode is changed before each of the next fields is edited, because only the step field of
    // the current mode is enabled.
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
    // The entries are compared in the order they were written. There are six, and none is for the
    // mode, which is why the restart below comes back in move mode.
    EXPECT_EQ(keys, (std::vector<int32_t>{5130, 5100, 5105, 5110, 5120, 5140}));

    Restart();
    EXPECT_TRUE(SameValue(G(10006).value, position));
    EXPECT_TRUE(SameValue(G(10007).value, scale));
    EXPECT_TRUE(SameValue(G(10008).value, rotation));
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
    EXPECT_TRUE(SameValue(Stepped(&TsObject::pos), position));
    // Stepped needs the matching mode, and after the restart the chooser is back at move.
    Set(10002, 10004);
    EXPECT_TRUE(SameValue(Stepped(&TsObject::scale), scale));
    Set(10002, 10005);
    EXPECT_TRUE(SameValue(Stepped(&TsObject::rot), rotation));
}

// Rotate is entered twice, from scale and from move, so that captions or an enabled field left
// over from either would show.
TEST_F(CommandSettings, TheModeChangesCaptionsAndTheEnabledField) {
    const struct {
        int32_t mode;
        const char* captions[3];
        int32_t enabled;
    } steps[] = {
        {10004, {"Scale X", "Scale Y", "Scale Z"}, 10007},  {10005, {"Rotate H", "Rotate P", "Rotate B"}, 10008},
        {10003, {"Tap X", "Tap Y", "Tap Z"}, 10006},        {10005, {"Rotate H", "Rotate P", "Rotate B"}, 10008},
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
        // Here each step field gets exactly one call, in the order of the ids, with its final
        // state. A refresh works differently: it disables all three and then enables one.
        for (int32_t field : {10006, 10007, 10008})
            want.push_back("GeDialog::Enable " + std::to_string(field) + (field == s.enabled ? " true" : " false"));
        EXPECT_EQ(CaseCalls(), want);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(G(10011 + i).text, s.captions[i]);
        for (int32_t field : {10006, 10007, 10008}) EXPECT_EQ(G(field).enabled, field == s.enabled) << field;
        // The setting took the mode: the next opening shows it in the chooser.
        ASSERT_EQ(host().dialogs.Close(), tshost::DialogHost::CloseResult::Closed);
        // The dialog is a member of the command, so its settings outlive the window. Closing and
        // opening keeps the mode; a restart of the host does not.
        ASSERT_TRUE(host().RunCommand(kCommandId));
        EXPECT_EQ(G(10002).value, s.mode);
    }
}

TEST_F(CommandSettings, TheAboutBoxShowsTheResourceString) {
    std::map<int32_t, std::string> strings;
    std::string error;
    const std::string file = std::string(TAPSTEP_PLUGIN_DIR) + "/res/strings.str";
    ASSERT_TRUE(tshost::ParseStringTable(ReadFileText(file), file, strings, error)) << error;
    // Looking up a missing key in the map with brackets would add an empty string and compare with
    // that, so the entry must be known to exist first.
    ASSERT_EQ(strings.count(10002), 1u);
    Click(5070);
    ASSERT_EQ(host().MessageBoxes().size(), 1u);
    EXPECT_EQ(host().MessageBoxes()[0].text, strings[10002]);
    EXPECT_EQ(host().MessageBoxes()[0].flags, 48);
    EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
}

TEST_F(CommandSettings, TheHelpDocumentIsHandedToTheSystemPresentOrNot) {
    // The copy is a local and ends with the test body, ahead of the fixture's teardown. The
    // plug-in started from it must be gone by then.
    TempDir copy;
    const std::string bare = copy.path() + "/TapStep";
    CopyInstalledPlugin(bare, {"TapStep.pdf"});
    // The path opened must follow the folder the plug-in was started from, so the two passes
    // expect different paths. In both, the command answers true and shows no message.
    for (const std::string& folder : {std::string(TAPSTEP_PLUGIN_DIR), bare}) {
        SCOPED_TRACE(folder);
        Start(folder);
        Click(5080);
        EXPECT_EQ(host().OpenedFiles(), std::vector<std::string>{folder + "/TapStep.pdf"});
        EXPECT_TRUE(host().MessageBoxes().empty());
        EXPECT_TRUE(host().Console().empty());
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
    Quit();  // before the copy goes
}

}  // namespace
}  // namespace tstest
