// The demo session, run through the session as ./tapstep demo runs tapstep-host (each line
// echoed), against the output kept in demo/session.expected. Only the form of the help
// document's path may differ (Wine's drive letters and backslashes).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_fixture.h"
#include "session.h"

namespace fs = std::filesystem;

namespace tstest {
namespace {

// An "open file:" line reduced to what every system writes the same way.
std::string Comparable(std::string line) {
    const std::string open = "open file: ";
    if (line.rfind(open, 0) != 0) return line;
    for (char& c : line)
        if (c == '\\') c = '/';
    const size_t name = line.rfind("/TapStep/");
    return open + "..." + (name == std::string::npos ? line.substr(open.size()) : line.substr(name));
}

TEST(DemoSession, PrintsWhatSessionExpectedHolds) {
    const std::string dir = TAPSTEP_SOURCE_DIR "/demo";
    std::ifstream script(dir + "/session.tsh");
    ASSERT_TRUE(script) << dir << "/session.tsh";
    const std::vector<std::string> expected = Lines(ReadFileText(dir + "/session.expected"));
    ASSERT_FALSE(expected.empty());

    // The folder that holds TapStep, when it holds nothing else; otherwise a copy of it alone.
    std::string plugins = fs::path(TAPSTEP_PLUGIN_DIR).parent_path().generic_string();
    TempDir copy;
    bool alone = true;
    for (const auto& e : fs::directory_iterator(plugins)) alone = alone && e.path().filename() == "TapStep";
    if (!alone) {
        plugins = copy.path();
        CopyPluginFolder(plugins + "/TapStep", true);
    }

    TempDir prefs;
    std::ostringstream out, err;
    int status = -1;
    {
        tshost::Session session({plugins, prefs.path(), false, true}, out, err);  // echoed, as the demo runs
        ASSERT_TRUE(session.Start()) << err.str();
        status = session.Run(script);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> got = Lines(out.str());
    // The first line that differs says more than every line after it.
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string g = i < got.size() ? Comparable(got[i]) : "(no line)";
        const std::string e = i < expected.size() ? Comparable(expected[i]) : "(no line)";
        if (g != e) {
            ADD_FAILURE() << "line " << i + 1 << " of " << expected.size() << ":\n  expected: " << e
                          << "\n  printed:  " << g;
            break;
        }
    }
}

}  // namespace
}  // namespace tstest
