// tapstep-host's command line: what the host runs with, and the one usage text that --help
// prints and a bad command line comes with.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "command_line.h"
#include "host_fixture.h"

namespace tstest {
namespace {

// What one parse leaves behind: the returned status, the filled-in command line and the text sent
// to each stream. The tests below expect status -1 when the host should go on and run, 0 after
// help and 2 for a bad command line.
struct Parsed {
    int status = 0;
    tshost::CommandLine line;
    std::string out, err;
};

// The caller's defaults go in before parsing, and the parser overwrites only what the arguments
// name. openFilesForReal starts true so that --no-open has something to switch off.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed p;
    p.line.options.pluginsDir = "default-plugins";
    p.line.options.prefsDir = "default-prefs";
    p.line.options.openFilesForReal = true;
    std::ostringstream out, err;
    p.status = tshost::ParseCommandLine(args, p.line, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, OptionsOverTheDefaults) {
    const Parsed none = Parse({});
    EXPECT_EQ(none.status, -1);
    EXPECT_EQ(none.line.options.pluginsDir, "default-plugins");
    EXPECT_EQ(none.line.options.prefsDir, "default-prefs");
    EXPECT_TRUE(none.line.options.openFilesForReal);
    EXPECT_FALSE(none.line.options.echo);
    EXPECT_EQ(none.line.sessionFile, "");  // standard input

    // The session file may stand between options, and the word after --prefs is taken as its value
    // even when it starts with a dash, so "-Q" is a folder here and not an unknown option.
    const Parsed all = Parse({"--plugins", "P", "--no-open", "s.tsh", "--prefs", "-Q", "--echo"});
    EXPECT_EQ(all.status, -1);
    EXPECT_EQ(all.line.options.pluginsDir, "P");
    EXPECT_EQ(all.line.options.prefsDir, "-Q");
    EXPECT_FALSE(all.line.options.openFilesForReal);
    EXPECT_TRUE(all.line.options.echo);
    EXPECT_EQ(all.line.sessionFile, "s.tsh");
    EXPECT_EQ(all.out + all.err, "");
}

TEST(CommandLine, HelpPrintsTheUsageToStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        // Help wins over the rest of the line: the unknown option after it must not turn the
        // status into 2 or write to standard error.
        const Parsed p = Parse({"--prefs", "Q", help, "--unknown"});
        EXPECT_EQ(p.status, 0) << help;
        EXPECT_EQ(p.out, tshost::UsageText()) << help;
        EXPECT_EQ(p.err, "") << help;
    }
    // Every option the parser takes is in the text.
    const std::string usage = tshost::UsageText();
    // The bracketed forms are looked for as in a synopsis, the indented ones with the spaces
    // around them, so that a bracketed mention alone doesn't satisfy them.
    for (const char* option :
         {"[--plugins DIR]", "[--prefs DIR]", "[--no-open]", "[--echo]", "  --no-open ", "  --echo ", "  -h, --help "})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The command names of the usage's session commands: the first word of each "a | b" in the
// first column.
std::set<std::string> UsageCommands() {
    const std::string all = tshost::UsageText();
    std::istringstream in(all.substr(all.find("Session commands:")));
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Keeps lines indented by exactly two spaces; the heading and deeper-indented continuation
        // lines are skipped. For a line of just two spaces, line[2] is the terminating null, which
        // is valid to read.
        if (line.rfind("  ", 0) != 0 || line[2] == ' ') continue;
        // The column ends at the next double space, or at the end of the line if there is none.
        std::istringstream column(line.substr(2, line.find("  ", 2) - 2));
        bool first = true;
        for (std::string w; column >> w;) {
            if (first) names.insert(w);
            // Only a word right after a lone "|" starts another command: "a x | b y" gives a and
            // b, while "a x|y" gives just a.
            first = w == "|";
        }
    }
    return names;
}

// The session commands the usage lists are the ones a session knows.
TEST(CommandLine, UsageListsTheSessionCommands) {
    const std::set<std::string> known = {"object",  "mesh", "select",  "docmode", "keys",  "hostcommand",
                                         "autokey", "run",  "restore", "close",   "click", "set",
                                         "command", "undo", "redo",    "restart", "trace", "show"};
    EXPECT_EQ(UsageCommands(), known);
    // Declared before the session, so the folder outlives it.
    TempDir nothing;
    std::ostringstream out, err;
    tshost::Session session({nothing.path(), nothing.path() + "/prefs", false, false}, out, err);
    session.Start();  // no plug-in: the commands still parse
    for (const std::string& name : known) {
        // Emptied each round, so a message from one command isn't blamed on the next. Other
        // complaints about the made-up arguments are fine.
        err.str("");
        session.RunLine(name + " x y z", 1);
        EXPECT_EQ(err.str().find("unknown command"), std::string::npos) << err.str();
    }
    EXPECT_NE(std::string(tshost::UsageText()).find("show objects|dialog|window|menu|prefs|keys"), std::string::npos);
}

TEST(CommandLine, BadCommandLinesExitTwoWithTheUsageOnStandardError) {
    // Here what is the bare message; the loop adds the program name before it and the usage after
    // it. Control bytes in an argument must come back as visible text, such as byte 0x1b as the
    // four characters \x1b.
    const struct {
        std::vector<std::string> args;
        const char* what;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"s.tsh", "--no-open", "-x"}, "unknown option \"-x\""},
        {{"--\x1b]0;owned\x07"}, "unknown option \"--\\x1b]0;owned\\x07\""},
        {{"--prefs", ""}, "--prefs needs a folder name"},  // would store nothing anywhere
        {{"--prefs"}, "--prefs needs a folder name"},
        {{"--plugins", ""}, "--plugins needs a folder name"},
        {{"--no-open", "--plugins"}, "--plugins needs a folder name"},
        {{"a.tsh", "b.tsh"}, "one session file only, not also \"b.tsh\""},
        {{""}, "the session file name is empty"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.status, 2) << c.what;
        EXPECT_EQ(p.out, "") << c.what;
        EXPECT_EQ(p.err, "tapstep-host: " + std::string(c.what) + "\n\n" + tshost::UsageText());
    }
}

}  // namespace
}  // namespace tstest
