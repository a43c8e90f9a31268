// The plug-in's window as the host builds it: layout, menu bar, the first values, reopening.
#include <filesystem>

#include "window_fixture.h"
#include "views.h"

namespace fs = std::filesystem;

namespace tstest {
namespace {

using tshost::DialogHost;
using tshost::Fault;
using tshost::MenuEntry;

// The calls that build the menu bar and the tree they leave are compared separately, so a
// right-looking menu reached through other calls still fails here.
TEST_F(Window, MenuBarAsTheTableGivesIt) {
    StartHost();
    Fresh();
    Run();
    EXPECT_EQ(CallsOf(host(), kMenuOps), ExpectedMenuJournal());
    // Support Autokeying is on by default.
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5057}));
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Item), 24u);
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Separator), 2u);
    // The description is a flat list in display order. A separator at index 3 right before the
    // "Options" heading at index 4 therefore closes the menu in front of it.
    const auto menu = DescribeMenu(host().dialogs);
    EXPECT_EQ(menu[3], "  separator");  // the File menu ends with it
    EXPECT_EQ(menu[4], "menu \"Options\"");
    EXPECT_EQ(host().Console(), std::vector<std::string>{});
}

// A text that cannot be built goes to the host empty, and the call is still made.
TEST_F(Window, TextsThatCannotBeBuiltArePassedEmpty) {
    StartHost();
    // The missing layout makes the plug-in print its message. With string memory failing as well,
    // that print goes out with an empty text, so this one test covers both the menu's texts and
    // the console's.
    host().SetFault(Fault::LayoutMissing, true);
    host().SetFault(Fault::NoStringMemory, true);
    Fresh();
    Run();
    EXPECT_EQ(CallsOf(host(), kMenuOps), ExpectedMenuJournal(true));
    EXPECT_EQ(CountMenu(host(), MenuEntry::Kind::Item), 24u);
    EXPECT_EQ(CallsOf(host(), {"GePrint"}), std::vector<std::string>{"GePrint \"\""});
    // One empty line differs from no line: an empty vector here would mean that the print had been
    // left out.
    EXPECT_EQ(host().Console(), std::vector<std::string>{""});
}

// ---- the layout loaded, or not

enum class Spoil { None, LayoutFault, NoDialogsFolder, LayoutUnderRes, FolderUnreadable, Malformed };
// The name becomes the suffix of the generated test's name, so it may hold only letters, digits
// and underscores and must differ between cases.
struct LayoutCase {
    const char* name;
    Spoil spoil;
};

class WindowLayout : public Window, public ::testing::WithParamInterface<LayoutCase> {};

// One sequence covers a good layout and five ways of losing it. The three cases that alter files
// work on a private copy, while the others use the plug-in folder in place and differ by host
// faults alone.
TEST_P(WindowLayout, AnswerConsoleMenuAndResource) {
    const Spoil spoil = GetParam().spoil;
    TempDir copy;
    std::string folder = TAPSTEP_PLUGIN_DIR;
    if (spoil == Spoil::NoDialogsFolder || spoil == Spoil::LayoutUnderRes || spoil == Spoil::Malformed) {
        folder = copy.path() + "/TapStep";
        CopyPluginFolder(folder);
        if (spoil == Spoil::NoDialogsFolder) fs::remove_all(folder + "/dialogs");
        // The file still exists after this, but under res. The case fails to load like a missing
        // folder, which shows that the layout is not looked for there.
        if (spoil == Spoil::LayoutUnderRes) fs::rename(folder + "/dialogs", folder + "/res/dialogs");
        if (spoil == Spoil::Malformed)
            WriteFile(folder + "/dialogs/tapstep.dlg", "dialog 10001 \"Tap-Step\"\n  float 10006 min 5 max 1\nend\n");
    }
    // The folder has to be in its final state by now, because the host loads the plug-in from it.
    // The faults below come after the start so that they hit the window and not the loading.
    StartHost(folder);
    if (spoil == Spoil::LayoutFault) host().SetFault(Fault::LayoutMissing, true);
    // Only the layout's resource: the start's own resource opened fine before.
    if (spoil == Spoil::FolderUnreadable) host().SetFault(Fault::ResourceUnreadable, true);
    // Taken before the window opens, as the baseline for the balance check at the end.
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
    // When the folder cannot be opened, the load call is still made, with null for the resource,
    // and there is nothing to free. In the other cases the opened resource is passed on and freed
    // as the last of these calls.
    if (spoil == Spoil::FolderUnreadable) {
        calls.push_back("GeDialog::LoadDialogResource 10001 null 0");
        calls.push_back("GeDialog::MenuFinished");
        calls.push_back("GePrint " + tshost::Q(kCouldNotLoad));
    } else {
        calls.push_back("GeDialog::LoadDialogResource 10001 " + q + " 0");
        calls.push_back("GeDialog::MenuFinished");
        // The message comes after MenuFinished: a failed layout does not cut the menu short, and
        // the failure is reported once the menu is complete.
        if (!loaded) calls.push_back("GePrint " + tshost::Q(kCouldNotLoad));
        calls.push_back("GeResource::Free " + q);
    }
    EXPECT_EQ(CallsOf(host(),
                      {"GeResource::Init", "GeDialog::LoadDialogResource", "GeDialog::MenuFinished", "GePrint",
                       "GeResource::Free"}),
              calls);
    EXPECT_EQ(host().live.resources, resources);

    // The window stays open with the whole menu bar, and gadgets only from a layout.
    ASSERT_NE(host().dialogs.ActiveWindow(), nullptr);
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

// The parameter says whether the layout is missing. A window that failed to load must be rebuilt
// on reopening just like a good one.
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
    // Three runs of the command give two builds: the first run, and the one after the close. The
    // third finds the window open.
    EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT).size(), 2u);
    EXPECT_EQ(host().journal.Count("GeDialog::LoadDialogResource"), 2u);
    EXPECT_EQ(host().journal.Count("GeDialog::MenuFlushAll"), 2u);
    EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu({5057}));
    // The message belongs to a build and not to a run, so a missing layout is reported twice for
    // the three runs.
    EXPECT_EQ(CountLines(host().Console(), kCouldNotLoad), missing ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowReopen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LayoutMissing" : "LayoutPresent"; });

// ---- first values

TEST_F(Window, CheckMarksComeWithTheValuesNotTheLayout) {
    // The first case turns both options away from their defaults, so marks that were fixed in the
    // menu code would show up at once.
    const struct { bool addUndos, autokey; } cases[] = {{true, false}, {false, true}, {true, true}};
    StartHost();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.addUndos) + " " + std::to_string(c.autokey));
        dialog().addUndos = c.addUndos;
        dialog().supportAutokey = c.autokey;
        std::vector<std::string> beforeValues;
        // Takes a snapshot of the menu at the moment InitValues is journaled, when the bar is
        // built but no value has been put into it.
        host().journal.SetOnCall([&](const tshost::JournalEntry& e) {
            if (e.op == "GeDialog::InitValues") beforeValues = DescribeMenu(host().dialogs);
        });
        Fresh();
        Run();
        // The hook refers to beforeValues, which ends with this pass of the loop, so it has to be
        // removed before then.
        host().journal.SetOnCall(nullptr);
        EXPECT_EQ(beforeValues, ExpectedMenu({}));
        std::vector<int32_t> checked;
        if (c.autokey) checked.push_back(5057);
        if (c.addUndos) checked.push_back(5060);
        EXPECT_EQ(DescribeMenu(host().dialogs), ExpectedMenu(checked));
        // The undo option shows in two places, the check box 10010 and the menu entry 5060, and
        // both must follow the same field.
        EXPECT_EQ(G(10010).on, c.addUndos);
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    }
}

// The fields are set to values unlike the layout's, so a gadget filled despite the refusal would
// be seen: 10006 would show 0.5 instead of 0.1.
TEST_F(Window, RefusedInitValuesSetsNoGadget) {
    StartHost();
    host().SetFault(Fault::InitValuesRefused, true);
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

}  // namespace
}  // namespace tstest
