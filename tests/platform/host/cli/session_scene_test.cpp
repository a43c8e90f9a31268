// tapstep-host's document commands: what they set, what `show objects` and `show keys` print,
// and the error a bad line gets.
#include <gtest/gtest.h>

#include <sstream>

#include "host_fixture.h"
#include "session.h"

namespace tstest {
namespace {

// A session on an empty plug-ins folder: the document commands need no plug-in.
class SceneSession : public ::testing::Test {
protected:
    SceneSession() : session_(Options(), out_, err_) { session_.Start(); }
    tshost::SessionOptions Options() {
        tshost::SessionOptions o;
        o.pluginsDir = plugins_.path();
        o.prefsDir = prefs_.path() + "/prefs";
        return o;
    }
    // The plug-ins kept to the table's contract, across every restart.
    void TearDown() override { EXPECT_EQ(session_.Quit(), 0) << err_.str(); }
    // Both streams are emptied first, so the expectations see this script's lines alone.
    int Run(const std::string& text) {
        out_.str("");
        err_.str("");
        std::istringstream in(text);
        return session_.Run(in);
    }
    tshost::Host& host() { return session_.host(); }

    // Built before session_, whose options take both paths and which is handed both streams.
    TempDir plugins_, prefs_;
    std::ostringstream out_, err_;
    tshost::Session session_;
};

TEST_F(SceneSession, ShowObjectsPrintsTransformsAndPoints) {
    // Attributes may come in any order (rot before pos here) and print in a fixed one. The numbers
    // probe the printing: -0 keeps its sign, 1e20 prints as 1e+20, and 0.30000000000000004 keeps
    // all the digits it needs to read back as the same double.
    EXPECT_EQ(Run("object Cube rot 0.5 0 0 pos 1 2 3\n"
                  "object Ball scale 2 2 0.1\n"
                  "mesh Tri 0,0,0 1,-0,0 0.1,1e20,-2 select 1-2,7\n"
                  "mesh Dot 0.30000000000000004,0,0\n"
                  "show objects\n"),
              0)
        << err_.str();
    EXPECT_EQ(Lines(out_.str()),
              (std::vector<std::string>{
                  "Cube pos 1 2 3 scale 1 1 1 rot 0.5 0 0",
                  "Ball pos 0 0 0 scale 2 2 0.1 rot 0 0 0",
                  "Tri pos 0 0 0 scale 1 1 1 rot 0 0 0",
                  "Tri point 0 0 0 0",
                  "Tri point 1 1 -0 0 *",
                  "Tri point 2 0.1 1e+20 -2 *",
                  "Dot pos 0 0 0 scale 1 1 1 rot 0 0 0",
                  "Dot point 0 0.30000000000000004 0 0",
              }));
    EXPECT_EQ(host().scene.Find("Tri")->selection.Count(), 3) << "index 7 is held though no point has it";
}

TEST_F(SceneSession, CommandsSetTheDocumentAndTheHost) {
    ASSERT_EQ(Run("object A\nobject B\nmesh M 0,0,0\n"
                  "select B M A\n"
                  "docmode points\n"
                  "keys shift alt\n"
                  "hostcommand 12421 checked\n"
                  "hostcommand 12417 disabled\n"
                  "autokey on\n"),
              0)
        << err_.str();
    const auto& active = host().scene.Active();
    ASSERT_EQ(active.size(), 3u);
    // The active list keeps the order of the `select` line, not the order in which the objects
    // were made.
    EXPECT_EQ(active[0]->name + active[1]->name + active[2]->name, "BMA");
    EXPECT_EQ(host().scene.Mode(), 5);
    // The two keys combine as bits: 1 | 4 = 5.
    EXPECT_EQ(host().Qualifiers(), 5);
    EXPECT_TRUE(host().CommandChecked(12421));
    EXPECT_FALSE(host().CommandEnabled(12417));
    // `autokey` moves the checked mark of command 12425 and leaves it enabled, both here and after
    // `autokey off` below.
    EXPECT_TRUE(host().CommandEnabled(12425));
    EXPECT_TRUE(host().CommandChecked(12425));

    struct Case {
        const char* line;
        int32_t mode;
    } modes[] = {{"docmode objects", 11}, {"docmode edges", 6}, {"docmode polygons", 7}, {"docmode -3", -3}};
    // Besides the four words, `docmode` takes any whole number as it stands, here -3. These lines
    // have no line break at the end and still run.
    for (const Case& c : modes) {
        Run(c.line);
        EXPECT_EQ(host().scene.Mode(), c.mode) << c.line;
    }
    // Without arguments `select` and `keys` clear what they set before.
    ASSERT_EQ(Run("select\nkeys\nautokey off\n"), 0);
    EXPECT_TRUE(host().scene.Active().empty());
    EXPECT_EQ(host().Qualifiers(), 0);
    EXPECT_FALSE(host().CommandChecked(12425));
    EXPECT_TRUE(host().CommandEnabled(12425));
}

TEST_F(SceneSession, UndoRedoAndKeys) {
    ASSERT_EQ(Run("object Cube pos 1 2 3\n"), 0);
    tshost::Scene& scene = host().scene;
    TsObject* cube = scene.Find("Cube");
    scene.StartUndo();
    // Recorded before the change below, so that undo has the old position to go back to.
    scene.AddUndo(*cube);
    // The clone keeps the state before the change. AutoKey gets it beside the changed cube, and
    // the key printed is pos.x alone, the one component that differs (1 against 1.5).
    TsObject* clone = scene.Clone(*cube);
    cube->pos.x = 1.5;
    scene.EndUndo();
    tshost::AutoKeyCall call;
    call.pos = true;
    scene.AutoKey(clone, cube, call);
    scene.ReleaseClone(clone);

    // Steps back to x = 1 and forward to 1.5, then goes two undos and two redos without an error
    // and ends at 1.5 again.
    ASSERT_EQ(Run("show keys\nundo\nshow objects\nredo\nshow objects\nundo\nundo\nredo\nredo\n"), 0);
    EXPECT_EQ(Lines(out_.str()),
              (std::vector<std::string>{
                  "key Cube pos.x 1.5",
                  "Cube pos 1 2 3 scale 1 1 1 rot 0 0 0",
                  "Cube pos 1.5 2 3 scale 1 1 1 rot 0 0 0",
              }));
    EXPECT_EQ(cube->pos.x, 1.5);
}

// A bad line gets its error and changes nothing; the lines after it still run.
TEST_F(SceneSession, BadLinesGetAnErrorAndChangeNothing) {
    ASSERT_EQ(Run("object Cube\n"), 0);
    // Names must be new for `object` and `mesh`, and known and given once for `select`. A range
    // must rise and hold plain digits: 4-2, 2-, -1 and 0-+5 are all refused.
    const char* bad[] = {
        "object",
        "object Cube",
        "mesh Cube 0,0,0",
        "object X pos 1 2",
        "object X pos 1 two 3",
        "object X size 1 1 1",
        "object X pos 1 2 3 pos 1 2 3",
        "mesh M 1,2",
        "mesh M 1,2,3,4",
        "mesh M 1,2,x",
        "mesh M 0,0,0 select 4-2",
        "mesh M 0,0,0 select x",
        "mesh M 0,0,0 select",
        "mesh M 0,0,0 select 1,,2",
        "mesh M 0,0,0 select -1",
        "mesh M 0,0,0 select 2-",
        "mesh M 0,0,0 select 0-+5",
        "select Nobody",
        "select Cube Cube",
        "docmode sideways",
        "docmode 1.5",
        "keys meta",
        "hostcommand x checked",
        "hostcommand 12421 on",
        "hostcommand 12421",
        "autokey maybe",
        "undo now",
        "redo 2",
    };
    for (const char* line : bad) {
        // The second line shows that the session goes on. It also makes the count below exact:
        // Cube and Last are two objects, and a bad line that still added its X or M would make
        // three.
        EXPECT_EQ(Run(std::string(line) + "\nobject Last" + "\n"), 1) << line;
        const std::string err = err_.str();
        EXPECT_EQ(err.rfind("error: line 1: ", 0), 0u) << line << " -> " << err;
        // Longer than the bare prefix and line break, so there is a message after it.
        EXPECT_GT(err.size(), std::string("error: line 1: \n").size()) << line;
        EXPECT_EQ(host().scene.Objects().size(), 2u) << line;
        EXPECT_TRUE(host().scene.Active().empty()) << line;
        EXPECT_EQ(host().scene.Mode(), 11) << line;
        EXPECT_EQ(host().Qualifiers(), 0) << line;
        // Back to a lone Cube, which the duplicate-name lines need. If Last stayed, the next
        // `object Last` would be refused as a name in use.
        host().scene.Clear();
        host().scene.AddObject("Cube");
    }
}

// A violation of the contract is counted across restarts and reported once, at quit.
TEST_F(SceneSession, ContractViolationsFailTheSessionAtQuit) {
    // The address of a local variable is no handle this host made, so freeing it is the first
    // violation.
    int fake = 0;
    host().Table().atomarray_free(&host().Table(), reinterpret_cast<TsAtomArray*>(&fake));
    EXPECT_EQ(Run("restart\n"), 0) << err_.str();
    // The second violation, on the table asked for anew after the restart. The console line
    // reaches out_ without a Run.
    host().Table().doc_end_undo(&host().Table(), host().scene.Document());
    EXPECT_EQ(out_.str(), "console: host: BaseDocument::EndUndo without an open undo group\n");
    EXPECT_EQ(session_.Quit(), tshost::Session::kContractViolated);
    EXPECT_EQ(err_.str(), "host: 2 contract violations; first: an atom array was released twice or was never made\n");
    // TearDown quits once more and expects 0, so the violations must not be reported again.
    // Emptying err_ keeps the expected report out of that check's message.
    err_.str("");
}

}  // namespace
}  // namespace tstest
