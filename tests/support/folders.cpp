/*
 * Converts between UTF-8 strings and file system paths, and builds the test folders and file
 * access on that. Temporary folders, WriteFile and ReadFileText go through FromUtf8, so names
 * outside ASCII work whatever the platform's narrow encoding is.
 */
#include "folders.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace tstest {

std::string Utf8(const fs::path& p) {
    // The string type returned here depends on the language level; copying by iterators suits
    // both.
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

fs::path FromUtf8(const std::string& s) {
#if defined(__cpp_char8_t)
    return fs::path(std::u8string(s.begin(), s.end()));
#else
    return fs::u8path(s);
#endif
}

std::string SourceDir() { return std::string(TAPSTEP_SOURCE_DIR) + "/"; }

TempDir::TempDir(const std::string& prefix) {
    std::random_device rd;
    // A name already taken makes create_directory return false, and another number is tried. A
    // filled path_ ends the loop; after 100 failures it stays empty.
    for (int i = 0; i < 100 && path_.empty(); ++i) {
        fs::path p = fs::temp_directory_path() / FromUtf8(prefix + std::to_string(rd()));
        if (fs::create_directory(p)) {
            native_ = p;
            auto u = p.generic_u8string();
            path_ = std::string(u.begin(), u.end());
        }
    }
}

TempDir::~TempDir() {
    // Errors go into ec, because an exception leaving a destructor would end the test program.
    std::error_code ec;
    fs::permissions(native_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(native_, ec);
}

void FolderTest::SetUp() {
    temp_ = std::make_unique<TempDir>("tapstep-h\xc3\xb4te-");
    dir_ = temp_->native();
}

void FolderTest::Write(const std::string& path, const std::string& bytes) { WriteFile(path, bytes); }

void CopyPluginFolder(const std::string& dest, bool withLibrary, const std::vector<std::string>& leaveOut) {
    // Without the library: only what the plug-in reads at run time.
    const std::vector<std::string> content = {"res", "dialogs", "TapStep.pdf"};
    fs::create_directories(dest);
    for (const auto& e : fs::directory_iterator(TAPSTEP_PLUGIN_DIR)) {
        const std::string name = e.path().filename().string();
        // Names left out win, even over the run-time content.
        if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end()) continue;
        if (!withLibrary && std::find(content.begin(), content.end(), name) == content.end()) continue;
        fs::copy(e.path(), fs::path(dest) / name, fs::copy_options::recursive);
    }
}

void WriteFile(const std::string& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(FromUtf8(path), std::ios::binary | std::ios::trunc) << content;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(FromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tstest
