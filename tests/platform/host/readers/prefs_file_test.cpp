// The host's preferences store: its format, reading it back bit for bit, and the file beside its
// neighbours, links and folders that refuse writes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "os/os.h"
#include "os/os_extra.h"
#include "readers/prefs_file.h"
#include "bits.h"
#include "folders.h"

namespace fs = std::filesystem;
using namespace tshost;
using namespace tstest;

namespace {

// Exercises the preferences store at two levels: FormatPrefs and ParsePrefs turn a PrefsStore into
// text and back in memory, and WritePrefsFile and ReadPrefsFile do the same with a file. The
// format tests demand exact text, exact bits and a line number for damage. The file tests also
// look at what else lies in the folder after a save, since a save goes through a temporary file
// that must not stay. Tests that need links are left out on Windows. kHeader is the first line a
// file must have, and its 1 is the format version.
const std::string kHeader = "tapstep-host preferences 1\n";

// Plug-in IDs come out in ascending order, so -7 precedes 1026699, while the entries of one
// plug-in keep the order they were set in, 5130 before 5100. A float is written as its 64 bits in
// hex, which loses nothing.
TEST(PrefsFormat, WritesTheDocumentedLayout) {
    PrefsStore store;
    store[1026699].Set(5130, Value::Bool(false));
    store[1026699].Set(5100, Value::Float(1.1));
    store[1026699].Set(5120, Value::Int32(10));
    // Indexing alone creates a plug-in without entries. It gets a line of its own, and that line
    // is counted: three entries and one empty plug-in give "end 4".
    store[-7];
    EXPECT_EQ(FormatPrefs(store),
              kHeader +
                  "-7 empty\n"
                  "1026699 5130 bool false\n"
                  "1026699 5100 float 0x3ff199999999999a\n"
                  "1026699 5120 int32 10\n"
                  "end 4\n");
}

TEST(PrefsFormat, FloatsIntsAndBoolsComeBackBitForBit) {
    // Values that decimal text could easily lose: the sign of zero, subnormals, infinities and the
    // payload bits of a NaN. The NaNs are given as raw bits to fix their sign and payload.
    const uint64_t floatBits[] = {
        Bits(0.1),
        Bits(-0.0),
        Bits(0.0),
        Bits(1.0),
        Bits(-1.5),
        Bits(5e-324),           // smallest subnormal
        0x000fffffffffffffull,  // largest subnormal
        Bits(DBL_MIN),
        Bits(DBL_MAX),
        Bits(-DBL_MAX),
        Bits(std::numeric_limits<double>::infinity()),
        Bits(-std::numeric_limits<double>::infinity()),
        0x7ff8000000000abcull,  // quiet NaN with a payload
        0xfff8000000000001ull,  // negative NaN
        0x7ff0000000000001ull,  // signalling NaN
    };
    PrefsStore store;
    int32_t key = 0;
    for (uint64_t b : floatBits) store[1026699].Set(key++, Value::Float(FromBits(b)));
    store[1026699].Set(INT32_MIN, Value::Int32(INT32_MIN));
    store[1026699].Set(INT32_MAX, Value::Int32(INT32_MAX));
    store[1026699].Set(-1, Value::Bool(true));
    store[1026699].Set(-2, Value::Bool(false));
    store[INT32_MIN].Set(0, Value::Int32(0));
    store[INT32_MAX];

    PrefsStore back;
    std::string error;
    ASSERT_EQ(ParsePrefs(FormatPrefs(store), "prefs.txt", back, error), PrefsRead::Ok) << error;
    ASSERT_EQ(back.size(), store.size());
    for (const auto& [id, c] : store) {
        // Checked first because back[id] below would create a missing plug-in, and one without
        // entries would then pass unnoticed.
        ASSERT_TRUE(back.count(id)) << id;
        const auto& want = c.Entries();
        const auto& got = back[id].Entries();
        ASSERT_EQ(got.size(), want.size()) << id;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("plug-in " + std::to_string(id) + " entry " + std::to_string(i));
            EXPECT_EQ(got[i].key, want[i].key);  // order kept as entered
            ASSERT_EQ(got[i].value.type, want[i].value.type);
            // All three members are compared whatever the type, so those the type does not use
            // must match too.
            EXPECT_EQ(got[i].value.b, want[i].value.b);
            EXPECT_EQ(got[i].value.i, want[i].value.i);
            // Compared as bits: a NaN is not equal to itself and -0.0 equals 0.0, so == would fail
            // on the first and miss the second.
            EXPECT_EQ(Bits(got[i].value.f), Bits(want[i].value.f));
        }
    }
}

// text is a std::string because one row carries a NUL, where a plain char pointer would end. says
// is only a part of the message, so the rest of the wording may change.
struct BadPrefs {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class PrefsRejects : public ::testing::TestWithParam<BadPrefs> {};

TEST_P(PrefsRejects, WithFileLineAndReason) {
    const BadPrefs& c = GetParam();
    PrefsStore out;
    out[1].Set(1, Value::Int32(1));  // must not survive a failed read
    std::string error;
    EXPECT_EQ(ParsePrefs(c.text, "prefs.txt", out, error), PrefsRead::Bad);
    EXPECT_TRUE(out.empty());
    const std::string where = "prefs.txt: line " + std::to_string(c.line) + ": ";
    // rfind from position 0 can match only at the very start, so the message has to begin with the
    // file and line.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, PrefsRejects,
    ::testing::Values(
        BadPrefs{"Empty", "", 1, "empty file"},
        BadPrefs{"NoHeader", "1026699 5120 int32 10\nend 1\n", 1, "not a preferences file"},
        BadPrefs{"OtherVersion", "tapstep-host preferences 2\nend 0\n", 1, "unsupported version \"2\""},
        BadPrefs{"UnknownType", kHeader + "1 2 int32 3\n1 3 dbl 1.5\nend 2\n", 3, "unknown type \"dbl\""},
        BadPrefs{"BadBool", kHeader + "1 2 bool yes\nend 1\n", 2, "bad bool value \"yes\""},
        BadPrefs{"IntTooBig", kHeader + "1 2 int32 2147483648\nend 1\n", 2, "bad int32 value"},
        BadPrefs{"IntWithPlus", kHeader + "1 2 int32 +5\nend 1\n", 2, "bad int32 value"},
        BadPrefs{"FloatShort", kHeader + "1 2 float 0x3fb99999999999\nend 1\n", 2, "bad float value"},
        BadPrefs{"FloatDecimal", kHeader + "1 2 float 0.1\nend 1\n", 2, "bad float value"},
        BadPrefs{"FloatNotHex", kHeader + "1 2 float 0x3fb999999999999g\nend 1\n", 2, "bad float value"},
        BadPrefs{"KeyTooBig", kHeader + "1 4294967296 int32 1\nend 1\n", 2, "key \"4294967296\" is not an Int32"},
        BadPrefs{"IdNotNumber", kHeader + "tapstep 2 int32 1\nend 1\n", 2, "plug-in ID \"tapstep\" is not an Int32"},
        BadPrefs{"IdTooSmall", kHeader + "-2147483649 2 int32 1\nend 1\n", 2, "not an Int32"},
        BadPrefs{"FieldMissing", kHeader + "1 2 int32\nend 1\n", 2, "expected"},
        BadPrefs{"FieldExtra", kHeader + "1 2 int32 3 4\nend 1\n", 2, "expected"},
        BadPrefs{"DuplicateKey", kHeader + "1 2 int32 3\n1 2 bool true\nend 2\n", 3, "given twice (first on line 2)"},
        BadPrefs{"EmptyThenEntries", kHeader + "1 empty\n1 2 int32 3\nend 2\n", 3, "marked empty on line 2"},
        BadPrefs{"EntriesThenEmpty", kHeader + "1 2 int32 3\n1 empty\nend 2\n", 3, "marked empty but has entries"},
        BadPrefs{"CountTooHigh", kHeader + "1 2 int32 3\nend 2\n", 3, "counts 2 entries, the file has 1"},
        BadPrefs{"CountNotNumber", kHeader + "end x\n", 2, "expected \"end COUNT\""},
        BadPrefs{"CountNegative", kHeader + "end -0\n", 2, "expected \"end COUNT\""},
        BadPrefs{"NoEndLine", kHeader + "1 2 int32 3\n", 3, "cut short"},
        BadPrefs{"CutInLine", kHeader + "1 2 int32 3\n1 3 bool tr", 3, "bad bool value \"tr\""},
        BadPrefs{"AfterEnd", kHeader + "1 2 int32 3\nend 1\ngarbage\n", 4, "text after the end line"},
        BadPrefs{"BlankAfterEnd", kHeader + "end 0\n\n", 3, "text after the end line"},
        BadPrefs{"NulInValue", kHeader + std::string("1 2 int32 3\0", 12) + "\nend 1\n", 2,
                 "bad int32 value \"3\\x00\""}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PrefsFormat, EveryCutOfAFileIsDetected) {
    PrefsStore store;
    for (int32_t k = 0; k < 12; ++k) store[1026699].Set(5100 + k, Value::Float(k * 0.1));
    const std::string text = FormatPrefs(store);  // ends "end 12\n": a cut may leave "end 1"
    // The last n is size() - 2, which leaves out the text that lacks only its final newline. A cut
    // that ends in "end 1" still reads as a whole line; it is refused because 12 entries came
    // before it, not 1.
    for (size_t n = 0; n + 1 < text.size(); ++n) {
        PrefsStore out;
        std::string error;
        EXPECT_EQ(ParsePrefs(text.substr(0, n), "prefs.txt", out, error), PrefsRead::Bad) << "cut at " << n;
        EXPECT_TRUE(out.empty());
    }
    // Only the last newline may go missing.
    PrefsStore out;
    std::string error;
    EXPECT_EQ(ParsePrefs(text.substr(0, text.size() - 1), "prefs.txt", out, error), PrefsRead::Ok) << error;
}

// The carriage return must be dropped from header, entry and end lines alike; left on, it would
// turn "true" into a bad bool value.
TEST(PrefsFormat, AcceptsWindowsLineEnds) {
    PrefsStore out;
    std::string error;
    ASSERT_EQ(ParsePrefs("tapstep-host preferences 1\r\n1 2 bool true\r\nend 1\r\n", "p", out, error), PrefsRead::Ok)
        << error;
    EXPECT_TRUE(out[1].GetBool(2, false));
}

using PrefsFile = FolderTest;

TEST_F(PrefsFile, WriteThenReadBack) {
    PrefsStore store;
    store[1026699].Set(5100, Value::Float(-0.0));
    store[1026699].Set(5120, Value::Int32(10));
    const std::string path = Path("prefs.txt");
    std::string error;
    ASSERT_TRUE(WritePrefsFile(path, store, error)) << error;
    store[1026699].Set(5120, Value::Int32(11));
    ASSERT_TRUE(WritePrefsFile(path, store, error)) << error;  // over an existing file

    PrefsStore back;
    ASSERT_EQ(ReadPrefsFile(path, back, error), PrefsRead::Ok) << error;
    EXPECT_EQ(back[1026699].GetInt32(5120, 0), 11);
    // The default 1 would show a lost entry, and comparing bits shows a lost sign, since -0.0 ==
    // 0.0 holds.
    EXPECT_EQ(Bits(back[1026699].GetFloat(5100, 1)), Bits(-0.0));
    EXPECT_EQ(os::ListDirectory(Dir()), std::vector<std::string>{"prefs.txt"});  // no temporary left
}

TEST_F(PrefsFile, MissingUnreadableAndMalformed) {
    PrefsStore out;
    std::string error;
    // Missing and Bad are kept apart: no file, even for want of its folder, is Missing, while
    // something at the path that cannot be read as preferences is Bad.
    EXPECT_EQ(ReadPrefsFile(Path("none.txt"), out, error), PrefsRead::Missing);
    EXPECT_EQ(ReadPrefsFile(Path("no-folder/prefs.txt"), out, error), PrefsRead::Missing);

    fs::create_directory(FromUtf8(Path("folder")));
    EXPECT_EQ(ReadPrefsFile(Path("folder"), out, error), PrefsRead::Bad);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;

    Write(Path("bad.txt"), kHeader + "1 2 int32 3\n");
    EXPECT_EQ(ReadPrefsFile(Path("bad.txt"), out, error), PrefsRead::Bad);
    EXPECT_EQ(error.rfind(Path("bad.txt") + ": line 3: ", 0), 0u) << error;
    EXPECT_TRUE(out.empty());
}

TEST_F(PrefsFile, FailedWriteKeepsTheOldFile) {
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    const std::string path = Path("prefs.txt");
    const std::string old = kHeader + "1 2 int32 1\nend 1\n";
    Write(path, old);
    std::string error, now;

    fs::remove(FromUtf8(path));

    // Replacing fails: a folder stands where the file goes.
    const std::string folder = Path("taken");
    fs::create_directory(FromUtf8(folder));
    Write(folder + "/keep", "x");
    EXPECT_FALSE(WritePrefsFile(folder, store, error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_TRUE(os::IsDirectory(folder));
    EXPECT_EQ(os::ListDirectory(Dir()), std::vector<std::string>{"taken"});  // temporary removed

    // Creating the temporary fails: no such folder.
    EXPECT_FALSE(WritePrefsFile(Path("gone/prefs.txt"), store, error));
    EXPECT_FALSE(error.empty());
}

// Whatever stands at a name the temporary file could take (here the name this process's
// saves once used) is neither written, nor followed, nor in the way.
TEST_F(PrefsFile, PlantedNamesBesideTheFileAreLeftAlone) {
    const std::string path = Path("world.prefs");
    const std::string victim = Path("victim.txt");
    Write(victim, "the user's other file");
    // The name is the file's own plus ".tmp" and the process ID. Each plant in turn is put exactly
    // here.
    const std::string guess = path + ".tmp" + std::to_string(os::ProcessId());
    struct Plant {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // A save that opened this name and followed a link would overwrite victim.txt or, through the
    // link to nowhere, create made.txt. The checks below look for both.
    const Plant plants[] = {
        {"a folder", [](const std::string& at) { fs::create_directory(FromUtf8(at)); }},
        {"a file", [&](const std::string& at) { Write(at, "planted"); }},
#ifndef _WIN32
        {"a link to another file", [&](const std::string& at) { fs::create_symlink(FromUtf8(victim), FromUtf8(at)); }},
        {"a link to nowhere",
         [&](const std::string& at) { fs::create_symlink(FromUtf8(Path("made.txt")), FromUtf8(at)); }},
#endif
    };
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        p.make(guess);
        std::string error;
        ASSERT_TRUE(WritePrefsFile(path, store, error)) << error;
        EXPECT_EQ(ReadFileText(path), FormatPrefs(store));
        EXPECT_EQ(ReadFileText(victim), "the user's other file");
        EXPECT_FALSE(fs::exists(FromUtf8(Path("made.txt"))));

        // Creating that very name is refused, and nothing behind it is touched.
        bool taken = false;
        // WriteNewFileSynced must only create. It returns false when anything stands at the name,
        // a dangling link included, and sets taken so that the caller can tell why.
        EXPECT_FALSE(os::WriteNewFileSynced(guess, "overwritten", taken, error));
        EXPECT_TRUE(taken) << error;
        EXPECT_EQ(ReadFileText(victim), "the user's other file");
        EXPECT_FALSE(fs::exists(FromUtf8(Path("made.txt"))));
        EXPECT_EQ(os::ListDirectory(Dir()).size(), 3u) << "the file, the victim and the plant, nothing else";
        // Frees the name for the next plant. On a link this removes the link itself, not what it
        // points to.
        fs::remove(FromUtf8(guess));
    }
}

#ifndef _WIN32
// Dotfiles kept elsewhere: the save lands in the link's target, atomically, and the link stays.
TEST_F(PrefsFile, SaveWritesThroughTheUsersLink) {
    const std::string kept = Path("dotfiles");
    fs::create_directory(FromUtf8(kept));
    struct Case {
        const char* what;
        std::string link, target;
        std::vector<std::pair<std::string, std::string>> links;
    };
    // A relative target counts from the folder its link is in. In the chain, c.prefs leads to
    // dotfiles/c2.prefs, whose target "c.prefs" therefore means dotfiles/c.prefs; taken from the
    // outer folder it would lead back to the first link and loop.
    const Case cases[] = {
        {"relative", Path("a.prefs"), kept + "/a.prefs", {{Path("a.prefs"), "dotfiles/a.prefs"}}},
        {"absolute", Path("b.prefs"), kept + "/b.prefs", {{Path("b.prefs"), kept + "/b.prefs"}}},
        {"chain",
         Path("c.prefs"),
         kept + "/c.prefs",
         {{Path("c.prefs"), "dotfiles/c2.prefs"}, {kept + "/c2.prefs", "c.prefs"}}},
    };
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [at, to] : c.links) fs::create_symlink(to, FromUtf8(at));
        // Round 0 saves through a dangling link and has to create the target; round 1 replaces it.
        // The round number is also the saved value, so a stale file would be noticed.
        for (int round = 0; round < 2; ++round) {  // the target missing, then there
            std::string error;
            store[1].Set(2, Value::Int32(round));
            ASSERT_TRUE(WritePrefsFile(c.link, store, error)) << error;
            // Replacing the link's own path would put a plain file there and leave the target as
            // it was; this catches it.
            EXPECT_TRUE(fs::is_symlink(FromUtf8(c.link)));
            EXPECT_EQ(ReadFileText(c.target), FormatPrefs(store));
            PrefsStore back;
            ASSERT_EQ(ReadPrefsFile(c.link, back, error), PrefsRead::Ok) << error;
            EXPECT_EQ(back[1].GetInt32(2, -1), round);
        }
    }
    // Both folders are searched, since a temporary could be left beside the link or beside its
    // target.
    for (const std::string& folder : {Dir(), kept})
        for (const std::string& name : os::ListDirectory(folder))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << folder << "/" << name;
}

TEST_F(PrefsFile, LinksThatCannotBeFollowedRefuseTheSave) {
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    std::string error;
    // The link names itself, so following it never ends; the save must give up with an error and
    // leave the link in place.
    fs::create_symlink("loop.prefs", FromUtf8(Path("loop.prefs")));
    EXPECT_FALSE(WritePrefsFile(Path("loop.prefs"), store, error));
    EXPECT_NE(error.find("too many levels of links"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(FromUtf8(Path("loop.prefs"))));

    // A link someone else planted in the folder redirects nothing.
    if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another user needs root";
    Write(Path("victim.txt"), "the user's other file");
    fs::create_symlink(FromUtf8(Path("victim.txt")), FromUtf8(Path("world.prefs")));
    // lchown changes the owner of the link itself, where chown would follow it to victim.txt. The
    // checks after it mean something only if the link really belongs to another user, hence the
    // ASSERT.
    ASSERT_EQ(::lchown(Path("world.prefs").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WritePrefsFile(Path("world.prefs"), store, error));
    EXPECT_NE(error.find("owned by another user"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(Path("victim.txt")), "the user's other file");
    EXPECT_TRUE(fs::is_symlink(FromUtf8(Path("world.prefs"))));
    // loop.prefs is left from the first half of the test; a temporary would show up as a fourth
    // name.
    EXPECT_EQ(os::ListDirectory(Dir()), (std::vector<std::string>{"loop.prefs", "victim.txt", "world.prefs"}));
}
#endif

TEST_F(PrefsFile, ReadOnlyFolderKeepsTheOldFile) {
    const std::string path = Path("prefs.txt");
    const std::string old = kHeader + "1 2 int32 1\nend 1\n";
    Write(path, old);
    // Without write permission no name can be added or replaced in the folder, but prefs.txt can
    // still be read and the folder listed, which the checks at the end need.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Tries the permission out directly: where a file can still be created, the save could
        // succeed as well and its failure could not be tested.
        std::ofstream probe(dir_ / "probe");
        if (probe) GTEST_SKIP() << "folder permissions are not enforced here (root, or Windows)";
    }
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    std::string error;
    EXPECT_FALSE(WritePrefsFile(path, store, error));
    EXPECT_NE(error.find("prefs.txt"), std::string::npos) << error;
    std::string now;
    ASSERT_TRUE(os::ReadFile(path, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(os::ListDirectory(Dir()), std::vector<std::string>{"prefs.txt"});
}

}  // namespace
