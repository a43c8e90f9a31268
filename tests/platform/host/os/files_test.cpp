// The file calls of the operating-system layer: folders, listing, replacing, reading within a
// limit, and the desktop opener.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "os/os.h"
#include "os/os_extra.h"
#include "folders.h"

namespace fs = std::filesystem;
using namespace tshost;
using namespace tstest;

namespace {

using OsFiles = FolderTest;

TEST_F(OsFiles, FoldersListingReplaceAndRemove) {
    const std::string deep = Path("a/b\xc3\xa9/c");
    EXPECT_TRUE(os::MakeDirectories(deep));
    EXPECT_TRUE(os::MakeDirectories(deep));  // already there
    EXPECT_TRUE(os::IsDirectory(deep));

    Write(Path("z.txt"), "new");
    Write(Path("\xc3\xa9t\xc3\xa9.txt"), "old");
    Write(Path("B.txt"), "");
    EXPECT_EQ(os::ListDirectory(Dir()),
              (std::vector<std::string>{"B.txt", "a", "z.txt", "\xc3\xa9t\xc3\xa9.txt"}));  // byte order

    std::string error, data;
    ASSERT_TRUE(os::ReplaceFile(Path("z.txt"), Path("\xc3\xa9t\xc3\xa9.txt"), error)) << error;
    ASSERT_TRUE(os::ReadFile(Path("\xc3\xa9t\xc3\xa9.txt"), data));
    EXPECT_EQ(data, "new");
    EXPECT_FALSE(os::ReadFile(Path("z.txt"), data));
    EXPECT_TRUE(data.empty());

    EXPECT_FALSE(os::ReplaceFile(Path("z.txt"), Path("y.txt"), error));
    EXPECT_NE(error.find("y.txt"), std::string::npos) << error;

    EXPECT_TRUE(os::RemoveFile(Path("B.txt")));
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
    struct Case {
        const char* what;
        std::string path;
        size_t limit;
        const char* says;
        bool missing;
    };
    std::vector<Case> cases = {
        {"at the limit", Path("ten.txt"), 10, nullptr, false},
        {"one byte over", Path("ten.txt"), 9, ": larger than 9 bytes", false},
        {"a folder", Dir(), 100, ": is a folder", false},
        {"nothing there", Path("none.txt"), 100, ": ", true},
        {"no folder on the way", Path("none/x.txt"), 100, ": ", true},
    };
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);       // nobody writes: a blocking open would wait for ever
    fs::create_symlink("/dev/zero", FromUtf8(Path("zero")));  // endless: a plain read would fill the memory
    fs::create_symlink(FromUtf8(Path("none.txt")), FromUtf8(Path("dangling")));
    cases.push_back({"a FIFO", Path("fifo"), 100, ": not a regular file", false});
    cases.push_back({"a device", Path("zero"), 1 << 20, ": not a regular file", false});
    cases.push_back({"a link to nothing", Path("dangling"), 100, ": ", true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "stale", error;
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
        EXPECT_GT(error.size(), c.path.size() + 2) << error;
    }
}

#ifndef _WIN32
// A stand-in opener on PATH records what it was given; the name is full of shell syntax. It runs
// with the test's folder as the working folder, so a file that a shell made from the name's
// relative parts lands there, beside the ones the test made, and in no other folder.
TEST_F(OsFiles, DesktopOpenerGetsThePathAsOneArgument) {
    struct WorkIn {
        fs::path before = fs::current_path();
        explicit WorkIn(const fs::path& dir) { fs::current_path(dir); }
        ~WorkIn() { fs::current_path(before); }
    } workIn(FromUtf8(Dir()));
    const std::vector<std::string> outside = os::ListDirectory(Utf8(workIn.before));
    const std::string bin = Path("bin");
    ASSERT_TRUE(os::MakeDirectories(bin));
    Write(bin + "/xdg-open",
          "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$TAPSTEP_OPENER_LOG.part\"\n"
          "mv \"$TAPSTEP_OPENER_LOG.part\" \"$TAPSTEP_OPENER_LOG\"\n");
    fs::permissions(FromUtf8(bin + "/xdg-open"), fs::perms::owner_all);
    const std::string doc =
        Path("a b; touch $TAPSTEP_OPENER_LOG.1 $(touch $TAPSTEP_OPENER_LOG.2) `touch $TAPSTEP_OPENER_LOG.3`.pdf");
    Write(doc, "%PDF");
    const std::string log = Path("opener.log");

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    setenv("TAPSTEP_OPENER_LOG", log.c_str(), 1);
    std::string error;
    const bool started = os::OpenWithDesktop(doc, error);
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("TAPSTEP_OPENER_LOG");
    ASSERT_TRUE(started) << error;

    // The opener runs on its own; wait for its record, without a deadline to meet.
    std::string got;
    for (int i = 0; i < 500 && !os::ReadFile(log, got); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(got, "1\n" + doc + "\n");
    for (const char* n : {".1", ".2", ".3"}) EXPECT_FALSE(os::PathExists(log + n)) << "a shell ran " << n;
    std::vector<std::string> made = {"bin", fs::path(doc).filename().string(), "opener.log"};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(os::ListDirectory(Dir()), made);
    EXPECT_EQ(os::ListDirectory(Utf8(workIn.before)), outside);
}
#endif

}  // namespace
