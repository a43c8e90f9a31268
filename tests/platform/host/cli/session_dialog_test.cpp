// tapstep-host's dialog commands against the built plug-in: click, set, close, and the shapes of
// show dialog, show menu and show window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "host_fixture.h"
#include "session.h"

namespace tstest {
namespace {

// Feeds whole command scripts to one host session with the built plug-in loaded and compares the
// printed lines word for word. The constructor starts the session, Run hands it a script, and
// TearDown quits it and expects 0. State such as the open dialog and its values belongs to the
// session and lasts from one script to the next, while the two output streams are emptied before
// each Run.
class DialogSession : public ::testing::Test {
protected:
    // A constructor cannot hold an ASSERT, so the answer of Start() goes to started_ and the tests
    // check it first, with err_ as the message.
    DialogSession() : session_(Options(), out_, err_) { started_ = session_.Start(); }
    tshost::SessionOptions Options() {
        tshost::SessionOptions o;
        o.pluginsDir = std::filesystem::path(TAPSTEP_PLUGIN_DIR).parent_path().generic_string();
        o.prefsDir = prefs_.path();
        return o;
    }
    // The plug-ins kept to the table's contract, across every restart.
    void TearDown() override { EXPECT_EQ(session_.Quit(), 0) << err_.str(); }
    // Empties both streams first, so start-up lines and earlier scripts do not reach the
    // expectations. Answers 0 when no line of the script failed and 1 when one or more did.
    int Run(const std::string& text) {
        out_.str("");
        err_.str("");
        std::istringstream in(text);
        return session_.Run(in);
    }

    // Declared ahead of session_ because members are built in this order: Options() reads the path
    // of prefs_, and the session is handed both streams.
    TempDir prefs_;
    std::ostringstream out_, err_;
    tshost::Session session_;
    bool started_ = false;
};

TEST_F(DialogSession, ShowDialogWindowAndClosed) {
    ASSERT_TRUE(started_) << err_.str();
    EXPECT_EQ(Run("run\nshow dialog\nshow window\nclose\nshow dialog\nshow menu\n"), 0) << err_.str();
    // `show dialog` prints stored values, `show window` what the artist sees: 10008 holds 0.1 * pi
    // / 180 = 0.0017453292519943296 radians and shows as 0.1 with a degree sign. Of the three
    // float increments the one for the chosen mode is enabled, here 10006 for Move. The two
    // closing lines answer the show commands after `close`, which itself prints nothing.
    EXPECT_EQ(Lines(out_.str()),
              (std::vector<std::string>{
                  "gadget 10002 value 10003 min -2147483648 max 2147483647 step 1 enabled",
                  "gadget 10006 value 0.1 min -1000 max 1000 step 0.1 format fmet enabled",
                  "gadget 10007 value 0.1 min -1000 max 1000 step 0.1 format frea disabled",
                  "gadget 10008 value 0.0017453292519943296 min -1000 max 1000 step 0.0017453292519943296 format fdgr "
                  "disabled",
                  "gadget 10009 value 10 min 1 max 10000 step 1 enabled",
                  "gadget 10010 value off enabled",
                  "gadget 10011 caption \"Tap X\" enabled",
                  "gadget 10012 caption \"Tap Y\" enabled",
                  "gadget 10013 caption \"Tap Z\" enabled",
                  "window \"Tap-Step\" plug-in 1026699",
                  "  group \"Mode\"",
                  "    text \"Step\"",
                  "    chooser 10002 \"Move\"",
                  "  group \"Increments\"",
                  "    text \"Position\"",
                  "    float 10006 \"0.1\"",
                  "    text \"Scale\"",
                  "    float 10007 \"0.1\" disabled",
                  "    text \"Rotation\"",
                  "    float 10008 \"0.1\xc2\xb0\" disabled",
                  "    text \"Multiplier\"",
                  "    int 10009 \"10\"",
                  "  check 10010 \"Add undos\" off",
                  "  group",
                  "    button 10011 \"Tap X\"",
                  "    button 10012 \"Tap Y\"",
                  "    button 10013 \"Tap Z\"",
                  "dialog closed",
                  "dialog closed",
              }));
}

TEST_F(DialogSession, SetAndClickReachTheDialog) {
    ASSERT_TRUE(started_) << err_.str();
    // The chooser has to go first: 10008 is disabled in the starting mode, and a set on a disabled
    // field is refused. 20000 is above the maximum of 10009 and is held as 10000.
    EXPECT_EQ(Run("run\n"
                  "set 10002 10005   # rotate\n"
                  "set 10008 0.0034906585039886593\n"
                  "set 10009 20000\n"
                  "set 10010 on\n"
                  "click 5057\n"
                  "show dialog\n"
                  "show menu\n"),
              0)
        << err_.str();
    const auto out = Lines(out_.str());
    // Nine gadget lines, then 32 menu lines, so menu line n is out[9 + n]. An ASSERT, because the
    // indexing below would run past the end of a shorter list.
    ASSERT_EQ(out.size(), 9u + 32u);
    EXPECT_EQ(out[0], "gadget 10002 value 10005 min -2147483648 max 2147483647 step 1 enabled");
    EXPECT_EQ(out[1], "gadget 10006 value 0.1 min -1000 max 1000 step 0.1 format fmet disabled");
    EXPECT_EQ(
        out[3],
        "gadget 10008 value 0.003490658503988659 min -1000 max 1000 step 0.0017453292519943296 format fdgr enabled");
    EXPECT_EQ(out[4], "gadget 10009 value 10000 min 1 max 10000 step 1 enabled");
    EXPECT_EQ(out[5], "gadget 10010 value on enabled");
    // The captions follow the mode: the button that read "Tap X" now rotates.
    EXPECT_EQ(out[6], "gadget 10011 caption \"Rotate H\" enabled");
    const std::vector<std::string> menuHead = {
        "menu \"File\"",    "  item 5050 \"Save Settings\"", "  item 5055 \"Reset settings\"", "  separator",
        "menu \"Options\"", "  menu \"Position increment\"", "    item 5081 \"0.01 units\""};
    EXPECT_EQ(std::vector<std::string>(out.begin() + 9, out.begin() + 9 + 7), menuHead);
    EXPECT_EQ(out[9 + 27], "  item 5057 \"Support Autokeying\"");  // switched off by the click
    // Setting check box 10010 also moved the mark of the menu item for the same option.
    EXPECT_EQ(out[9 + 28], "  item 5060 \"Add undos\" checked");
    EXPECT_EQ(out.back(), "  item 5080 \"Show Help File (.PDF)...\"");
}

TEST_F(DialogSession, BadLinesAreErrorsAndTheSessionGoesOn) {
    ASSERT_TRUE(started_) << err_.str();
    EXPECT_EQ(Run("click 5050\n"
                  "run\n"
                  "click\n"
                  "click x\n"
                  "set 10006\n"
                  "set 10010 yes\n"
                  "set 10006 abc\n"
                  "set 10011 1\n"
                  "set 10007 1\n"
                  "set 10002 10009\n"
                  "set 10009 2.5\n"
                  "set 4242 1\n"
                  "close now\n"
                  "close\n"
                  "close\n"
                  "show dialog\n"),
              1);
    EXPECT_EQ(Lines(err_.str()),
              (std::vector<std::string>{
                  "error: line 1: no dialog window is open",
                  "error: line 3: click takes one ID",
                  "error: line 4: \"x\" is not a gadget or menu ID (an Int32)",
                  "error: line 5: set takes a gadget ID and a value",
                  "error: line 6: check box 10010 is set on or off, not \"yes\"",
                  "error: line 7: \"abc\" is not a number",
                  "error: line 8: button 10011 takes no value: click it",
                  "error: line 9: float 10007 is disabled",
                  "error: line 10: 10009 is not an entry of chooser 10002 (entries: 10003 10004 10005)",
                  "error: line 11: int 10009 takes a whole Int32, not 2.5",
                  "error: line 12: the dialog has no gadget 4242",
                  "error: line 13: close takes no arguments",
                  "error: line 15: no dialog window is open",
              }));
    EXPECT_EQ(Lines(out_.str()), std::vector<std::string>{"dialog closed"});
}

// The ranges of `mesh ... select` make a set of points: one given twice, or inside another
// range, still takes the step once.
TEST_F(DialogSession, RepeatedPointRangesStepEachPointOnce) {
    ASSERT_TRUE(started_) << err_.str();
    // The ranges name point 0 three times and points 1 and 3 twice, which makes the set 0, 1, 3.
    // Stepped once per mention, point 0 would end at 0.3 instead of 0.1. Point 2 is left out and
    // must stay where it is, and so must the object's own position, since the mode is points.
    EXPECT_EQ(Run("mesh P 0,0,0 1,0,0 2,0,0 3,0,0 select 0,0,0-1,1 3 3-3\n"
                  "select P\n"
                  "docmode points\n"
                  "run\n"
                  "click 10011\n"
                  "show objects\n"),
              0)
        << err_.str();
    EXPECT_EQ(Lines(out_.str()),
              (std::vector<std::string>{
                  "P pos 0 0 0 scale 1 1 1 rot 0 0 0",
                  "P point 0 0.1 0 0 *",
                  "P point 1 1.1 0 0 *",
                  "P point 2 2 0 0",
                  "P point 3 3.1 0 0 *",
              }));
}

}  // namespace
}  // namespace tstest
