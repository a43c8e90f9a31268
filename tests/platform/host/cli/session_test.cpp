// tapstep-host's session lines against the built plug-in: the echo, what an error repeats,
// object names, and click (what the window shows) beside command (any ID); the session's start
// on a preferences folder prepared beforehand, and show prefs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "host_fixture.h"
#include "session.h"

namespace tstest {
namespace {

// Runs command lines against the built plug-in and checks three things: what is printed, what is
// reported as an error, and which command messages the dialog receives. A SessionLines test calls
// Start itself, then Run for each script, and Commands to take the messages sent so far.
// StartedSession covers the other order of events: it writes the preferences file first and only
// then makes and starts the session, because the host reads the file at its start.
class SessionLines : public ::testing::Test {
protected:
    // Called by the tests and not by a constructor, so that a test can choose echo. A failed
    // ASSERT in here leaves Start, not the test that called it.
    void Start(bool echo = false) {
        tshost::SessionOptions o;
        o.pluginsDir = std::filesystem::path(TAPSTEP_PLUGIN_DIR).parent_path().generic_string();
        o.prefsDir = prefs_.path();
        o.echo = echo;
        session_ = std::make_unique<tshost::Session>(o, out_, err_);
        ASSERT_TRUE(session_->Start()) << err_.str();
    }
    int Run(const std::string& text) {
        out_.str("");
        err_.str("");
        std::istringstream in(text);
        return session_->Run(in);
    }
    // The IDs of the command messages the dialog got since the last call.
    std::vector<int32_t> Commands() {
        // Messages other than commands are passed over, but ClearSent drops them too, so the next
        // call starts from nothing.
        std::vector<int32_t> ids;
        for (const auto& m : session_->host().dialogs.SentMessages())
            if (m.message == TS_DLG_COMMAND) ids.push_back(m.id);
        session_->host().dialogs.ClearSent();
        return ids;
    }

    // session_ comes last and is therefore destroyed first, while the streams and the folder it
    // was given still exist.
    TempDir prefs_;
    std::ostringstream out_, err_;
    std::unique_ptr<tshost::Session> session_;
};

TEST_F(SessionLines, EchoPrintsEachLineBeforeWhatItDoes) {
    Start(true);
    EXPECT_EQ(Run("object Cube   # a comment stays\n"
                  "\n"
                  "# a note\r\n"
                  "show objects\n"
                  "bogus\n"
                  "# \x1b[2J clears no screen\n"),
              1);
    EXPECT_EQ(Lines(out_.str()),
              (std::vector<std::string>{
                  "> object Cube   # a comment stays",
                  "",
                  "> # a note",
                  "> show objects",
                  "Cube pos 0 0 0 scale 1 1 1 rot 0 0 0",
                  "> bogus",
                  "> # \\x1b[2J clears no screen",
              }));
    EXPECT_EQ(err_.str(), "error: line 5: unknown command \"bogus\"\n");
}

// An error repeats a word quoted, its control characters and bytes that are not UTF-8 as \xNN,
// cut after 40 characters; the whole line stays under 200 bytes.
TEST_F(SessionLines, ErrorsQuoteAndCutWhatTheyRepeat) {
    Start();
    const std::string hundred(100, 'w');
    // A quote and a backslash in the word get a backslash before them. The umlaut stays, being
    // printable UTF-8, while \xc2\x9b is valid UTF-8 for a control character and is written as
    // escapes. That literal is split because a hex escape takes every hex digit that follows:
    // unsplit, the 31 would become part of \x9b.
    const struct {
        std::string line;
        std::string error;  // the whole message, or where `cut` its start
        bool cut = false;
    } cases[] = {
        {hundred, "unknown command \"" + hundred.substr(0, 40) + "...\""},
        {std::string(1'000'000, 'a'), "unknown command \"" + std::string(40, 'a') + "...\""},
        {"object Cube pos 1 2 \x1b[31m", "\"\\x1b[31m\" is not a number"},
        {"select \xff\xfe\"\\", "select: no object named \"\\xff\\xfe\\\"\\\\\""},
        {"keys W\xc3\xbcrfel", "keys takes shift, ctrl and alt, not \"W\xc3\xbcrfel\""},
        {"keys \xc2\x9b"
         "31m",
         "keys takes shift, ctrl and alt, not \"\\xc2\\x9b31m\""},
        // 40 control bytes are 160 bytes of escapes: the line itself is cut.
        {"hostcommand 1 " + std::string(60, '\x01'),
         "hostcommand: the state is enabled, disabled, checked or unchecked, not \"\\x01\\x01", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line + "\n"), 1);
        const std::string err = err_.str();
        const std::string expected = "error: line 1: " + c.error;
        // The hostcommand case has 86 bytes before its quoted word and 160 bytes of escapes in it,
        // so the line passes the limit and is cut inside the word. Only its start and the closing
        // dots can be compared.
        if (c.cut) {
            EXPECT_EQ(err.rfind(expected, 0), 0u) << err;
            EXPECT_EQ(err.substr(err.size() - 4), "...\n") << err;
        } else {
            EXPECT_EQ(err, expected + "\n");
        }
        // The size includes the line break, hence the 1 added to the limit.
        EXPECT_LT(err.size(), 200u + 1) << err;
        // The loop variable has to be unsigned: where char is signed, the bytes of the umlaut
        // would be negative and fail the test against 0x20. The final line break is left out.
        for (unsigned char b : err.substr(0, err.size() - 1)) EXPECT_TRUE(b >= 0x20 && b != 0x7f) << err;
    }
}

TEST_F(SessionLines, ObjectNamesHoldNoControlCharacters) {
    Start();
    // The first two names are well-formed UTF-8 of two and four bytes. The others each hold a
    // control character or a byte sequence that UTF-8 does not allow.
    const struct {
        const char* name;
        const char* shown;  // null: refused
    } cases[] = {
        {"W\xc3\xbcrfel", "W\xc3\xbcrfel"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"a\x1b[31mb", nullptr},
        {"a\x7f", nullptr},
        {"\xc2\x9b"
         "2J",
         nullptr},                      // C1 control
        {"a\xc3", nullptr},             // cut short
        {"\xc0\xaf", nullptr},          // overlong
        {"\xe0\x80\xaf", nullptr},      // overlong, three bytes
        {"\xed\xa0\x80", nullptr},      // surrogate
        {"\xf4\x90\x80\x80", nullptr},  // beyond U+10FFFF
    };
    for (const char* command : {"object", "mesh"}) {
        for (const auto& c : cases) {
            ASSERT_EQ(Run("restart\n" + std::string(command) + " " + c.name + "\nshow objects\n"), c.shown ? 0 : 1)
                << err_.str();
            if (c.shown) {
                // Such a mesh prints its transform line alone, so the last line is the one with
                // the name for both commands.
                EXPECT_EQ(Lines(out_.str()).back().rfind(std::string(c.shown) + " pos 0 0 0", 0), 0u) << out_.str();
            } else {
                EXPECT_EQ(Lines(err_.str()),
                          std::vector<std::string>{"error: line 2: the object name " + tshost::QuoteWord(c.name) +
                                                   " holds control characters or bytes that are not UTF-8"});
                // The load message is all there is: `show objects` found nothing, so the refused
                // name left no object behind.
                EXPECT_EQ(Lines(out_.str()),
                          std::vector<std::string>{"console: Quorvane Software: Tap-Step successfully loaded."});
            }
        }
    }
}

TEST_F(SessionLines, ClickTakesWhatTheWindowShowsCommandAnyId) {
    Start();
    // Neither command works without a window, though `command` takes any ID once there is one.
    ASSERT_EQ(Run("command 5050\nclick 10011\n"), 1);
    EXPECT_EQ(Lines(err_.str()),
              (std::vector<std::string>{"error: line 1: no dialog window is open",
                                        "error: line 2: no dialog window is open"}));
    ASSERT_EQ(Run("run\n"), 0) << err_.str();
    // Called for its side effect: it throws away what `run` sent, so that the first case sees its
    // own message only.
    Commands();
    // The same IDs go through both commands. `click` refuses what the window does not show (4242,
    // 10003, 5051, 0) and what is disabled (10007), while `command` passes all of them on. The
    // lowest Int32 is passed too, and 2147483648, one above the highest, is refused.
    const struct {
        const char* line;
        const char* error;  // null: the dialog's command handler gets the ID
        int32_t id;
    } cases[] = {
        {"click 10011", nullptr, 10011},
        {"click 5057", nullptr, 5057},
        {"click 10006", nullptr, 10006},
        {"click 4242", "the dialog shows no gadget or menu item 4242", 0},
        {"click 10003", "the dialog shows no gadget or menu item 10003", 0},  // a chooser entry's value
        {"click 5051", "the dialog shows no gadget or menu item 5051", 0},
        {"click 0", "the dialog shows no gadget or menu item 0", 0},
        {"click 10007", "float 10007 is disabled", 0},  // the scale field, in move mode
        {"command 4242", nullptr, 4242},
        {"command 10003", nullptr, 10003},
        {"command 5051", nullptr, 5051},
        {"command 0", nullptr, 0},
        {"command -2147483648", nullptr, INT32_MIN},
        {"command 10007", nullptr, 10007},
        {"command 5057", nullptr, 5057},
        {"command", "command takes one ID", 0},
        {"command 1 2", "command takes one ID", 0},
        {"command x", "\"x\" is not an Int32", 0},
        {"command 2147483648", "\"2147483648\" is not an Int32", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), c.error ? 1 : 0) << c.line;
        EXPECT_EQ(err_.str(), c.error ? "error: line 1: " + std::string(c.error) + "\n" : "") << c.line;
        // One message with the given ID on success and none after an error: a refused line must
        // not reach the plug-in.
        EXPECT_EQ(Commands(), c.error ? std::vector<int32_t>{} : std::vector<int32_t>{c.id}) << c.line;
    }
}

// A session started on a preferences folder prepared beforehand.
struct StartedSession {
    // With write false the file is not made, as on a first start. The file has to be in place
    // before Start(), which reads it.
    explicit StartedSession(const std::string& prefsText, bool write = true) {
        if (write) WriteFile(prefs.path() + "/world.prefs", prefsText);
        tshost::SessionOptions o;
        o.pluginsDir = std::filesystem::path(TAPSTEP_PLUGIN_DIR).parent_path().generic_string();
        o.prefsDir = prefs.path();
        session = std::make_unique<tshost::Session>(o, out, err);
        started = session->Start();
    }
    // Empties out alone; err keeps everything since the start.
    int Run(const std::string& text) {
        out.str("");
        std::istringstream in(text);
        return session->Run(in);
    }
    TempDir prefs;
    std::ostringstream out, err;
    std::unique_ptr<tshost::Session> session;
    bool started = false;
};

// The output is connected before the host reads its preferences, so their one line shows.
TEST(SessionStart, ABadPreferencesFileGivesItsOneConsoleLine) {
    const std::string header = "tapstep-host preferences 1\n";
    struct Case {
        const char* what;
        bool write;
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"missing: the first start", false, "", ""},
        {"cut off", true, header + "1026699 5120 int32 10\n", ": line 3: no end line: the file is cut short"},
        {"malformed", true, header + "1026699 5120 int32 ten\nend 1\n", ": line 2: bad int32 value \"ten\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedSession s(c.text, c.write);
        ASSERT_TRUE(s.started) << s.err.str();
        // The start also prints the plug-in's own load message, so the lines about preferences are
        // picked out first.
        std::vector<std::string> lines;
        for (const auto& l : Lines(s.out.str()))
            if (l.find("preferences") != std::string::npos) lines.push_back(l);
        if (c.line.empty())
            EXPECT_TRUE(lines.empty()) << lines.front();
        else
            EXPECT_EQ(lines,
                      std::vector<std::string>{"console: host: preferences not read: " + s.prefs.path() +
                                               "/world.prefs" + c.line});
        EXPECT_EQ(s.Run("show prefs\n"), 0) << s.err.str();
        EXPECT_EQ(Lines(s.out.str()), std::vector<std::string>{"prefs 1026699 nothing stored"});
    }
}

// The plug-in's command first, then every other stored ID in order, each once.
TEST(SessionStart, ShowPrefsListsTheCommandThenEveryStoredId) {
    // A float is stored as the bits of its double: 0x3fe0000000000000 is 0.5 and
    // 0x3fb999999999999a is 0.1. The end line gives the number of entries, six here. The entry
    // marked empty holds no value and prints no line.
    StartedSession s(
        "tapstep-host preferences 1\n"
        "-5 7 bool true\n"
        "7 1 int32 -3\n"
        "1026699 5100 float 0x3fe0000000000000\n"
        "1026699 5130 bool false\n"
        "2000000000 empty\n"
        "2000000001 2 float 0x3fb999999999999a\n"
        "end 6\n");
    ASSERT_TRUE(s.started) << s.err.str();
    EXPECT_EQ(s.Run("show prefs\n"), 0) << s.err.str();
    EXPECT_EQ(Lines(s.out.str()),
              (std::vector<std::string>{
                  "pref 1026699 5100 float 0.5",
                  "pref 1026699 5130 bool false",
                  "pref -5 7 bool true",
                  "pref 7 1 int32 -3",
                  "pref 2000000001 2 float 0.1",
              }));
}

}  // namespace
}  // namespace tstest
