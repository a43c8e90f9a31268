// For the tests of the host's readers and its operating-system layer: UTF-8 paths, the checkout's
// icon, bit patterns of doubles, and a fresh folder per test with a non-ASCII name.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/os.h"

namespace tstest {

namespace fs = std::filesystem;

inline std::string Utf8(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

inline fs::path FromUtf8(const std::string& s) {
#if defined(__cpp_char8_t)
    return fs::path(std::u8string(s.begin(), s.end()));
#else
    return fs::u8path(s);
#endif
}

// The checkout's root, ending in a separator.
inline std::string SourceDir() {
#ifdef TAPSTEP_SOURCE_DIR
    return std::string(TAPSTEP_SOURCE_DIR) + "/";
#else
    std::string f = __FILE__;
    std::string dir = f.substr(0, f.size() - std::strlen("tests/support/reader_fixture.h"));
    return dir.empty() ? "./" : dir;
#endif
}

inline std::string IconPath() { return SourceDir() + "res/tapstep.tif"; }

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(FromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

inline double FromBits(uint64_t b) { return std::bit_cast<double>(b); }

// A fresh folder per test, with a non-ASCII name so the UTF-8 paths are exercised too.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               FromUtf8("tapstep-h\xc3\xb4te-" + std::to_string(tshost::os::ProcessId()) + "-" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return Utf8(dir_ / FromUtf8(name)); }
    std::string Dir() const { return Utf8(dir_); }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
    }
    fs::path dir_;
};

}  // namespace tstest
