// What the window shows of the settings: the twelve calls of a refresh, the fields of each mode,
// values outside the fields' limits, degrees.
#include <functional>
#include <limits>

#include "window_fixture.h"
#include "views.h"

namespace tstest {
namespace {

using tshost::DialogHost;
using tshost::ShownNumber;
using tshost::ShownText;

// One step mode, the one field it leaves enabled, and the text the mode gadget shows for it.
struct ModeCase {
    int32_t mode;
    int32_t enabled;  // 0: none
    const char* label;
};

class WindowRefresh : public Window, public ::testing::WithParamInterface<ModeCase> {};

// Eleven calls are the same for each mode, apart from the mode number itself. All three step
// fields are disabled first and then at most one is enabled, so no field of an earlier mode can
// stay open.
TEST_P(WindowRefresh, TwelveCallsThenTheFieldsOfTheMode) {
    const ModeCase& c = GetParam();
    StartHost();
    TapStepDialog& d = dialog();
    d.positionStep = 0.25;
    d.scaleStep = 2;
    d.rotationStep = 0.5;
    d.stepMultiplier = 7;
    d.addUndos = true;
    d.supportAutokey = false;
    d.stepMode = c.mode;
    Fresh();
    Run();
    std::vector<std::string> want = {
        "GeDialog::SetFloat 10006 0.25 -1000 1000 0.1 fmet 0 0 false false",
        "GeDialog::SetFloat 10007 2 -1000 1000 0.1 frea 0 0 false false",
        "GeDialog::SetFloat 10008 0.5 -1000 1000 0.0017453292519943296 fdgr 0 0 false false",
        "GeDialog::SetInt32 10009 7 1 10000 1 false -2147483648 2147483647",
        "GeDialog::SetBool 10010 true false",
        "GeDialog::MenuInitString 5060 true true",
        "GeDialog::MenuInitString 5057 true false",
        "GeDialog::SetInt32 10002 " + std::to_string(c.mode) + " -2147483648 2147483647 1 false -2147483648 2147483647",
        "GeDialog::Enable 10006 false",
        "GeDialog::Enable 10007 false",
        "GeDialog::Enable 10008 false",
    };
    // A mode without a field ends after the eleventh call, with all three fields disabled.
    if (c.enabled) want.push_back("GeDialog::Enable " + std::to_string(c.enabled) + " true");
    EXPECT_EQ(CallsAfter(host(), "GeDialog::InitValues"), want);

    for (int32_t field : {10006, 10007, 10008}) EXPECT_EQ(G(field).enabled, field == c.enabled) << field;
    // The gadget takes even a mode it has no entry for: 10009 is held as its value and shows as an
    // empty text.
    EXPECT_EQ(G(10002).value, c.mode);
    EXPECT_EQ(ShownText(G(10002)), c.label);
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5060}));
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowRefresh,
                         ::testing::Values(ModeCase{10003, 10006, "Move"}, ModeCase{10004, 10007, "Scale"},
                                           ModeCase{10005, 10008, "Rotate"}, ModeCase{10009, 0, ""}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

TEST_F(Window, ValuesOutsideTheLimitsArePassedAndTheFieldClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The call is what the plug-in passes on, the shown number what the gadget makes of it. A
    // position of 5000 is passed as 5000 and held as 1000, and a NaN ends at the lower limit
    // -1000.
    const struct {
        const char* name;
        std::function<void(TapStepDialog&)> apply;
        std::string call;
        int32_t gadget;
        double shown;
    } cases[] = {
        {"position above", [](TapStepDialog& d) { d.positionStep = 5000; },
         "GeDialog::SetFloat 10006 5000 -1000 1000 0.1 fmet 0 0 false false", 10006, 1000},
        {"scale below", [](TapStepDialog& d) { d.scaleStep = -1e6; },
         "GeDialog::SetFloat 10007 -1000000 -1000 1000 0.1 frea 0 0 false false", 10007, -1000},
        {"rotation above", [](TapStepDialog& d) { d.rotationStep = 2000; },
         "GeDialog::SetFloat 10008 2000 -1000 1000 0.0017453292519943296 fdgr 0 0 false false", 10008, 1000},
        {"position nan", [&](TapStepDialog& d) { d.positionStep = nan; },
         "GeDialog::SetFloat 10006 nan -1000 1000 0.1 fmet 0 0 false false", 10006, -1000},
        {"multiplier 0", [](TapStepDialog& d) { d.stepMultiplier = 0; },
         "GeDialog::SetInt32 10009 0 1 10000 1 false -2147483648 2147483647", 10009, 1},
        {"multiplier above", [](TapStepDialog& d) { d.stepMultiplier = 20000; },
         "GeDialog::SetInt32 10009 20000 1 10000 1 false -2147483648 2147483647", 10009, 10000},
    };
    StartHost();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(dialog());
        Fresh();
        Run();
        // Exactly one setter call must match in full, so a value clamped before it reaches the
        // host fails here even though the gadget would look the same.
        EXPECT_EQ(CountLines(CallsOf(host(), {"GeDialog::SetFloat", "GeDialog::SetInt32"}), c.call), 1u);
        EXPECT_EQ(G(c.gadget).value, c.shown);
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
        // Closing the window does not reset the dialog's fields. Without a restart, the value of
        // one case would still be there in the next.
        Restart();  // the defaults again
    }
}

TEST_F(Window, RotationFieldShowsDegrees) {
    StartHost();
    Run();
    const tshost::Gadget& rot = G(10008);
    EXPECT_EQ(rot.value, 0.0017453292519943296);
    // The two bytes are the degree sign in UTF-8. The gadget holds radians and converts only for
    // display: 0.0017453292519943296 * 180 / pi is 0.1.
    EXPECT_EQ(ShownText(rot), "0.1\xc2\xb0");
    EXPECT_EQ(ShownNumber(rot, rot.step), "0.1\xc2\xb0");  // it steps by 0.1 degree
    // In the order of the menu commands 5101 to 5106, so the index gives both the command and the
    // text expected after it.
    const char* shown[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5"};
    for (int i = 0; i < 6; ++i) {
        Click(5101 + i);
        EXPECT_EQ(ShownText(G(10008)), std::string(shown[i]) + "\xc2\xb0");
        EXPECT_EQ(G(10008).value, dialog().rotationStep);  // radians, as the field holds them
    }
    // The other formats show the number as it is.
    EXPECT_EQ(ShownText(G(10006)), "0.1");
}

// The mode and the step survive a close because they live in the dialog's fields. The button
// captions live in the gadgets, and a new window takes them from the layout.
TEST_F(Window, ReopenedAfterScaleShowsTheModeAndTheLayoutsCaptions) {
    StartHost();
    Run();
    Set(10002, 10004);
    Set(10007, 0.5);
    // Choosing the scale mode in the open window renames the buttons.
    EXPECT_EQ(G(10011).text, "Scale X");
    EXPECT_EQ(G(10013).text, "Scale Z");
    EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    Run();
    EXPECT_EQ(G(10002).value, 10004);
    EXPECT_EQ(ShownText(G(10002)), "Scale");
    EXPECT_FALSE(G(10006).enabled);
    EXPECT_TRUE(G(10007).enabled);
    EXPECT_FALSE(G(10008).enabled);
    EXPECT_EQ(G(10007).value, 0.5);
    // Opening the window again fills in the values but does not rename the buttons, so the
    // captions are the layout's although the mode is still scale.
    EXPECT_EQ(G(10011).text, "Tap X");
    EXPECT_EQ(G(10012).text, "Tap Y");
    EXPECT_EQ(G(10013).text, "Tap Z");
}

}  // namespace
}  // namespace tstest
