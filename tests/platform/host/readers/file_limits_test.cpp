// The host's readers under files that are not plain text within bounds: FIFOs, devices, files
// past their limit. Each is refused with one host line naming the file; nothing hangs or aborts.
#include <filesystem>

#include "readers/file_limits.h"
#include "host_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace tstest {
namespace {

enum class Kind { Fifo, Device, Oversize };

struct Reader {
    const char* file;    // in the plug-in folder, or world.prefs in the preferences folder
    const char* prefix;  // the host's line starts so, then the file's path
    size_t limit;
};

const Reader kReaders[] = {
    {"world.prefs", "host: preferences not read: ", tshost::limits::kPrefsFile},
    {"res/strings.str", "host: resource not opened: ", tshost::limits::kStringTable},
    {"dialogs/tapstep.dlg", "host: ", tshost::limits::kLayoutFile},
    {"res/tapstep.tif", "host: bitmap not loaded: ", tshost::limits::kIconFile},
};

class HostFiles : public HostFixture {
protected:
    // Puts a file of KIND at PATH, in place of what was there.
    static bool Plant(const std::string& path, Kind kind, size_t limit) {
        fs::remove(path);
        switch (kind) {
#ifndef _WIN32
            case Kind::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;  // no writer: a blocking open waits for ever
            case Kind::Device: fs::create_symlink("/dev/zero", path); return true;  // endless
#else
            case Kind::Fifo:
            case Kind::Device: return false;
#endif
            case Kind::Oversize:
                WriteFile(path, "");
                fs::resize_file(path, limit + 1);  // sparse: costs no disk
                return true;
        }
        return false;
    }
    std::vector<std::string> LinesNaming(const std::string& path) {
        std::vector<std::string> v;
        for (const auto& l : host().Console())
            if (l.find(path) != std::string::npos) v.push_back(l);
        return v;
    }
};

TEST_F(HostFiles, EveryReaderRefusesFifosDevicesAndOversizeFiles) {
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Fifo, "not a regular file"}, {Kind::Device, "not a regular file"}, {Kind::Oversize, "larger than "}};
    for (const Reader& r : kReaders) {
        for (const auto& [kind, says] : kinds) {
            SCOPED_TRACE(std::string(r.file) + ", " + says);
            TempDir copy;
            CopyPluginFolder(copy.path());
            const bool prefs = std::string(r.file) == "world.prefs";
            const std::string path = (prefs ? prefs_->path() : copy.path()) + "/" + r.file;
            if (!Plant(path, kind, r.limit)) continue;  // no FIFOs or devices on Windows

            StartHost(copy.path());
            ASSERT_NE(command(), nullptr) << "the plug-in still loads";
            host().RunCommand(1026699);  // the layout is read when the window opens
            std::string what = says;
            if (kind == Kind::Oversize) what += std::to_string(r.limit >> 20) + " MiB";
            EXPECT_EQ(LinesNaming(path), std::vector<std::string>{r.prefix + path + ": " + what});
            QuitAndCheckHandles();
            fs::remove(path);
        }
    }
}

// A table with no entries, or without an ID the plug-in asks for: one line, the first time.
TEST_F(HostFiles, TheFirstMissingStringIsReported) {
    TempDir copy;
    CopyPluginFolder(copy.path());
    const std::string table = copy.path() + "/res/strings.str";
    WriteFile(table, "");
    StartHost(copy.path());
    EXPECT_EQ(host().FindCommand(1026699)->name, "") << "GeLoadString answers as before";
    EXPECT_EQ(host().Console(),
              (std::vector<std::string>{"host: " + table + ": no string with ID 10000",
                                        "Quorvane Software: Tap-Step successfully loaded."}));
    QuitAndCheckHandles();

    WriteFile(table, "10000 \"Tap-Step\"\n10001 \"Help\"\n");
    StartHost(copy.path());
    EXPECT_EQ(host().Console(), std::vector<std::string>{"Quorvane Software: Tap-Step successfully loaded."});
    ASSERT_TRUE(host().RunCommand(1026699));
    host().ClearOutput();
    std::string error;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(host().dialogs.Click(5070, error)) << error;  // About, twice
    EXPECT_EQ(host().Console(), std::vector<std::string>{"host: " + table + ": no string with ID 10002"});
    ASSERT_EQ(host().MessageBoxes().size(), 2u);
    EXPECT_EQ(host().MessageBoxes()[0].text, "");
}

}  // namespace
}  // namespace tstest
