// The entry protocol behind c4d_main, driven directly with the host's table.
#include "host_fixture.h"

namespace tstest {
namespace {

// Calls c4d_main with one action after another and checks its answers against what the host counts
// as live. The usual order is init with a table and a folder, message 1 to open the resource,
// start to register the command, and an end for each accepted init. The plug-in keeps its state
// between calls, so the fixture counts the accepted inits and ends them before the host goes away.
class Entry : public ::testing::Test {
protected:
    void SetUp() override {
        tshost::Host::Options o;
        host = std::make_unique<tshost::Host>(o);
        folder.path = TAPSTEP_PLUGIN_DIR;
    }
    void TearDown() override {
        // Whatever a test left counted is ended, so the next test starts from nothing.
        while (inits-- > 0) Main(TS_ACTION_END);
        ExpectNoViolations(*host);
        // Must follow the end actions, because the plug-in releases what it holds through this
        // host's table.
        host.reset();
    }
    int32_t Main(int32_t action, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
        return c4d_main(action, p1, p2, p3);
    }
    int32_t Init(TsHostTable* table, TsFilename* f) {
        const int32_t r = Main(TS_ACTION_INIT, table, nullptr, f);
        // Only an accepted init is counted; a refused one needs no end action.
        if (r == 1) ++inits;
        return r;
    }
    int32_t Message(intptr_t id, void* data = nullptr) {
        // The ID itself travels in the pointer argument, which points to nothing.
        return Main(TS_ACTION_MESSAGE, reinterpret_cast<void*>(id), data);
    }
    TsHostTable* Table() { return const_cast<TsHostTable*>(&host->Table()); }

    std::unique_ptr<tshost::Host> host;
    TsFilename folder;
    // A test that sends an end action itself must lower this too, or TearDown would send more ends
    // than there were inits.
    int inits = 0;
    TsHostTable newer{};  // kept by the plug-in until TearDown's end action, which calls through it
};

TEST_F(Entry, InitRefusesAnOldTableOrAMissingFolder) {
    // This copy can be a local because its init is refused and the table is not kept. The accepted
    // copy further down has to be a member.
    TsHostTable old = host->Table();
    old.api_version = 2022999;
    EXPECT_EQ(Init(&old, &folder), -3);
    EXPECT_EQ(Init(nullptr, &folder), -3);
    EXPECT_EQ(Init(Table(), nullptr), -3);
    // A table with fewer fields than the plug-in was built against: the rule both sides use.
    TsHostTable smaller = host->Table();
    // Exactly one pointer short of the full size, the smallest step by which a table can lack a
    // function.
    smaller.size = int32_t(sizeof(TsHostTable)) - int32_t(sizeof(void*));
    EXPECT_FALSE(ts_table_is_compatible(&smaller));
    EXPECT_TRUE(ts_table_is_compatible(Table()));
    EXPECT_EQ(Init(&smaller, &folder), -3);
    EXPECT_EQ(host->live.Total(), 0) << "a refused init keeps nothing";
    newer = host->Table();
    newer.api_version = 2024000;
    EXPECT_EQ(Init(&newer, &folder), 1);
}

TEST_F(Entry, EndIsCountedAndReleasesOnTheLast) {
    ASSERT_EQ(Init(Table(), &folder), 1);
    // Two inits are now open, so it takes two ends to release the resource and the folder path.
    ASSERT_EQ(Init(Table(), &folder), 1);  // a second init is counted, not kept
    ASSERT_EQ(Message(1), 1);
    EXPECT_EQ(host->live.resources, 1);
    EXPECT_EQ(host->live.filenames, 1);  // the kept folder path

    EXPECT_EQ(Main(TS_ACTION_END), 1);
    --inits;
    EXPECT_EQ(host->live.resources, 1) << "not the last end: the resource stays open";
    EXPECT_EQ(Main(TS_ACTION_END), 1);
    --inits;
    EXPECT_EQ(host->live.resources, 0);
    EXPECT_EQ(host->live.filenames, 0);
    EXPECT_EQ(Main(TS_ACTION_END), 1) << "an end with nothing counted does nothing";
}

TEST_F(Entry, QueryAndUnknownActions) {
    EXPECT_EQ(Main(TS_ACTION_QUERY), 5);
    // No init came before, so these answers do not depend on a host table.
    for (int32_t action : {0, 5, 7, 8, -1, 1000}) EXPECT_EQ(Main(action), -1) << action;
}

TEST_F(Entry, Messages) {
    ASSERT_EQ(Init(Table(), &folder), 1);
    int anything = 7;
    struct Case {
        intptr_t id;
        int32_t answer;
    } cases[] = {{0, 1}, {2, -1}, {-1, -1}, {3, -1}, {1026699, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Message(c.id, &anything), c.answer) << c.id;
        // Each ID is sent with and without data, and the answer must depend on the ID alone.
        EXPECT_EQ(Message(c.id, nullptr), c.answer) << c.id;
    }
    EXPECT_EQ(host->Console(), std::vector<std::string>{});
    EXPECT_EQ(host->live.resources, 0) << "message 0 leaves the resource as it was";

    EXPECT_EQ(Message(1), 1);
    EXPECT_EQ(Message(1), 1) << "opened again";
    // Opening a second time leaves one resource live, so the first must not remain beside the
    // second.
    EXPECT_EQ(host->live.resources, 1);
    EXPECT_EQ(Message(0), 1);
    EXPECT_EQ(host->live.resources, 1) << "message 0 leaves the open resource open";
    EXPECT_TRUE(host->Console().empty());
}

TEST_F(Entry, MessageOneWithAnUnreadableResourceFolder) {
    TempDir empty;  // no res/ inside
    TsFilename bare{empty.path()};
    // Init accepts the folder without finding a resource in it; the failure appears only when
    // message 1 tries to open it.
    ASSERT_EQ(Init(Table(), &bare), 1);
    EXPECT_EQ(Message(1), -1);
    // A failed open is not remembered: the second request tries again, which is why the console
    // holds the line twice.
    EXPECT_EQ(Message(1), -1);
    EXPECT_EQ(host->Console(),
              (std::vector<std::string>{"Tap-Step: failed to load resource file.",
                                        "Tap-Step: failed to load resource file."}));
}

// The start's answer follows the registration; its console lines are the load tests' table.
TEST_F(Entry, StartAnswersOneOrZeroByTheRegistration) {
    const struct {
        const char* what;
        std::vector<tshost::Fault> faults;
        int32_t answer;
    } cases[] = {
        {"registered", {}, 1},
        {"refused", {tshost::Fault::RegistrationRefused}, 0},
        {"no memory", {tshost::Fault::NoMemory}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the previous case's init while its host still exists, as the end action calls
        // through that host's table.
        for (; inits > 0; --inits) Main(TS_ACTION_END);
        host.reset();
        // A new host for each case starts with no faults, no command and an empty console, so one
        // case cannot affect the next.
        host = std::make_unique<tshost::Host>(tshost::Host::Options{});
        // Set before init, yet init and message 1 must still answer 1 under each fault; only the
        // start may fail.
        for (auto f : c.faults) host->SetFault(f, true);
        ASSERT_EQ(Init(Table(), &folder), 1);
        ASSERT_EQ(Message(1), 1);
        EXPECT_EQ(Main(TS_ACTION_START), c.answer);
        // The command must be found exactly when the start answered 1, so the answer cannot differ
        // from what was registered.
        EXPECT_EQ(host->FindCommand(1026699) != nullptr, c.answer == 1);
        EXPECT_EQ(host->Console().size(), 1u);
        if (c.answer == 0) {
            EXPECT_EQ(host->live.memory, 0) << "the refused command object is released";
            EXPECT_EQ(host->live.dialogs, 0);
        }
    }
}

}  // namespace
}  // namespace tstest
