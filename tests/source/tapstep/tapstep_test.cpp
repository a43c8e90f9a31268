// Registering the one command: strings, icon, memory, refusal; the command's answers, and the
// window its run and its restore open.
#include <filesystem>
#include <functional>

#include "host_fixture.h"
#include "window_fixture.h"
#include "views.h"

namespace fs = std::filesystem;

namespace tstest {
namespace {

using tshost::DialogHost;

// Starts the host with the plug-in and checks what registration leaves behind: the command entry,
// the console lines, the journal of host calls and the counts of live objects. Faults that should
// strike during loading go into startFaults before StartHost; later ones are set on the running
// host. Tests that damage files work on the folder from Folder(), which is copied on first use and
// then kept in copy_. The last test uses the Window fixture to open the dialog both ways and
// compare the results.
class Registration : public HostFixture {
protected:
    // A copy of the installed folder that a test may break.
    std::string Folder() {
        // Later calls return the same copy, so a file removed through one call is still missing
        // when the next passes the folder to StartHost. Resetting copy_ deletes the folder and
        // makes the next call copy afresh.
        if (!copy_) {
            copy_ = std::make_unique<TempDir>();
            CopyPluginFolder(copy_->path());
        }
        return copy_->path();
    }
    std::unique_ptr<TempDir> copy_;
};

TEST_F(Registration, RegistersNameHelpAndIcon) {
    StartHost();
    const tshost::Command* c = host().FindCommand(1026699);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Tap-Step");
    EXPECT_FALSE(c->help.empty());
    EXPECT_EQ(c->info, 0);
    ASSERT_TRUE(c->hasIcon);
    EXPECT_EQ(c->icon.width, 32);
}

TEST_F(Registration, CallsInOrderAndReleasesEverything) {
    StartHost();
    std::vector<std::string> calls;
    // AllocClear is noted without its arguments, so the order can be checked without fixing them.
    for (const auto& e : host().journal.Entries())
        if (e.op == "GeLoadString" || e.op == "AllocClear" || e.op == "GetWorldPluginData" ||
            e.op.rfind("BaseBitmap::", 0) == 0 || e.op == "RegisterCommandPlugin" || e.op == "String::~String")
            calls.push_back(e.op == "AllocClear" ? e.op : e.Line());
    const std::string icon = std::string(TAPSTEP_PLUGIN_DIR) + "/res/tapstep.tif";
    // The bitmap is freed only after the registration call that takes it. The strings go in
    // reverse order of their making: icon name, help, then name. The help text is read back from
    // the host, so rewording it does not break the test.
    const std::vector<std::string> expected = {
        "GeLoadString 10000",
        "GeLoadString 10001",
        "AllocClear",
        "GetWorldPluginData 1026699",
        "BaseBitmap::Alloc",
        "BaseBitmap::Init \"" + icon + "\"",
        "RegisterCommandPlugin 1026699 \"Tap-Step\" 0 icon \"" + host().FindCommand(1026699)->help + "\"",
        "BaseBitmap::Free",
        "String::~String \"tapstep.tif\"",
        "String::~String \"" + host().FindCommand(1026699)->help + "\"",
        "String::~String \"Tap-Step\"",
    };
    // Strings built and released inside AutoBitmap are not part of this order.
    std::vector<std::string> filtered;
    // Calls other than string destructors all stay; of the destructors only entries 8 to 10 of the
    // expected list do. A line added ahead of those entries shifts these indices.
    for (auto& c : calls)
        if (c.rfind("String::~String", 0) != 0 || c == expected[8] || c == expected[9] || c == expected[10])
            filtered.push_back(c);
    EXPECT_EQ(filtered, expected);
}

TEST_F(Registration, GoesAheadWithoutStrings) {
    // The strings are missing but the resource itself opens, so the name is empty and the console
    // shows no failure line, unlike in the next test.
    fs::remove(Folder() + "/res/strings.str");
    StartHost(Folder());
    ASSERT_NE(command(), nullptr);
    EXPECT_EQ(host().FindCommand(1026699)->name, "");
    EXPECT_EQ(host().Console(), std::vector<std::string>{"Quorvane Software: Tap-Step successfully loaded."});
}

TEST_F(Registration, GoesAheadWithTheResourceNotOpen) {
    // Must be set before StartHost, because the resource is opened while the plug-in loads.
    startFaults = {tshost::Fault::ResourceUnreadable};
    StartHost();
    ASSERT_NE(command(), nullptr);
    EXPECT_EQ(host().FindCommand(1026699)->name, "");
    EXPECT_EQ(host().Console(),
              (std::vector<std::string>{"Tap-Step: failed to load resource file.",
                                        "Quorvane Software: Tap-Step successfully loaded."}));
}

TEST_F(Registration, GoesAheadWithoutAnIcon) {
    struct Case {
        const char* what;
        // Receives the full path of the icon inside the copied folder.
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"missing", [](const std::string& f) { fs::remove(f); }},
        {"empty", [](const std::string& f) { WriteFile(f, ""); }},
        {"not a TIFF", [](const std::string& f) { WriteFile(f, "\x89PNG\r\n\x1a\n not really"); }},
        {"cut short", [](const std::string& f) { WriteFile(f, ReadFileText(f).substr(0, 40)); }},
        // What the plug-in asks for when the icon's name could not be built: its resource folder.
        {"a folder",
         [](const std::string& f) {
             fs::remove(f);
             // The file has to be removed first, since a folder cannot be created under a name
             // that is taken.
             fs::create_directory(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs an intact icon to start from. Without the reset, the cut-short row would
        // trim what the row before it had written.
        copy_.reset();
        c.spoil(Folder() + "/res/tapstep.tif");
        StartHost(Folder());
        const tshost::Command* cmd = host().FindCommand(1026699);
        ASSERT_NE(cmd, nullptr);
        EXPECT_FALSE(cmd->hasIcon);
        EXPECT_EQ(Calls("RegisterCommandPlugin").size(), 1u);
        EXPECT_EQ(host().live.bitmaps, 0) << "the bitmap that did not load is freed at once";
        EXPECT_EQ(host().Console(), std::vector<std::string>{"Quorvane Software: Tap-Step successfully loaded."})
            << "a file that is there but no TIFF is no host error";
        // Quitting here ends this row's host before the next row deletes the folder it was started
        // from.
        QuitAndCheckHandles();
    }
}

TEST_F(Registration, NoMemoryForTheCommandObject) {
    startFaults = {tshost::Fault::NoMemory};
    StartHost();
    EXPECT_EQ(command(), nullptr);
    EXPECT_TRUE(Calls("RegisterCommandPlugin").empty()) << "the host is not asked";
    EXPECT_TRUE(Calls("GeDialog::GeDialog").empty()) << "nothing is constructed";
    // The icon's bitmap still has to be given back, although registration never reaches the host.
    EXPECT_EQ(Calls("BaseBitmap::Free").size(), 1u);
    // The plug-in reports the failure, so the host does not count it as started.
    EXPECT_FALSE(host().Plugins().front()->started);
}

TEST_F(Registration, RefusedByTheHostReleasesTheObjectOnce) {
    startFaults = {tshost::Fault::RegistrationRefused};
    StartHost();
    EXPECT_EQ(command(), nullptr);
    // Exactly one release: none would leak the object, two would free it again. The counts below
    // confirm that the dialog it owns went with it.
    EXPECT_EQ(Calls("PrivateFreeWithDestructor").size(), 1u);
    EXPECT_EQ(host().live.memory, 0);
    EXPECT_EQ(host().live.dialogs, 0);
}

TEST_F(Registration, StateIsAlwaysEnabled) {
    StartHost();
    EXPECT_EQ(host().CommandState(1026699), 0x40000000);
    // The same answer with no active document shows that the state does not depend on one.
    host().SetFault(tshost::Fault::NoActiveDocument, true);
    EXPECT_EQ(host().CommandState(1026699), 0x40000000);
}

TEST_F(Registration, ExecuteAndRestoreNameTheDialogAlike) {
    StartHost();
    host().journal.Clear();
    host().RunCommand(1026699);
    host().RestoreCommandLayout(1026699);
    const auto open = Calls("GeDialog::Open");
    const auto restore = Calls("GeDialog::RestoreLayout");
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(open[0], "GeDialog::Open 20 1026699 -1 -1 0 0 0 0");
    // Only the start of the line is compared, enough to show the same id as in Open.
    EXPECT_EQ(restore[0].rfind("GeDialog::RestoreLayout 1026699 0", 0), 0u) << restore[0];
}

TEST_F(Registration, TheCommandObjectIsDestroyedOnceAtQuit) {
    StartHost();
    // Clearing after the start leaves only the calls made while quitting.
    host().journal.Clear();
    host().Quit();
    EXPECT_EQ(Calls("PrivateFreeWithDestructor").size(), 1u);
    EXPECT_EQ(Calls("GeDialog::~GeDialog").size(), 1u);
}

TEST_F(Window, RunAndRestoreOpenTheSameWindow) {
    const struct {
        const char* name;
        std::function<bool(tshost::Host&)> open;
        std::string call;
    } ways[] = {
        {"run", [](tshost::Host& h) { return h.RunCommand(kCommandId); }, "GeDialog::Open 20 1026699 -1 -1 0 0 0 0"},
        {"restore", [](tshost::Host& h) { return h.RestoreCommandLayout(kCommandId); },
         "GeDialog::RestoreLayout 1026699 0 layout"},
    };
    StartHost();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // One host serves both ways, and the checks below expect exactly one entry each, so the
        // record has to be emptied before the window opens.
        Fresh();
        ASSERT_TRUE(w.open(host()));
        // Both operations are searched together, so a run that also restored, or a restore that
        // also opened, would give two lines and fail.
        EXPECT_EQ(CallsOf(host(), {"GeDialog::Open", "GeDialog::RestoreLayout"}), std::vector<std::string>{w.call});
        EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT), std::vector<bool>{true});
        EXPECT_EQ(Answers(TS_DLG_INIT_VALUES), std::vector<bool>{true});
        const tshost::Window* win = host().dialogs.ActiveWindow();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->pluginId, kCommandId);
        EXPECT_EQ(win->subId, 0);
        EXPECT_EQ(win->title, "Tap-Step");
        EXPECT_EQ(DescribeGadgets(host().dialogs).size(), 9u);
        // The window must be closed so that the second way opens its own instead of finding this
        // one.
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    }
}

}  // namespace
}  // namespace tstest
