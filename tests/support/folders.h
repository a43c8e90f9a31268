// Folders and files for a test: temporary folders, copies of the installed plug-in folder, and
// files written and read by UTF-8 paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tstest {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& p);
fs::path FromUtf8(const std::string& s);

// The checkout's root, ending in a separator.
std::string SourceDir();

// A folder of its own under the system's temporary folder, removed with the object (read-only
// parts included).
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tapstep-test-");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }  // with forward slashes
    const fs::path& native() const { return native_; }

private:
    fs::path native_;
    std::string path_;
};

// A fresh folder per test, with a non-ASCII name so the UTF-8 paths are exercised too.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { temp_.reset(); }
    std::string Path(const std::string& name) const { return Utf8(dir_ / FromUtf8(name)); }
    std::string Dir() const { return Utf8(dir_); }
    static void Write(const std::string& path, const std::string& bytes);

    std::unique_ptr<TempDir> temp_;
    fs::path dir_;
};

// Copies the installed plug-in folder to DEST, for a test to change: without its library unless
// asked, and without the entries named in LEAVEOUT.
void CopyPluginFolder(const std::string& dest, bool withLibrary = false, const std::vector<std::string>& leaveOut = {});

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFileText(const std::string& path);

}  // namespace tstest
