// The plug-in's window as the host builds and shows it: layout, menu bar, first values, closing,
// reopening, and the settings saved from what the gadgets show.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "dialog_util.h"
#include "host_fixture.h"
#include "views.h"

namespace fs = std::filesystem;

namespace tstest {
namespace {

using tshost::DialogHost;
using tshost::Fault;
using tshost::MenuEntry;

// The menu bar, call by call.
enum Op { Flush, Begin, Item, Separator, End, Finished };
// One row of the menu script that both expected listings are built from. The id counts only for
// Item rows and is 0 elsewhere; the text is empty except for Begin and Item.
struct MenuCall {
    Op op;
    int32_t id;
    const char* text;
};
// Order and nesting both matter. The three increment submenus begin while Options is still open,
// so their items sit two levels deep, and the End after "0.5 degrees" closes only the last of
// them. There must be one End for each Begin, six of each here, or the depth counting in
// ExpectedMenu goes wrong. A change to the real menu bar needs its row here and new totals in the
// tests that count 24 items.
const std::vector<MenuCall> kMenuCalls = {
    {Flush, 0, ""},
    {Begin, 0, "File"},
    {Item, 5050, "Save Settings"},
    {Item, 5055, "Reset settings"},
    {Separator, 0, ""},
    {End, 0, ""},
    {Begin, 0, "Options"},
    {Begin, 0, "Position increment"},
    {Item, 5081, "0.01 units"},
    {Item, 5082, "0.02 units"},
    {Item, 5083, "0.05 units"},
    {Item, 5084, "0.1 units"},
    {Item, 5085, "0.2 units"},
    {Item, 5086, "0.5 units"},
    {End, 0, ""},
    {Begin, 0, "Scale increment"},
    {Item, 5091, "0.01"},
    {Item, 5092, "0.02"},
    {Item, 5093, "0.05"},
    {Item, 5094, "0.1"},
    {Item, 5095, "0.2"},
    {Item, 5096, "0.5"},
    {End, 0, ""},
    {Begin, 0, "Rotation increment"},
    {Item, 5101, "0.01 degrees"},
    {Item, 5102, "0.02 degrees"},
    {Item, 5103, "0.05 degrees"},
    {Item, 5104, "0.1 degrees"},
    {Item, 5105, "0.2 degrees"},
    {Item, 5106, "0.5 degrees"},
    {End, 0, ""},
    {Separator, 0, ""},
    {Item, 5057, "Support Autokeying"},
    {Item, 5060, "Add undos"},
    {End, 0, ""},
    {Begin, 0, "Help"},
    {Item, 5070, "About Tap-Step..."},
    {Item, 5080, "Show Help File (.PDF)..."},
    {End, 0, ""},
    {Finished, 0, ""},
};

// The menu calls in the journal; with no memory for strings every text arrives empty.
std::vector<std::string> ExpectedMenuJournal(bool emptyTexts = false) {
    std::vector<std::string> v;
    // The journal writes a quoted text even for a separator, but none after MenuSubEnd,
    // MenuFlushAll or MenuFinished. With emptyTexts the first item therefore reads
    // GeDialog::MenuAddString 5050 "": the ID is kept and only the text is lost.
    for (const auto& c : kMenuCalls) {
        const std::string text = tshost::Q(emptyTexts ? "" : c.text);
        switch (c.op) {
            case Flush: v.push_back("GeDialog::MenuFlushAll"); break;
            case Begin: v.push_back("GeDialog::MenuSubBegin " + text); break;
            case Item: v.push_back("GeDialog::MenuAddString " + std::to_string(c.id) + " " + text); break;
            case Separator: v.push_back("GeDialog::MenuAddSeparator " + text); break;
            case End: v.push_back("GeDialog::MenuSubEnd"); break;
            case Finished: v.push_back("GeDialog::MenuFinished"); break;
        }
    }
    return v;
}

// `show menu` of the bar, with these items checked.
std::vector<std::string> ExpectedMenu(const std::vector<int32_t>& checked) {
    std::vector<std::string> v;
    // Open submenus at this point, two spaces of indent each. A heading is written before the
    // depth grows, so "Position increment" gets two spaces and its item 5081 gets four. The value
    // is unsigned: an End without a Begin would wrap it round to a huge indent.
    size_t depth = 0;
    for (const auto& c : kMenuCalls) {
        const std::string indent(depth * 2, ' ');
        switch (c.op) {
            case Begin:
                v.push_back(indent + "menu " + tshost::Q(c.text));
                ++depth;
                break;
            case Item: {
                // The list is searched for each item, so its order is of no matter, and an ID that
                // no row carries goes unnoticed instead of failing.
                const bool on = std::find(checked.begin(), checked.end(), c.id) != checked.end();
                v.push_back(indent + "item " + std::to_string(c.id) + " " + tshost::Q(c.text) + (on ? " checked" : ""));
                break;
            }
            case Separator: v.push_back(indent + "separator"); break;
            case End: --depth; break;
            // Flush and Finished build the bar but leave no entry in it.
            default: break;
        }
    }
    return v;
}

// The calls that build the bar. MenuInitString is kept out, as it sets check marks and comes with
// the values; it is listed among the setters below.
const std::vector<std::string> kMenuOps = {"GeDialog::MenuFlushAll",   "GeDialog::MenuSubBegin",
                                           "GeDialog::MenuAddString",  "GeDialog::MenuAddSeparator",
                                           "GeDialog::MenuSubEnd",     "GeDialog::MenuFinished"};
// The tests that expect no value to be written compare the calls in this list with an empty one. A
// setter missing here would slip past them, so add any new one the dialog starts to use.
const std::vector<std::string> kGadgetSetters = {"GeDialog::SetFloat", "GeDialog::SetInt32", "GeDialog::SetBool",
                                                 "GeDialog::SetString", "GeDialog::Enable",
                                                 "GeDialog::MenuInitString"};

// The name hides nothing of the host's, whose own window type is spelled tshost::Window
// throughout. The helpers are public because the close test's lambdas call them through a Window&,
// which protected members would not allow from a derived test class.
class Window : public HostFixture {
public:
    // Clears the records of calls, output and messages together, so that whole lists can be
    // compared with what one action causes. The dialog's fields, the faults and an open window
    // stay as they are.
    void Fresh() {
        host().journal.Clear();
        host().ClearOutput();
        host().dialogs.ClearSent();
    }
    // An ASSERT in this helper, as in Set and Click, ends only the helper. The calling test is
    // marked failed but runs on, so later failures in the same test may just follow from this one.
    void Run() { ASSERT_TRUE(host().RunCommand(kPluginId)); }
    void Set(int32_t id, double v) {
        std::string error;
        ASSERT_TRUE(host().dialogs.Set(id, v, error)) << error;
    }
    void Click(int32_t id) {
        std::string error;
        ASSERT_TRUE(host().dialogs.Click(id, error)) << error;
    }
    const tshost::Gadget& G(int32_t id) { return GadgetOf(host(), id); }
    // The answers of the messages sent so far, of one kind.
    std::vector<bool> Answers(int32_t message) {
        // One element for each time the message was sent. Comparing with {true} thus checks two
        // things: that it was sent exactly once and that it was answered with true.
        std::vector<bool> v;
        for (const auto& s : host().dialogs.SentMessages())
            if (s.message == message) v.push_back(s.answer);
        return v;
    }
};

TEST_F(Window, MenuBarAsTheTableGivesIt) {
    StartHost();
    Fresh();
    Run();
    EXPECT_EQ(CallsOf(host(), kMenuOps), ExpectedMenuJournal());
    // Support Autokeying is on by default.
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5057}));
    // Written out by hand and not counted from the table: 2 in File, 18 in the three increment
    // menus, 2 more in Options and 2 in Help. A row lost from both the table and the dialog would
    // still show up here.
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Item), 24u);
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Separator), 2u);
    const auto menu = DescribeMenu(host().dialogs);
    // Index 0 is the File heading, 1 and 2 are its two items, so 3 is the separator, indented as
    // part of File, and Options follows at the outer level.
    EXPECT_EQ(menu[3], "  separator");  // the File menu ends with it
    EXPECT_EQ(menu[4], "menu \"Options\"");
    EXPECT_EQ(host().Console(), std::vector<std::string>{});
}

TEST_F(Window, RunAndRestoreOpenTheSameWindow) {
    const struct {
        const char* name;
        std::function<bool(tshost::Host&)> open;
        std::string call;
    } ways[] = {
        {"run", [](tshost::Host& h) { return h.RunCommand(kPluginId); }, "GeDialog::Open 20 1026699 -1 -1 0 0 0 0"},
        {"restore", [](tshost::Host& h) { return h.RestoreCommandLayout(kPluginId); },
         "GeDialog::RestoreLayout 1026699 0 layout"},
    };
    StartHost();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        Fresh();
        ASSERT_TRUE(w.open(host()));
        // Both operations are asked for in each pass, so the check also fails if running the
        // command restores a layout or restoring one calls Open.
        EXPECT_EQ(CallsOf(host(), {"GeDialog::Open", "GeDialog::RestoreLayout"}), std::vector<std::string>{w.call});
        EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT), std::vector<bool>{true});
        EXPECT_EQ(Answers(TS_DLG_INIT_VALUES), std::vector<bool>{true});
        const tshost::Window* win = host().dialogs.ActiveWindow();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->pluginId, kPluginId);
        EXPECT_EQ(win->subId, 0);
        EXPECT_EQ(win->title, "Tap-Step");
        EXPECT_EQ(DescribeGadgets(host().dialogs).size(), 9u);
        // The second way needs a closed window to start from: opening is what makes the host ask
        // for a layout, and an open window is not built again.
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    }
}

// A text that cannot be built goes to the host empty, and the call is still made.
TEST_F(Window, TextsThatCannotBeBuiltArePassedEmpty) {
    StartHost();
    // The missing layout is there to make the plug-in print its message, which gives the test a
    // console text that cannot be built. Both faults are set after the start, so the start itself
    // has its strings.
    host().SetFault(Fault::LayoutMissing, true);
    host().SetFault(Fault::NoStringMemory, true);
    Fresh();
    Run();
    EXPECT_EQ(CallsOf(host(), kMenuOps), ExpectedMenuJournal(true));
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Item), 24u);
    EXPECT_EQ(CallsOf(host(), {"GePrint"}), std::vector<std::string>{"GePrint \"\""});
    // One empty line, not an empty list: the print took place and only its text was lost.
    EXPECT_EQ(host().Console(), std::vector<std::string>{""});
}

// The dispatcher builds one layout a window, marked before the build whatever it answers, and
// asks for values only once a layout was requested.
TEST_F(Window, TheDispatcherAnswersRepeatedAndEarlyRequestsItself) {
    StartHost();
    host().SetFault(Fault::LayoutMissing, true);
    GeDialog& d = dialog();
    // A build makes one call of each of the two, so 2 means one build and 0 means none.
    const auto build = [&] {
        return host().journal.Count("GeDialog::LoadDialogResource") + host().journal.Count("GeDialog::MenuFlushAll");
    };
    Fresh();
    // Answered with true although InitValues was not reached, so the answer alone proves nothing;
    // the journal count in the next check does.
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr)) << "values before any layout";
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 0u);
    EXPECT_EQ(CallsOf(host(), kGadgetSetters), std::vector<std::string>{});

    Run();
    EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT), std::vector<bool>{false});
    EXPECT_EQ(build(), 2u);
    Fresh();
    EXPECT_TRUE(d.Message(TS_DLG_CREATE_LAYOUT, 0, nullptr)) << "a second request for the open window";
    EXPECT_EQ(build(), 0u);
    EXPECT_TRUE(host().Console().empty());
    // The layout answered false, yet the values are passed on now, because the request itself was
    // marked and not its success.
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr));
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 1u);

    // Closing takes the mark away again, which is why the same message that reached InitValues a
    // moment ago no longer does.
    EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    Fresh();
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr)) << "values after the window went";
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 0u);
}

// ---- the layout loaded, or not

enum class Spoil { None, LayoutFault, NoDialogsFolder, LayoutUnderRes, FolderUnreadable, Malformed };
struct LayoutCase {
    const char* name;
    Spoil spoil;
};

class WindowLayout : public Window, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WindowLayout, AnswerConsoleMenuAndResource) {
    const Spoil spoil = GetParam().spoil;
    TempDir copy;
    std::string folder = TAPSTEP_PLUGIN_DIR;
    // Only the cases that change files work on a copy, so the built plug-in folder stays whole for
    // the other tests. The two fault cases leave the files alone and make the host fail.
    if (spoil == Spoil::NoDialogsFolder || spoil == Spoil::LayoutUnderRes || spoil == Spoil::Malformed) {
        folder = copy.path() + "/TapStep";
        CopyPluginFolder(folder);
        if (spoil == Spoil::NoDialogsFolder) fs::remove_all(folder + "/dialogs");
        // The file still exists here, only one level down. The resource is opened on the plug-in
        // folder itself, so a layout below res must not be found.
        if (spoil == Spoil::LayoutUnderRes) fs::rename(folder + "/dialogs", folder + "/res/dialogs");
        // Readable but wrong in its second line, where min 5 lies above max 1. The host reports
        // the line first and the plug-in's own message follows, so this case alone expects two
        // console lines.
        if (spoil == Spoil::Malformed)
            WriteFile(folder + "/dialogs/tapstep.dlg", "dialog 10001 \"Tap-Step\"\n  float 10006 min 5 max 1\nend\n");
    }
    StartHost(folder);
    if (spoil == Spoil::LayoutFault) host().SetFault(Fault::LayoutMissing, true);
    // Only the layout's resource: the start's own resource opened fine before.
    if (spoil == Spoil::FolderUnreadable) host().SetFault(Fault::ResourceUnreadable, true);
    // Taken after the start, so resources the plug-in already holds are not counted. The same
    // number at the end shows that opening the window leaked none, whether or not the layout
    // loaded.
    const long resources = host().live.resources;
    Fresh();
    Run();

    const bool loaded = spoil == Spoil::None;
    std::vector<std::string> console;
    if (spoil == Spoil::Malformed)
        console.push_back("host: " + folder + "/dialogs/tapstep.dlg: line 2: float 10006: min 5 is above max 1");
    if (!loaded) console.push_back(kCouldNotLoad);
    EXPECT_EQ(host().Console(), console);
    EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT), std::vector<bool>{loaded});

    // Opened on the plug-in folder, and freed before CreateLayout returns.
    const std::string q = tshost::Q(folder);
    std::vector<std::string> calls = {"GeResource::Init " + q};
    // With nothing opened, the load is still tried with a null resource, and there is no Free to
    // expect. In the other cases Free comes last, after the message if there is one. The menu is
    // finished before the message in both branches, so a failed layout does not cut the bar short.
    if (spoil == Spoil::FolderUnreadable) {
        calls.push_back("GeDialog::LoadDialogResource 10001 null 0");
        calls.push_back("GeDialog::MenuFinished");
        calls.push_back("GePrint " + tshost::Q(kCouldNotLoad));
    } else {
        calls.push_back("GeDialog::LoadDialogResource 10001 " + q + " 0");
        calls.push_back("GeDialog::MenuFinished");
        if (!loaded) calls.push_back("GePrint " + tshost::Q(kCouldNotLoad));
        calls.push_back("GeResource::Free " + q);
    }
    EXPECT_EQ(CallsOf(host(), {"GeResource::Init", "GeDialog::LoadDialogResource", "GeDialog::MenuFinished", "GePrint",
                               "GeResource::Free"}),
              calls);
    EXPECT_EQ(host().live.resources, resources);

    // The window stays open with the whole menu bar, and gadgets only from a layout.
    ASSERT_NE(host().dialogs.ActiveWindow(), nullptr);
    // The mark on 5057 arrives only with InitValues, so it also shows that the values were asked
    // for after a layout that answered false.
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5057}));
    EXPECT_EQ(DescribeGadgets(host().dialogs).size(), loaded ? 9u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowLayout,
                         ::testing::Values(LayoutCase{"Loaded", Spoil::None},
                                           LayoutCase{"LayoutFault", Spoil::LayoutFault},
                                           LayoutCase{"NoDialogsFolder", Spoil::NoDialogsFolder},
                                           LayoutCase{"OnlyUnderRes", Spoil::LayoutUnderRes},
                                           LayoutCase{"FolderUnreadable", Spoil::FolderUnreadable},
                                           LayoutCase{"Malformed", Spoil::Malformed}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is true when the layout is missing; a failed build must be repeated on reopening
// just as a good one is.
class WindowReopen : public Window, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowReopen, BuildsLayoutAndMenuAnew) {
    const bool missing = GetParam();
    StartHost();
    if (missing) host().SetFault(Fault::LayoutMissing, true);
    Fresh();
    Run();
    EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    EXPECT_EQ(host().dialogs.ActiveWindow(), nullptr);
    Run();
    // Running the command while the window is open builds nothing again.
    Run();
    // Three runs, two builds: the records are not cleared in between, so the counts cover the
    // first opening, the one after closing, and the run that found the window open.
    EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT).size(), 2u);
    EXPECT_EQ(host().journal.Count("GeDialog::LoadDialogResource"), 2u);
    EXPECT_EQ(host().journal.Count("GeDialog::MenuFlushAll"), 2u);
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5057}));
    EXPECT_EQ(CountLines(host().Console(), kCouldNotLoad), missing ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowReopen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LayoutMissing" : "LayoutPresent"; });

// ---- first values

TEST_F(Window, CheckMarksComeWithTheValuesNotTheLayout) {
    const struct {
        bool addUndos, autokey;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    StartHost();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.addUndos) + " " + std::to_string(c.autokey));
        dialog().addUndos = c.addUndos;
        dialog().supportAutokey = c.autokey;
        std::vector<std::string> beforeValues;
        // Photographs the menu at the moment InitValues is journaled, after the layout and before
        // any mark is set. If that call never came, beforeValues would stay empty and fail against
        // the full unmarked bar. The hook refers to locals of this pass, so it has to be removed
        // before they go out of scope.
        host().journal.onCall = [&](const tshost::JournalEntry& e) {
            if (e.op == "GeDialog::InitValues") beforeValues = DescribeMenu(host().dialogs);
        };
        Fresh();
        Run();
        host().journal.onCall = nullptr;
        EXPECT_EQ(beforeValues, ExpectedMenu({}));
        std::vector<int32_t> checked;
        if (c.autokey) checked.push_back(5057);
        if (c.addUndos) checked.push_back(5060);
        EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu(checked));
        EXPECT_EQ(G(10010).on, c.addUndos);
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    }
}

TEST_F(Window, RefusedInitValuesSetsNoGadget) {
    StartHost();
    host().SetFault(Fault::InitValuesRefused, true);
    // Both fields are moved off what the layout shows, 0.1 and unchecked, so that a value written
    // despite the refusal would be seen.
    dialog().positionStep = 0.5;
    dialog().addUndos = true;
    Fresh();
    Run();
    EXPECT_EQ(Answers(TS_DLG_INIT_VALUES), std::vector<bool>{false});
    EXPECT_EQ(CallsOf(host(), kGadgetSetters), std::vector<std::string>{});
    // The gadgets show the layout's values, the menu no marks.
    EXPECT_EQ(G(10006).value, 0.1);
    EXPECT_FALSE(G(10010).on);
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({}));
}

struct ModeCase {
    int32_t mode;
    int32_t enabled;  // 0: none
    const char* label;
};

class WindowRefresh : public Window, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WindowRefresh, TwelveCallsThenTheFieldsOfTheMode) {
    const ModeCase& c = GetParam();
    StartHost();
    TapStepDialog& d = dialog();
    // Values unlike the defaults, so that each call in the expected list can only have come from
    // its field. Autokey is turned off for the same reason, being on by default.
    d.positionStep = 0.25;
    d.scaleStep = 2;
    d.rotationStep = 0.5;
    d.stepMultiplier = 7;
    d.addUndos = true;
    d.supportAutokey = false;
    d.stepMode = c.mode;
    Fresh();
    Run();
    // The exact order is checked. The three step fields are first all disabled and then at most
    // one is enabled, so nothing stays enabled from an earlier mode. That makes 12 calls for the
    // three modes that own a field and 11 for 10009, which owns none.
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
    if (c.enabled) want.push_back("GeDialog::Enable " + std::to_string(c.enabled) + " true");
    EXPECT_EQ(CallsAfter(host(), "GeDialog::InitValues"), want);

    // With enabled at 0 no field ID matches, so the same line then demands that all three are
    // disabled.
    for (int32_t field : {10006, 10007, 10008}) EXPECT_EQ(G(field).enabled, field == c.enabled) << field;
    // A mode the list does not offer is kept as a value and merely has no text to show: 10009
    // stays 10009 under an empty label.
    EXPECT_EQ(G(10002).value, c.mode);
    EXPECT_EQ(ShownText(G(10002)), c.label);
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5060}));
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowRefresh,
                         ::testing::Values(ModeCase{10003, 10006, "Move"}, ModeCase{10004, 10007, "Scale"},
                                           ModeCase{10005, 10008, "Rotate"}, ModeCase{10009, 0, ""}),
                         [](const auto& info) { return std::to_string(info.param.mode); });

// The dialog hands its value over unchanged and the field does the limiting, so each case checks
// both numbers: 5000 in the call, 1000 in the gadget. NaN ends at the lower limit, -1000. For
// rotation the limit applies to the value the field holds, in radians, not to the degrees it
// shows.
TEST_F(Window, ValuesOutsideTheLimitsArePassedAndTheFieldClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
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
        EXPECT_EQ(CountLines(CallsOf(host(), {"GeDialog::SetFloat", "GeDialog::SetInt32"}), c.call), 1u);
        EXPECT_EQ(G(c.gadget).value, c.shown);
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
        Restart();  // the defaults again
    }
}

TEST_F(Window, RotationFieldShowsDegrees) {
    StartHost();
    Run();
    const tshost::Gadget& rot = G(10008);
    // 0.1 degrees in radians, 0.1 * pi / 180. The field holds radians and only its display
    // converts; \xc2\xb0 is the degree sign in UTF-8.
    EXPECT_EQ(rot.value, 0.0017453292519943296);
    EXPECT_EQ(ShownText(rot), "0.1\xc2\xb0");
    EXPECT_EQ(ShownNumber(rot, rot.step), "0.1\xc2\xb0");  // it steps by 0.1 degree
    // In the order of the menu IDs, so that index 4 goes with item 5105 and "0.2". The gadget is
    // fetched again after each click and compared with the dialog's field exactly, without a
    // tolerance.
    const char* shown[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5"};
    for (int i = 0; i < 6; ++i) {
        Click(5101 + i);
        EXPECT_EQ(ShownText(G(10008)), std::string(shown[i]) + "\xc2\xb0");
        EXPECT_EQ(G(10008).value, dialog().rotationStep);  // radians, as the field holds them
    }
    // The other formats show the number as it is.
    EXPECT_EQ(ShownText(G(10006)), "0.1");
}

TEST_F(Window, ReopenedAfterScaleShowsTheModeAndTheLayoutsCaptions) {
    StartHost();
    Run();
    Set(10002, 10004);
    Set(10007, 0.5);
    EXPECT_EQ(G(10011).text, "Scale X");
    EXPECT_EQ(G(10013).text, "Scale Z");
    // The dialog object outlives its window, so the mode and the 0.5 come back from its fields.
    // The captions belong to the window: the new one takes them from the layout, and filling in
    // the values writes no text over them.
    EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    Run();
    EXPECT_EQ(G(10002).value, 10004);
    EXPECT_EQ(ShownText(G(10002)), "Scale");
    EXPECT_FALSE(G(10006).enabled);
    EXPECT_TRUE(G(10007).enabled);
    EXPECT_FALSE(G(10008).enabled);
    EXPECT_EQ(G(10007).value, 0.5);
    EXPECT_EQ(G(10011).text, "Tap X");
    EXPECT_EQ(G(10012).text, "Tap Y");
    EXPECT_EQ(G(10013).text, "Tap Z");
}

TEST_F(Window, AskCloseNeverRefusesAndClosingSavesNothing) {
    const struct {
        const char* name;
        // Called after the faults are lifted, with the window in whatever condition they left it.
        // The dialog is not restarted between states, so edits made in one are still in its fields
        // in the next.
        std::function<void(Window&)> state;  // runs with the window open
        std::vector<Fault> faults;           // while the window opens
    } states[] = {
        {"fresh", [](Window&) {}, {}},
        {"unsaved edits",
         [](Window& w) {
             w.Set(10006, 0.5);
             w.Set(10010, 1);
             w.Set(10009, 3);
             w.Click(5057);
         },
         {}},
        {"rotate mode", [](Window& w) { w.Set(10002, 10005); }, {}},
        {"no layout", [](Window&) {}, {Fault::LayoutMissing}},
        {"values refused", [](Window&) {}, {Fault::InitValuesRefused}},
    };
    StartHost();
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        for (Fault f : s.faults) host().SetFault(f, true);
        Run();
        // The faults must shape only the opening. Left on, they would carry over into the closing
        // and the states that follow.
        for (Fault f : s.faults) host().SetFault(f, false);
        s.state(*this);
        Fresh();
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
        const auto& sent = host().dialogs.SentMessages();
        // Exactly two messages, in this order. An answer of false to the first means that the
        // dialog does not object, and the window is then destroyed.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].message, TS_DLG_ASK_CLOSE);
        EXPECT_FALSE(sent[0].answer);
        EXPECT_EQ(sent[1].message, TS_DLG_DESTROY_WINDOW);
        // The window is gone with its gadgets and menu bar; the GeDialog stays.
        EXPECT_EQ(host().dialogs.ActiveWindow(), nullptr);
        EXPECT_EQ(DescribeMenu(host().dialogs), std::vector<std::string>{"dialog closed"});
        EXPECT_EQ(host().live.dialogs, 1);
        // Closing makes no host call at all, and no settings container appears, not even after the
        // edits. Only the Save Settings item stores them.
        EXPECT_EQ(host().journal.Entries().size(), 0u);
        EXPECT_EQ(host().WorldData(kPluginId), nullptr);
    }
}

// Quitting differs from closing: the dialog is freed with its window, without being asked and
// without a destroy message, so code that must run at the end cannot rely on either.
TEST_F(Window, QuitWithTheWindowOpenSendsNoMessage) {
    StartHost();
    Run();
    host().dialogs.ClearSent();
    host().Quit();
    EXPECT_EQ(host().dialogs.SentMessages().size(), 0u);
    EXPECT_EQ(host().live.dialogs, 0);
    EXPECT_EQ(host().dialogs.ActiveWindow(), nullptr);
}

// ---- saving what the gadgets show

class WindowSave : public Window, public ::testing::WithParamInterface<bool> {};

// The gadgets and the fields are given different values before saving, so each stored number tells
// its source. Position is 0.25 in the gadget and 0.7 in the field: the first is stored normally,
// the second when the gadget cannot be read.
TEST_P(WindowSave, StoresTheGadgetsOrTheFieldsWhenReadsFail) {
    const bool readsFail = GetParam();
    StartHost();
    TapStepDialog& d = dialog();
    d.positionStep = 0.25;
    // 0.2 degrees in radians.
    d.rotationStep = 0.003490658503988659;
    d.stepMultiplier = 20000;  // the field shows 10000
    d.addUndos = true;
    d.supportAutokey = false;
    Run();
    // The fields move on without the gadgets being told.
    d.positionStep = 0.7;
    d.scaleStep = 0.30000000000000004;
    d.rotationStep = 0.9;
    d.stepMultiplier = 5;
    d.addUndos = false;
    // Set only after the window is open, so the gadgets were filled normally and just the reading
    // back fails.
    if (readsFail) host().SetFault(Fault::GadgetReadFails, true);
    Click(5050);
    EXPECT_EQ(host().MessageBoxes().size(), 0u);
    // Saving leaves the fields alone.
    EXPECT_EQ(d.positionStep, 0.7);
    EXPECT_EQ(d.stepMultiplier, 5);

    const tshost::Container* stored = host().WorldData(kPluginId);
    ASSERT_NE(stored, nullptr);
    std::vector<int32_t> keys;
    for (const auto& e : stored->Entries()) keys.push_back(e.key);
    // The order in which the entries were stored, not sorted by key, so reordering the writes
    // breaks this check.
    EXPECT_EQ(keys, (std::vector<int32_t>{5130, 5100, 5105, 5110, 5120, 5140}));
    const double position = readsFail ? 0.7 : 0.25;
    // The scale was not set before the window opened, so its gadget holds the default 0.1. The
    // other number is 0.1 + 0.2 in doubles; it must survive saving and loading to the last bit.
    const double scale = readsFail ? 0.30000000000000004 : 0.1;
    const double rotation = readsFail ? 0.9 : 0.003490658503988659;
    const int32_t multiplier = readsFail ? 5 : 10000;
    const bool undos = !readsFail;
    // The fallback is the opposite of what is expected, so a missing entry fails instead of
    // passing by chance. The same goes for 5140 below and for the zeros given to the numbers.
    EXPECT_EQ(stored->GetBool(5130, !undos), undos);
    EXPECT_EQ(stored->GetFloat(5100, 0), position);
    EXPECT_EQ(stored->GetFloat(5105, 0), scale);
    EXPECT_EQ(stored->GetFloat(5110, 0), rotation);
    EXPECT_EQ(stored->GetInt32(5120, 0), multiplier);
    EXPECT_FALSE(stored->GetBool(5140, true));

    // A new start has to read the stored values back into the fields. After failed reads the
    // multiplier is 5, otherwise the clamped 10000 and not the 20000 first given.
    Restart();
    EXPECT_EQ(dialog().positionStep, position);
    EXPECT_EQ(dialog().scaleStep, scale);
    EXPECT_EQ(dialog().rotationStep, rotation);
    EXPECT_EQ(dialog().stepMultiplier, multiplier);
    EXPECT_EQ(dialog().addUndos, undos);
    EXPECT_FALSE(dialog().supportAutokey);
}

INSTANTIATE_TEST_SUITE_P(Reads, WindowSave, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "GadgetReadsFail" : "GadgetsRead"; });

}  // namespace
}  // namespace tstest
