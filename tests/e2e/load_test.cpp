// The built libraries, loaded as the host loads them: module record, start lines, refusals.
#include "host_fixture.h"
#include "os/os.h"

#include <filesystem>

namespace tstest {
namespace {

// Each host quits at the end of its scope, and fails the test for a contract violation.
struct QuitChecked {
    void operator()(tshost::Host* h) const {
        h->Quit();
        ExpectNoViolations(*h);
        delete h;
    }
};
using HostPtr = std::unique_ptr<tshost::Host, QuitChecked>;

class Load : public ::testing::Test {
protected:
    HostPtr Start(std::vector<tshost::Fault> faults = {}) {
        HostPtr h(new tshost::Host(tshost::Host::Options{prefs.path(), true}));
        for (auto f : faults) h->SetFault(f, true);
        return h;
    }
    TempDir prefs;
};

struct Variant {
    const char* name;
    const char* folder;
    bool macos;  // writes the macOS build's start lines
};

const Variant kVariants[] = {
    {"windows", TAPSTEP_PLUGIN_DIR, false},
    // Built only by the native build: the Windows one has no macOS variant beside it.
    {"macos", TAPSTEP_MACOS_VARIANT_DIR, true},
};

const std::string kLoaded = "Quorvane Software: Tap-Step successfully loaded.";
const std::string kNoResource = "Tap-Step: failed to load resource file.";

// A message ID arrives in a pointer; only its low 32 bits name the message.
constexpr intptr_t kHigh = intptr_t(1) << 32;

// How a start goes, the lines each build writes for it, and one more message from the host.
struct StartCase {
    const char* name;
    std::vector<tshost::Fault> faults;
    bool started;
    std::vector<std::string> windows, macos;
    intptr_t message;
    int32_t answer;
    std::vector<std::string> messageLines;  // what that message writes, in both builds
};

const StartCase kStartCases[] = {
    {"registered", {}, true, {kLoaded}, {}, kHigh | 0, 1, {}},
    {"resource unreadable",
     {tshost::Fault::ResourceUnreadable},
     true,
     {kNoResource, kLoaded},
     {kNoResource},
     kHigh | 1,
     -1,
     {kNoResource}},
    {"registration refused",
     {tshost::Fault::RegistrationRefused},
     false,
     {"Quorvane Software: Failed to load Tap-Step"},
     {"Failed to register the Tap-Step plugin."},
     kHigh | 1,
     1,
     {}},
    {"no memory for the command",
     {tshost::Fault::NoMemory},
     false,
     {"Quorvane Software: Failed to load Tap-Step"},
     {"Failed to register the Tap-Step plugin."},
     -kHigh | 2,
     -1,
     {}},
    // A line that cannot be built is written empty.
    {"no memory for texts", {tshost::Fault::NoStringMemory}, true, {""}, {}, kHigh | 0, 1, {}},
    {"no memory for texts, refused",
     {tshost::Fault::NoStringMemory, tshost::Fault::RegistrationRefused},
     false,
     {""},
     {""},
     -1,
     -1,
     {}},
};

class LoadVariant : public Load, public ::testing::WithParamInterface<Variant> {};

TEST_P(LoadVariant, StartLinesAndMessages) {
    const Variant& v = GetParam();
    if (std::string(v.folder).empty()) GTEST_SKIP() << "the " << v.name << " variant is not built here";
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        auto h = Start(c.faults);
        std::string error;
        ASSERT_TRUE(h->LoadPluginFolder(v.folder, error)) << error;
        std::vector<std::string> lines = v.macos ? c.macos : c.windows;
        EXPECT_EQ(h->Console(), lines);
        EXPECT_EQ(h->Plugins().front()->started, c.started);
        EXPECT_EQ(h->FindCommand(1026699) != nullptr, c.started);
        if (c.started) EXPECT_EQ(h->CommandState(1026699), 0x40000000);

        EXPECT_EQ(
            h->CallMain(*h->Plugins().front(), TS_ACTION_MESSAGE, reinterpret_cast<void*>(c.message), nullptr, nullptr),
            c.answer)
            << std::hex << c.message;
        lines.insert(lines.end(), c.messageLines.begin(), c.messageLines.end());
        EXPECT_EQ(h->Console(), lines);
        h->Quit();
        EXPECT_EQ(h->live.Total(), 0) << h->live.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, LoadVariant, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) { return std::string(i.param.name); });

TEST_F(Load, APluginsFolderWrittenTheSystemsWayLoadsWithItsFiles) {
    // On Windows a path like Z:\work\plugins\ (drive, backslashes, a trailing separator):
    // the host and the plug-in join names onto it with '/', and the string table, the icon
    // and the layout must still be found.
    namespace fs = std::filesystem;
    const std::string plugins =
        (fs::absolute(fs::path(TAPSTEP_PLUGIN_DIR).parent_path()).make_preferred() / "").string();
    auto h = Start();
    std::string error;
    ASSERT_TRUE(h->LoadPluginsIn(plugins, error)) << plugins << ": " << error;
    EXPECT_EQ(h->Console(), std::vector<std::string>{kLoaded});
    const tshost::Command* c = h->FindCommand(1026699);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Tap-Step");
    EXPECT_TRUE(c->hasIcon);
    EXPECT_TRUE(h->RunCommand(1026699));
    h->Quit();
    EXPECT_EQ(h->live.Total(), 0) << h->live.Describe();
}

TEST_F(Load, TheModuleRecordNamesTheNineFrameworksInOrder) {
    auto h = Start();
    std::string error;
    ASSERT_TRUE(h->LoadPluginFolder(TAPSTEP_PLUGIN_DIR, error)) << error;
    const TsModuleRecord* r = h->Plugins().front()->record;
    EXPECT_EQ(std::string(r->module_id), "com.quorvane.tapstep");
    std::vector<std::string> deps(r->dependencies, r->dependencies + r->dependency_count);
    // Spelled out: the host's own list could go wrong together with the record.
    EXPECT_EQ(deps,
              (std::vector<std::string>{
                  "net.maxon.c4d.cinema.framework", "net.maxon.command.framework", "net.maxon.core.framework",
                  "net.maxon.crypt.framework", "net.maxon.geom.framework", "net.maxon.image.framework",
                  "net.maxon.math.framework", "net.maxon.mesh_misc.framework", "net.maxon.python.framework"}));
}

TEST_F(Load, AModuleNeedingAnUnknownFrameworkIsRefused) {
    auto h = Start();
    const char* const deps[] = {"net.maxon.core.framework", "net.maxon.render.framework"};
    const TsModuleRecord record = {TS_MODULE_MAGIC, TS_API_VERSION, "com.example.other", 2, deps};
    std::string error;
    EXPECT_FALSE(h->LoadLinkedPlugin(TAPSTEP_PLUGIN_DIR, c4d_main, &record, error));
    EXPECT_NE(error.find("needs the framework net.maxon.render.framework"), std::string::npos) << error;
    EXPECT_TRUE(h->Plugins().empty());
    EXPECT_TRUE(h->Console().empty()) << "the plug-in was never called";
}

TEST_F(Load, AFolderWithoutALibraryIsAClearError) {
    auto h = Start();
    TempDir empty;
    std::string error;
    EXPECT_FALSE(h->LoadPluginFolder(empty.path(), error));
    EXPECT_NE(error.find("no plug-in library"), std::string::npos) << error;
}

// Junk beside the plug-in's library, before and after it in name order: each is tried, each
// that cannot load gets one line, and the plug-in still loads.
TEST_F(Load, EveryLibraryOfTheFolderIsTriedInNameOrder) {
    const std::string suffix = tshost::os::PluginSuffix();
    TempDir dir;
    const std::string folder = dir.path() + "/TapStep";
    CopyPluginFolder(folder);
    WriteFile(folder + "/aaa" + suffix, "not a library\n");
    WriteFile(folder + "/zzz" + suffix, "");
    {
        auto h = Start();
        std::string error;
        EXPECT_FALSE(h->LoadPluginFolder(folder, error)) << "the junk alone";
        EXPECT_EQ(error, folder + ": none of its plug-in libraries loads");
        EXPECT_EQ(h->Console().size(), 2u);
        EXPECT_TRUE(h->Plugins().empty());
        std::filesystem::copy_file(std::string(TAPSTEP_PLUGIN_DIR) + "/tapstep" + suffix, folder + "/tapstep" + suffix);
        h->Quit();
    }
    auto h = Start();
    std::string error;
    ASSERT_TRUE(h->LoadPluginFolder(folder, error)) << error;
    ASSERT_NE(h->FindCommand(1026699), nullptr);
    const auto& lines = h->Console();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("host: " + folder + "/aaa" + suffix + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], kLoaded);
    EXPECT_EQ(lines[2].rfind("host: " + folder + "/zzz" + suffix + ": ", 0), 0u) << lines[2];
    for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
    h->Quit();
    EXPECT_EQ(h->live.Total(), 0) << h->live.Describe();
}

TEST_F(Load, BeforeAnyInitTheLibraryStartsNothing) {
    // A copy of its own, under another name, that no host of this process has loaded: no
    // table has reached it yet.
    TempDir dir;
    const std::string suffix = tshost::os::PluginSuffix();
    const std::string copy = dir.path() + "/fresh" + suffix;
    std::filesystem::copy_file(std::string(TAPSTEP_PLUGIN_DIR) + "/tapstep" + suffix, copy);
    std::string error;
    void* lib = tshost::os::OpenLibrary(copy, error);
    ASSERT_NE(lib, nullptr) << error;
    auto main = reinterpret_cast<TsMainFn>(tshost::os::FindSymbol(lib, "c4d_main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main(TS_ACTION_START, nullptr, nullptr, nullptr), 0);
    // Message 0 needs nothing of the host; message 1 opens the resource through it.
    const struct {
        intptr_t id;
        int32_t answer;
    } messages[] = {{0, 1}, {kHigh | 0, 1}, {1, -1}, {kHigh | 1, -1}, {2, -1}, {-1, -1}};
    for (const auto& m : messages)
        EXPECT_EQ(main(TS_ACTION_MESSAGE, reinterpret_cast<void*>(m.id), nullptr, nullptr), m.answer)
            << std::hex << m.id;
    EXPECT_EQ(main(TS_ACTION_END, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(main(TS_ACTION_QUERY, nullptr, nullptr, nullptr), 5);
    tshost::os::CloseLibrary(lib);
}

}  // namespace
}  // namespace tstest
