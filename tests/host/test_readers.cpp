// The host's file readers and writers: preferences store, string table, TIFF icon, numbers,
// and the file calls of the OS seam beneath them.
#include <bit>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <tuple>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "util/numfmt.h"
#include "os/os.h"
#include "os/os_extra.h"
#include "readers/prefs_file.h"
#include "readers/string_table.h"

namespace fs = std::filesystem;
using namespace tshost;

namespace {

// u8string() gives std::string in C++17 and std::u8string in C++20; copying through the iterators
// compiles for both and leaves the bytes unchanged.
std::string Utf8(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// Counterpart of Utf8(). Going through char8_t or u8path matters on Windows, where a path built
// from a plain char string is read in the system's code page and the non-ASCII folder names would
// come out wrong.
fs::path FromUtf8(const std::string& s) {
#if defined(__cpp_char8_t)
    return fs::path(std::u8string(s.begin(), s.end()));
#else
    return fs::u8path(s);
#endif
}

// The checkout's root, ending in a separator.
std::string SourceDir() {
#ifdef TAPSTEP_SOURCE_DIR
    return std::string(TAPSTEP_SOURCE_DIR) + "/";
#else
    // Cuts the known tail off __FILE__, so the literal must match where the file sits in the tree:
    // moving or renaming the file means changing it too. Compiled as plain
    // "tests/host/test_readers.cpp", nothing is left over and the root becomes "./".
    std::string f = __FILE__;
    std::string dir = f.substr(0, f.size() - std::strlen("tests/host/test_readers.cpp"));
    return dir.empty() ? "./" : dir;
#endif
}

std::string IconPath() { return SourceDir() + "res/tapstep.tif"; }

// Reads through the standard library instead of os::ReadFile, so a check on written bytes does not
// lean on the code under test. A file that cannot be opened gives an empty string, which none of
// the comparisons here expect.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(FromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Doubles are compared by their bits because == cannot do the job: it takes -0.0 and 0.0 for
// equal, and a NaN for different from itself.
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

double FromBits(uint64_t b) { return std::bit_cast<double>(b); }

// A fresh folder per test, with a non-ASCII name so the UTF-8 paths are exercised too.
class TempDir : public ::testing::Test {
protected:
    // The process ID keeps test programs running side by side apart, the serial keeps the tests of
    // one process apart. The folder is removed first because an ended process may have had the
    // same ID and left its files.
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               FromUtf8("tapstep-h\xc3\xb4te-" + std::to_string(os::ProcessId()) + "-" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken the write permission away (ReadOnlyFolderKeepsTheOldFile does),
        // and without it the files inside could not be deleted. The error_code overloads keep a
        // failed clean-up from throwing out of the fixture.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return Utf8(dir_ / FromUtf8(name)); }
    std::string Dir() const { return Utf8(dir_); }
    // Binary mode keeps "\n" a single byte on Windows, so the line ends in a test's text reach the
    // reader exactly as spelled. The result is not checked; a failed write shows up in the
    // expectations that follow.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// ---------------------------------------------------------------- preferences store

const std::string kHeader = "tapstep-host preferences 1\n";

// Plug-ins come out in ascending ID order, so -7 leads although it was added last, while the keys
// of one plug-in stay in the order they were set: 5130 before 5100. Floats are written as their 16
// hex digits, 1.1 being 0x3ff199999999999a.
TEST(PrefsFormat, WritesTheDocumentedLayout) {
    PrefsStore store;
    store[1026699].Set(5130, Value::Bool(false));
    store[1026699].Set(5100, Value::Float(1.1));
    store[1026699].Set(5120, Value::Int32(10));
    // The subscript alone creates the plug-in without entries. It takes a line of its own, "-7
    // empty", and that line counts: three values and one empty marker make "end 4".
    store[-7];
    EXPECT_EQ(FormatPrefs(store), kHeader +
                                      "-7 empty\n"
                                      "1026699 5130 bool false\n"
                                      "1026699 5100 float 0x3ff199999999999a\n"
                                      "1026699 5120 int32 10\n"
                                      "end 4\n");
}

// Builds a store out of extreme values, formats it, parses the text and compares field by field.
// Decimal text could not carry the NaN payloads, which is what the hex form of the floats is for.
TEST(PrefsFormat, FloatsIntsAndBoolsComeBackBitForBit) {
    const uint64_t floatBits[] = {
        Bits(0.1), Bits(-0.0), Bits(0.0), Bits(1.0), Bits(-1.5),
        Bits(5e-324),                  // smallest subnormal
        0x000fffffffffffffull,         // largest subnormal
        Bits(DBL_MIN), Bits(DBL_MAX), Bits(-DBL_MAX),
        Bits(std::numeric_limits<double>::infinity()), Bits(-std::numeric_limits<double>::infinity()),
        0x7ff8000000000abcull,         // quiet NaN with a payload
        0xfff8000000000001ull,         // negative NaN
        0x7ff0000000000001ull,         // signalling NaN
    };
    PrefsStore store;
    int32_t key = 0;
    // The 15 bit patterns take keys 0 to 14, so the keys set below (the two Int32 limits, -1 and
    // -2) collide with none of them.
    for (uint64_t b : floatBits) store[1026699].Set(key++, Value::Float(FromBits(b)));
    store[1026699].Set(INT32_MIN, Value::Int32(INT32_MIN));
    store[1026699].Set(INT32_MAX, Value::Int32(INT32_MAX));
    store[1026699].Set(-1, Value::Bool(true));
    store[1026699].Set(-2, Value::Bool(false));
    store[INT32_MIN].Set(0, Value::Int32(0));
    // A plug-in without entries has to survive the round trip as well; if its empty marker were
    // dropped on reading, the size check after the parse would fail.
    store[INT32_MAX];

    PrefsStore back;
    std::string error;
    ASSERT_EQ(ParsePrefs(FormatPrefs(store), "prefs.txt", back, error), PrefsRead::Ok) << error;
    ASSERT_EQ(back.size(), store.size());
    for (const auto& [id, c] : store) {
        ASSERT_TRUE(back.count(id)) << id;
        const auto& want = c.Entries();
        const auto& got = back[id].Entries();
        ASSERT_EQ(got.size(), want.size()) << id;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("plug-in " + std::to_string(id) + " entry " + std::to_string(i));
            EXPECT_EQ(got[i].key, want[i].key);  // order kept as entered
            ASSERT_EQ(got[i].value.type, want[i].value.type);
            // All three value fields are compared whatever the type is, so a field that the type
            // does not use must also come back as it was.
            EXPECT_EQ(got[i].value.b, want[i].value.b);
            EXPECT_EQ(got[i].value.i, want[i].value.i);
            EXPECT_EQ(Bits(got[i].value.f), Bits(want[i].value.f));
        }
    }
}

// One malformed file: the text, the line the error must name and a piece of the reason. The name
// becomes part of the test's name, where GoogleTest takes only letters, digits and underscores,
// and it must be unique within the suite.
struct BadPrefs {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class PrefsRejects : public ::testing::TestWithParam<BadPrefs> {};

TEST_P(PrefsRejects, WithFileLineAndReason) {
    // The store is filled beforehand because an empty one would prove nothing: a refused file has
    // to clear what the caller passed in, not just add nothing to it.
    const BadPrefs& c = GetParam();
    PrefsStore out;
    out[1].Set(1, Value::Int32(1));  // must not survive a failed read
    std::string error;
    EXPECT_EQ(ParsePrefs(c.text, "prefs.txt", out, error), PrefsRead::Bad);
    EXPECT_TRUE(out.empty());
    const std::string where = "prefs.txt: line " + std::to_string(c.line) + ": ";
    // rfind with position 0 can match only at the start, so a result of 0 means that the error
    // begins with the file and line.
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
        BadPrefs{"NulInValue", kHeader + std::string("1 2 int32 3\0", 12) + "\nend 1\n", 2, "bad int32 value \"3\\x00\""}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Cuts the text at each length short of the last newline. Dropping the final two characters turns
// "end 12" into "end 1", a well-formed end line, so only comparing the count with the 12 entries
// read can refuse it.
TEST(PrefsFormat, EveryCutOfAFileIsDetected) {
    PrefsStore store;
    for (int32_t k = 0; k < 12; ++k) store[1026699].Set(5100 + k, Value::Float(k * 0.1));
    const std::string text = FormatPrefs(store);  // ends "end 12\n": a cut may leave "end 1"
    // The bound n + 1 < size stops at size - 2. The cut at size - 1 loses just the final newline
    // and is the one that must be accepted, checked after the loop.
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

// The carriage return must be dropped before the fields are read, otherwise the header's version
// would be "1\r" and the value "true\r". The fallback given to GetBool is false, so true can only
// come from the file.
TEST(PrefsFormat, AcceptsWindowsLineEnds) {
    PrefsStore out;
    std::string error;
    ASSERT_EQ(ParsePrefs("tapstep-host preferences 1\r\n1 2 bool true\r\nend 1\r\n", "p", out, error), PrefsRead::Ok)
        << error;
    EXPECT_TRUE(out[1].GetBool(2, false));
}

using PrefsFile = TempDir;

TEST_F(PrefsFile, WriteThenReadBack) {
    PrefsStore store;
    // Negative zero shows whether the sign bit reaches the disk. The fallback in the later
    // GetFloat is 1, so a lost entry cannot pass for it either.
    store[1026699].Set(5100, Value::Float(-0.0));
    store[1026699].Set(5120, Value::Int32(10));
    const std::string path = Path("prefs.txt");
    std::string error;
    ASSERT_TRUE(WritePrefsFile(path, store, error)) << error;
    // The changed value makes the second save tell itself apart from the first: reading 11 back
    // proves that the existing file was replaced and not left standing.
    store[1026699].Set(5120, Value::Int32(11));
    ASSERT_TRUE(WritePrefsFile(path, store, error)) << error;  // over an existing file

    PrefsStore back;
    ASSERT_EQ(ReadPrefsFile(path, back, error), PrefsRead::Ok) << error;
    EXPECT_EQ(back[1026699].GetInt32(5120, 0), 11);
    EXPECT_EQ(Bits(back[1026699].GetFloat(5100, 1)), Bits(-0.0));
    EXPECT_EQ(os::ListDirectory(Dir()), std::vector<std::string>{"prefs.txt"});  // no temporary left
}

// Missing and Bad are different answers: nothing at that path, even when its folder is absent too,
// is Missing, while something that is there but cannot be read as preferences is Bad and comes
// with an error that names it.
TEST_F(PrefsFile, MissingUnreadableAndMalformed) {
    PrefsStore out;
    std::string error;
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

    // Cleared away so that the folder listing below can hold nothing but "taken"; a temporary file
    // left by the failed save would then stand out.
    fs::remove(FromUtf8(path));

    // Replacing fails: a folder stands where the file goes.
    const std::string folder = Path("taken");
    fs::create_directory(FromUtf8(folder));
    Write(folder + "/keep", "x");
    // A file cannot be put in place of a folder, so the save gets as far as its last step before
    // it fails. That is the case in which a temporary already exists and has to be cleaned up.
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
    // Each round plants something at the guessed name, saves, tries to create that very name and
    // removes the plant. The store does not change, so the expected text is the same in each
    // round; the first save creates the file and the later ones replace it.
    const std::string path = Path("world.prefs");
    const std::string victim = Path("victim.txt");
    Write(victim, "the user's other file");
    // Built the same way as the name it imitates: the path, ".tmp" and the process ID. With
    // process 123 that is "world.prefs.tmp123".
    const std::string guess = path + ".tmp" + std::to_string(os::ProcessId());
    struct Plant { const char* what; std::function<void(const std::string&)> make; };
    const Plant plants[] = {
        {"a folder", [](const std::string& at) { fs::create_directory(FromUtf8(at)); }},
        {"a file", [&](const std::string& at) { Write(at, "planted"); }},
#ifndef _WIN32
        {"a link to another file", [&](const std::string& at) { fs::create_symlink(FromUtf8(victim), FromUtf8(at)); }},
        {"a link to nowhere", [&](const std::string& at) { fs::create_symlink(FromUtf8(Path("made.txt")), FromUtf8(at)); }},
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
        // The call must both fail and set taken, which separates "the name is in use" from other
        // errors. A link counts as in use even when its target does not exist, so made.txt must
        // not appear.
        EXPECT_FALSE(os::WriteNewFileSynced(guess, "overwritten", taken, error));
        EXPECT_TRUE(taken) << error;
        EXPECT_EQ(ReadFileText(victim), "the user's other file");
        EXPECT_FALSE(fs::exists(FromUtf8(Path("made.txt"))));
        EXPECT_EQ(os::ListDirectory(Dir()).size(), 3u) << "the file, the victim and the plant, nothing else";
        // fs::remove deletes a link itself and not its target, so victim.txt stays for the next
        // round. The planted folder is empty, which remove needs as well.
        fs::remove(FromUtf8(guess));
    }
}

#ifndef _WIN32
// Dotfiles kept elsewhere: the save lands in the link's target, atomically, and the link stays.
TEST_F(PrefsFile, SaveWritesThroughTheUsersLink) {
    const std::string kept = Path("dotfiles");
    fs::create_directory(FromUtf8(kept));
    struct Case { const char* what; std::string link, target; std::vector<std::pair<std::string, std::string>> links; };
    // A relative link counts from the folder that holds it. In the chain, c.prefs leads to
    // dotfiles/c2.prefs, whose text "c.prefs" therefore means dotfiles/c.prefs. Resolved against
    // the first link's folder it would point back to the start and go round in a circle.
    const Case cases[] = {
        {"relative", Path("a.prefs"), kept + "/a.prefs", {{Path("a.prefs"), "dotfiles/a.prefs"}}},
        {"absolute", Path("b.prefs"), kept + "/b.prefs", {{Path("b.prefs"), kept + "/b.prefs"}}},
        {"chain", Path("c.prefs"), kept + "/c.prefs",
         {{Path("c.prefs"), "dotfiles/c2.prefs"}, {kept + "/c2.prefs", "c.prefs"}}},
    };
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [at, to] : c.links) fs::create_symlink(to, FromUtf8(at));
        for (int round = 0; round < 2; ++round) {  // the target missing, then there
            std::string error;
            // Stores 0 in the first round and 1 in the second, so a second save that changed
            // nothing would be noticed. The fallback of -1 in the read below matches neither.
            store[1].Set(2, Value::Int32(round));
            ASSERT_TRUE(WritePrefsFile(c.link, store, error)) << error;
            EXPECT_TRUE(fs::is_symlink(FromUtf8(c.link)));
            EXPECT_EQ(ReadFileText(c.target), FormatPrefs(store));
            PrefsStore back;
            ASSERT_EQ(ReadPrefsFile(c.link, back, error), PrefsRead::Ok) << error;
            EXPECT_EQ(back[1].GetInt32(2, -1), round);
        }
    }
    // Both folders are searched, since a temporary could be left beside the link as well as beside
    // the target.
    for (const std::string& folder : {Dir(), kept})
        for (const std::string& name : os::ListDirectory(folder))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << folder << "/" << name;
}

TEST_F(PrefsFile, LinksThatCannotBeFollowedRefuseTheSave) {
    PrefsStore store;
    store[1].Set(2, Value::Int32(3));
    std::string error;
    // A link that names itself never reaches a file, so following has to stop at some limit and
    // report it. The link must still be there afterwards: replacing it with a plain file would
    // count as a failure.
    fs::create_symlink("loop.prefs", FromUtf8(Path("loop.prefs")));
    EXPECT_FALSE(WritePrefsFile(Path("loop.prefs"), store, error));
    EXPECT_NE(error.find("too many levels of links"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(FromUtf8(Path("loop.prefs"))));

    // A link someone else planted in the folder redirects nothing.
    if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another user needs root";
    Write(Path("victim.txt"), "the user's other file");
    fs::create_symlink(FromUtf8(Path("victim.txt")), FromUtf8(Path("world.prefs")));
    // lchown changes the owner of the link itself. A plain chown would follow it and give
    // victim.txt away instead, leaving the link with its old owner and the refusal untested.
    ASSERT_EQ(::lchown(Path("world.prefs").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WritePrefsFile(Path("world.prefs"), store, error));
    EXPECT_NE(error.find("owned by another user"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(Path("victim.txt")), "the user's other file");
    EXPECT_TRUE(fs::is_symlink(FromUtf8(Path("world.prefs"))));
    // The exact listing shows that the refused saves left no temporary behind; loop.prefs is still
    // there from the first half of the test.
    EXPECT_EQ(os::ListDirectory(Dir()), (std::vector<std::string>{"loop.prefs", "victim.txt", "world.prefs"}));
}
#endif

TEST_F(PrefsFile, ReadOnlyFolderKeepsTheOldFile) {
    const std::string path = Path("prefs.txt");
    const std::string old = kHeader + "1 2 int32 1\nend 1\n";
    Write(path, old);
    // Read and execute without write: the file inside can still be opened and the folder listed,
    // but no name can be added or replaced, so the save has nowhere to put its temporary.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Tries the folder instead of asking who the user is, because root writes in spite of the
        // permissions. If the probe opens, the save would succeed too and the expectations below
        // would not hold.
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

// ---------------------------------------------------------------- string table

TEST(StringTable, ReadsEntriesEscapesAndUtf8) {
    // Takes in a byte order mark, both kinds of line end, tabs and spaces around the fields, an
    // empty text, a negative ID and a last line without a newline. The literals are split after
    // \x9f because a hex escape runs on as long as hex digits follow, and would swallow the "e".
    const std::string text =
        "\xef\xbb\xbf# Tap-Step strings\r\n"
        "\n"
        "10000 \"Tap-Step\"\r\n"
        "   # indented comment\n"
        "10001\t \"Moves, scales or rotates by a fixed step\"  \n"
        "10002 \"a \\\"quote\\\", a \\\\ and\\na line\\tand tab\"\n"
        "-5 \"\"\n"
        "2147483647 \"Gr\xc3\xbc\xc3\x9f""e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x91\x86\"";
    std::map<int32_t, std::string> out;
    std::string error;
    ASSERT_TRUE(ParseStringTable(text, "strings.str", out, error)) << error;
    std::map<int32_t, std::string> want = {
        {10000, "Tap-Step"},
        {10001, "Moves, scales or rotates by a fixed step"},
        {10002, "a \"quote\", a \\ and\na line\tand tab"},
        {-5, ""},
        {2147483647, "Gr\xc3\xbc\xc3\x9f""e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x91\x86"},
    };
    EXPECT_EQ(out, want);
}

// Same shape as BadPrefs: the line is the one the error must name, and says is looked for anywhere
// in the message.
struct BadStrings {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class StringTableRejects : public ::testing::TestWithParam<BadStrings> {};

TEST_P(StringTableRejects, WithFileLineAndReason) {
    const BadStrings& c = GetParam();
    // The stale entry has to be gone after the failure, so a caller cannot mistake an older table
    // for the contents of the refused file.
    std::map<int32_t, std::string> out = {{1, "stale"}};
    std::string error;
    EXPECT_FALSE(ParseStringTable(c.text, "strings.str", out, error));
    EXPECT_TRUE(out.empty());
    const std::string where = "strings.str: line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// Each case opens with a comment, a blank line and a good entry, so the line count is tested.
const std::string kLead = "# strings\n\n10000 \"Tap-Step\"\n";

INSTANTIATE_TEST_SUITE_P(
    Malformed, StringTableRejects,
    ::testing::Values(
        BadStrings{"Unclosed", kLead + "10001 \"Moves\n", 4, "missing closing quote"},
        BadStrings{"EscapedLastQuote", kLead + "10001 \"Moves\\\"\n", 4, "missing closing quote"},
        BadStrings{"BackslashAtEnd", kLead + "10001 \"Moves\\", 4, "missing closing quote"},
        BadStrings{"BadEscape", kLead + "10001 \"a\\qb\"\n", 4, "bad escape \\q"},
        BadStrings{"TextAfterQuote", kLead + "10001 \"a\" b\n", 4, "text after the closing quote"},
        BadStrings{"CommentAfterQuote", kLead + "10001 \"a\" # b\n", 4, "text after the closing quote"},
        BadStrings{"Duplicate", kLead + "10001 \"a\"\n10000 \"b\"\n", 5, "ID 10000 given twice (first on line 3)"},
        BadStrings{"NotUtf8", kLead + "10001 \"caf\xe9\"\n", 4, "invalid UTF-8"},
        BadStrings{"Overlong", kLead + "10001 \"\xc0\xaf\"\n", 4, "invalid UTF-8"},
        BadStrings{"Surrogate", kLead + "10001 \"\xed\xa0\x80\"\n", 4, "invalid UTF-8"},
        BadStrings{"CutSequence", kLead + "10001 \"\xe6\x97\"\n", 4, "invalid UTF-8"},
        BadStrings{"BadInComment", kLead + "# caf\xe9\n", 4, "invalid UTF-8"},
        BadStrings{"IdNotNumber", kLead + "name \"a\"\n", 4, "ID \"name\" is not an Int32"},
        BadStrings{"IdTooBig", kLead + "2147483648 \"a\"\n", 4, "not an Int32"},
        BadStrings{"NoId", kLead + "\"a\"\n", 4, "expected an ID"},
        BadStrings{"NoText", kLead + "10001\n", 4, "without a text"},
        BadStrings{"UnquotedText", kLead + "10001 Moves\n", 4, "double-quoted"},
        BadStrings{"NoSpace", kLead + "10001\"a\"\n", 4, "spaces between"},
        BadStrings{"ControlChar", kLead + std::string("10001 \"a\0b\"\n", 11), 4, "control character"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------- TIFF

TEST(Tiff, TheIconDecodesTopDown) {
    os::Image img;
    std::string error;
    ASSERT_TRUE(os::DecodeTiff(IconPath(), img, error)) << error;
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    ASSERT_EQ(img.rgba.size(), 32u * 32u);
    // Pixels lie row by row from the top, 32 to a row: (14, 6) is index 6 * 32 + 14 = 206.
    auto at = [&](int x, int y) { return img.rgba[y * 32 + x]; };
    // Red sits in the lowest byte and alpha in the highest, so an opaque pure red pixel is
    // 0xff0000ff. The shifts bind tighter than the mask, so no brackets are needed.
    auto r = [](uint32_t p) { return int(p & 0xff); };
    auto g = [](uint32_t p) { return int(p >> 8 & 0xff); };
    auto b = [](uint32_t p) { return int(p >> 16 & 0xff); };
    auto a = [](uint32_t p) { return int(p >> 24); };
    EXPECT_EQ(a(at(31, 0)), 0);  // transparent corner
    // Stricter than the alpha check before it: the colour bytes of a transparent pixel must be
    // zero as well.
    EXPECT_EQ(at(31, 0), 0u);
    // Red X arrow points right at mid height, green Y up at the top, blue Z down-left.
    for (auto [x, y, want] : {std::tuple{22, 18, 'r'}, std::tuple{14, 6, 'g'}, std::tuple{6, 26, 'b'}}) {
        uint32_t p = at(x, y);
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(a(p), 255);
        int mine = want == 'r' ? r(p) : want == 'g' ? g(p) : b(p);
        int others = want == 'r' ? std::max(g(p), b(p)) : want == 'g' ? std::max(r(p), b(p)) : std::max(r(p), g(p));
        // A margin of 80 over the stronger of the other two channels is asked for instead of an
        // exact colour, so smoothing or a small change of shade in the icon does not break the
        // test.
        EXPECT_GT(mine, others + 80) << std::hex << p;
    }
}

using TiffFile = TempDir;

TEST_F(TiffFile, UnreadableFilesFailWithAReason) {
    std::string icon;
    // The real icon is the source of the cut files, so they begin like a valid TIFF and fail only
    // where the data runs out. The first 8 bytes are just the header, which points to a directory
    // that is no longer there.
    ASSERT_TRUE(os::ReadFile(IconPath(), icon));
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0";
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"empty.tif", ""},
        {"text.tif", "hello, not an image\n"},
        {"png.tif", png},
        {"header-only.tif", icon.substr(0, 8)},
        {"cut-early.tif", icon.substr(0, 100)},
        {"cut-half.tif", icon.substr(0, icon.size() / 2)},
        {"cut-late.tif", icon.substr(0, icon.size() - 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Path(c.name), c.bytes);
        os::Image img;
        // A leftover width shows whether a failed decode resets the image; the checks below want 0
        // and no pixels.
        img.width = 7;
        std::string error;
        EXPECT_FALSE(os::DecodeTiff(Path(c.name), img, error));
        EXPECT_EQ(error.rfind(Path(c.name) + ": ", 0), 0u) << error;
        // The path and ": " take size + 2 characters, so anything longer means that a reason
        // follows.
        EXPECT_GT(error.size(), Path(c.name).size() + 2);
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.rgba.empty());
    }
    os::Image img;
    std::string error;
    EXPECT_FALSE(os::DecodeTiff(Path("missing.tif"), img, error));
    EXPECT_NE(error.find("missing.tif"), std::string::npos);
    EXPECT_FALSE(os::DecodeTiff(Dir(), img, error));
    EXPECT_FALSE(error.empty());
}

// A hand-made little-endian TIFF header: one 8-bit grey strip of the given size.
std::string GreyTiff(uint32_t width, uint32_t height) {
    // The length is given because the fourth byte of the signature is a NUL, at which a string
    // built from the bare literal would end.
    std::string s = std::string("II*\0", 4);
    auto u16 = [&](uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xff); };
    // Offset of the directory: it follows directly after the 8 header bytes, 4 of signature and 4
    // for this number.
    u32(8);
    const uint16_t kLong = 4, kShort = 3;
    struct Tag { uint16_t tag, type; uint32_t value; };
    // The entries stand in ascending tag order, as TIFF requires. Width times height is 32-bit
    // arithmetic and wraps for large sizes: 100000 by 100000 gives 1410065408, so the byte count
    // in such a file does not fit its dimensions.
    const Tag tags[] = {{256, kLong, width}, {257, kLong, height}, {258, kShort, 8}, {259, kShort, 1},
                        {262, kShort, 1},    {273, kLong, 200},    {277, kShort, 1}, {278, kLong, height},
                        {279, kLong, width * height}};
    u16(sizeof tags / sizeof tags[0]);
    // Each entry is 12 bytes: tag, type, a count of 1 and the value. A short value may be written
    // as 32 bits because in little-endian order its two bytes come first in the field.
    for (const Tag& t : tags) { u16(t.tag); u16(t.type); u32(1); u32(t.value); }
    u32(0);
    // Header, entry count, nine entries and the closing zero take 8 + 2 + 108 + 4 = 122 bytes,
    // which leaves room before the strip at 200. The resize fills the gap and the 16 pixel bytes
    // with 0x80, whatever size the header claims. More tags must still end before 200.
    s.resize(200 + 16, '\x80');
    return s;
}

TEST(Tiff, HandMadeFiles) {
    os::Image img;
    std::string error;
    const std::string small = GreyTiff(4, 4);
    ASSERT_TRUE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(small.data()), small.size(), img, error))
        << error;
    EXPECT_EQ(img.width, 4);
    // Grey 0x80 is repeated in red, green and blue, and the alpha that the file does not have
    // becomes 0xff.
    EXPECT_EQ(img.rgba[0], 0xff808080u);

    // Leaves 210 bytes, so 10 of the 16 pixel bytes remain after offset 200. The image still holds
    // the successful decode from above, and the failure must clear it.
    const std::string cut = small.substr(0, small.size() - 6);  // directory whole, pixels short
    EXPECT_FALSE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), img, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(img.rgba.empty());

    // The file is only 216 bytes long but claims ten thousand million pixels. The error must quote
    // the dimensions, so the refusal has to be about the size and not about the missing data.
    const std::string huge = GreyTiff(100000, 100000);
    EXPECT_FALSE(os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), img, error));
    EXPECT_NE(error.find("100000x100000"), std::string::npos) << error;
}

// ---------------------------------------------------------------- numbers

TEST(Numbers, FormatShortestThatReadsBack) {
    // Shortest refers to the digits, not to the characters: 1e15 is written out in full while 1e18
    // takes an exponent. The neighbour of 0.1 needs all 17 digits, since fewer would read back as
    // 0.1 itself.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-0.1, "-0.1"},
        {std::nextafter(0.1, 1.0), "0.10000000000000002"},
        {1e18, "1e+18"},
        {1e15, "1000000000000000"},
        {123456789012345.0, "123456789012345"},
        {0.0017453292519943296, "0.0017453292519943296"},
        {-0.0, "-0"},
        {0.0, "0"},
        {2.5, "2.5"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (auto [v, want] : cases) {
        EXPECT_EQ(FormatNumber(v), want);
        double back = 0;
        ASSERT_TRUE(ParseNumber(FormatNumber(v), back)) << want;
        // Both NaNs are written as "nan", which drops sign and payload, so their bits cannot be
        // expected back. For the other values the comparison by bits also catches a lost sign on
        // -0.
        if (!std::isnan(v)) {
            EXPECT_EQ(Bits(back), Bits(v)) << want;
        }
    }
}

TEST(Numbers, ParseIsStrict) {
    const std::pair<const char*, double> good[] = {
        {"1", 1}, {"+1", 1}, {"-0.5", -0.5}, {"1e3", 1000}, {".5", 0.5}, {"inf", INFINITY}, {"-inf", -INFINITY},
    };
    for (auto [s, want] : good) {
        double v = 0;
        EXPECT_TRUE(ParseNumber(s, v)) << s;
        EXPECT_EQ(v, want) << s;
    }
    // NaN has its own check because it is not equal to itself and would fail the EXPECT_EQ in the
    // table above.
    double v = 0;
    EXPECT_TRUE(ParseNumber("nan", v) && std::isnan(v));
    // The number has to fill the whole string: blanks, a second sign, hex or a decimal comma are
    // refused. 1e999 is refused as too large and does not turn into infinity, although the word
    // "inf" is accepted.
    for (const char* s : {"", "+", "-", " 1", "1 ", "1x", "0x10", "++1", "+-1", "1e", "1e999", "one", "1,5"}) {
        // Set again for each string, so a parser that writes to its result before it fails is
        // caught at the string that caused it.
        v = 42;
        EXPECT_FALSE(ParseNumber(s, v)) << '"' << s << '"';
        EXPECT_EQ(v, 42) << s;
    }
}

// ---------------------------------------------------------------- file calls of the OS seam

using OsFiles = TempDir;

TEST_F(OsFiles, FoldersListingReplaceAndRemove) {
    const std::string deep = Path("a/b\xc3\xa9/c");
    EXPECT_TRUE(os::MakeDirectories(deep));
    EXPECT_TRUE(os::MakeDirectories(deep));  // already there
    EXPECT_TRUE(os::IsDirectory(deep));

    Write(Path("z.txt"), "new");
    Write(Path("\xc3\xa9t\xc3\xa9.txt"), "old");
    Write(Path("B.txt"), "");
    // Names are compared by their UTF-8 bytes, without regard to language: B is 0x42, a 0x61, z
    // 0x7a and the first byte of the accented name 0xc3. Folders are listed along with files.
    EXPECT_EQ(os::ListDirectory(Dir()),
              (std::vector<std::string>{"B.txt", "a", "z.txt", "\xc3\xa9t\xc3\xa9.txt"}));  // byte order

    std::string error, data;
    ASSERT_TRUE(os::ReplaceFile(Path("z.txt"), Path("\xc3\xa9t\xc3\xa9.txt"), error)) << error;
    ASSERT_TRUE(os::ReadFile(Path("\xc3\xa9t\xc3\xa9.txt"), data));
    EXPECT_EQ(data, "new");
    // Replacing moves the file, so the source name must be gone. data still holds "new" from the
    // read before, which makes the next check show that a failed read empties it.
    EXPECT_FALSE(os::ReadFile(Path("z.txt"), data));
    EXPECT_TRUE(data.empty());

    // The source was moved away above, so this must fail; the message is expected to name the
    // destination.
    EXPECT_FALSE(os::ReplaceFile(Path("z.txt"), Path("y.txt"), error));
    EXPECT_NE(error.find("y.txt"), std::string::npos) << error;

    EXPECT_TRUE(os::RemoveFile(Path("B.txt")));
    // Removing a file that is already gone reports failure, so callers can tell the two outcomes
    // apart.
    EXPECT_FALSE(os::RemoveFile(Path("B.txt")));
    EXPECT_FALSE(os::IsDirectory(Path("\xc3\xa9t\xc3\xa9.txt")));
    EXPECT_FALSE(os::ReadFile(Dir(), data));
    // A NUL would otherwise cut the name short and reach a different file.
    EXPECT_FALSE(os::ReadFile(Path("\xc3\xa9t\xc3\xa9.txt") + std::string("\0x", 2), data));
    EXPECT_FALSE(os::OpenWithDesktop(Path("missing.pdf"), error));
    EXPECT_NE(error.find("missing.pdf"), std::string::npos) << error;
}

// Only regular files are read, and none above the reader's limit.
TEST_F(OsFiles, ReadTakesRegularFilesUpToTheLimit) {
    Write(Path("ten.txt"), "0123456789");
    // A null says marks the case that must succeed. Otherwise it is the text that must follow the
    // path, with a bare ": " where the wording is left open.
    struct Case { const char* what; std::string path; size_t limit; const char* says; bool missing; };
    // A vector, not an array, because the cases that need POSIX file types are appended below.
    std::vector<Case> cases = {
        {"at the limit", Path("ten.txt"), 10, nullptr, false},
        {"one byte over", Path("ten.txt"), 9, ": larger than 9 bytes", false},
        {"a folder", Dir(), 100, ": is a folder", false},
        {"nothing there", Path("none.txt"), 100, ": ", true},
        {"no folder on the way", Path("none/x.txt"), 100, ": ", true},
    };
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);  // nobody writes: a blocking open would wait for ever
    fs::create_symlink("/dev/zero", FromUtf8(Path("zero")));  // endless: a plain read would fill the memory
    fs::create_symlink(FromUtf8(Path("none.txt")), FromUtf8(Path("dangling")));
    cases.push_back({"a FIFO", Path("fifo"), 100, ": not a regular file", false});
    cases.push_back({"a device", Path("zero"), 1 << 20, ": not a regular file", false});
    // A link whose target does not exist counts as missing, just like a name with nothing behind
    // it.
    cases.push_back({"a link to nothing", Path("dangling"), 100, ": ", true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "stale", error;
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails
        // in either direction.
        bool missing = !c.missing;
        const bool ok = os::ReadFile(c.path, c.limit, out, error, &missing);
        EXPECT_EQ(missing, c.missing);
        if (!c.says) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(out, "0123456789");
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(error.rfind(c.path + c.says, 0), 0u) << error;
        // Needed for the cases whose says is just ": ": the prefix check alone would accept an
        // error that ends there without a reason.
        EXPECT_GT(error.size(), c.path.size() + 2) << error;
    }
}

#ifndef _WIN32
// A stand-in opener on PATH records what it was given; the name is full of shell syntax. It runs
// with the test's folder as the working folder, so a file that a shell made from the name's
// relative parts lands there, beside the ones the test made, and in no other folder.
TEST_F(OsFiles, DesktopOpenerGetsThePathAsOneArgument) {
    // Restores the working folder in its destructor, so a failed ASSERT that leaves the test early
    // cannot strand later tests in a folder that TearDown is about to delete. The member before is
    // initialised ahead of the constructor's body and so still records the old folder.
    struct WorkIn {
        fs::path before = fs::current_path();
        explicit WorkIn(const fs::path& dir) { fs::current_path(dir); }
        ~WorkIn() { fs::current_path(before); }
    } workIn(FromUtf8(Dir()));
    // Taken before the opener starts and compared at the end, so nothing else may add or remove
    // files in that folder while the test runs.
    const std::vector<std::string> outside = os::ListDirectory(Utf8(workIn.before));
    const std::string bin = Path("bin");
    ASSERT_TRUE(os::MakeDirectories(bin));
    // Writes the number of arguments and then each one on its own line. The record is made under
    // another name and renamed when complete, so the loop that waits for opener.log cannot read
    // half of it.
    Write(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$TAPSTEP_OPENER_LOG.part\"\n"
                             "mv \"$TAPSTEP_OPENER_LOG.part\" \"$TAPSTEP_OPENER_LOG\"\n");
    fs::permissions(FromUtf8(bin + "/xdg-open"), fs::perms::owner_all);
    // The variables stay unexpanded in the file name. If a shell took the name apart, the three
    // forms of command (after a semicolon, in $() and in backquotes) would create opener.log.1, .2
    // and .3, each traceable to its form.
    const std::string doc =
        Path("a b; touch $TAPSTEP_OPENER_LOG.1 $(touch $TAPSTEP_OPENER_LOG.2) `touch $TAPSTEP_OPENER_LOG.3`.pdf");
    Write(doc, "%PDF");
    const std::string log = Path("opener.log");

    const char* oldPath = std::getenv("PATH");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string savedPath = oldPath ? oldPath : "";
    // The test's folder goes first, so its xdg-open is found ahead of an installed one; the rest
    // of PATH stays because the script itself needs mv.
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    setenv("TAPSTEP_OPENER_LOG", log.c_str(), 1);
    std::string error;
    const bool started = os::OpenWithDesktop(doc, error);
    // The environment is put back before the ASSERT, which returns from the test on failure and
    // would otherwise leave the changed PATH to the tests that follow.
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("TAPSTEP_OPENER_LOG");
    ASSERT_TRUE(started) << error;

    // The opener runs on its own; wait for its record, without a deadline to meet.
    std::string got;
    // Up to 500 tries 10 ms apart, about five seconds, ending as soon as the log can be read. If
    // it never appears, got stays empty and the next expectation fails.
    for (int i = 0; i < 500 && !os::ReadFile(log, got); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count: the path with all its blanks arrived in one piece.
    EXPECT_EQ(got, "1\n" + doc + "\n");
    for (const char* n : {".1", ".2", ".3"}) EXPECT_FALSE(os::PathExists(log + n)) << "a shell ran " << n;
    // The complete contents expected in the folder, sorted to match the byte order of
    // ListDirectory. opener.log.part is not among them because the script's mv has renamed it by
    // the time the log can be read.
    std::vector<std::string> made = {"bin", fs::path(doc).filename().string(), "opener.log"};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(os::ListDirectory(Dir()), made);
    EXPECT_EQ(os::ListDirectory(Utf8(workIn.before)), outside);
}
#endif

} // namespace
