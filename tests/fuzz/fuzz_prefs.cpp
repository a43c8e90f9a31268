// libFuzzer target for the preferences reader, alone and as a host reads the file at its start
// and writes it again. Built only by the fuzz build (TAPSTEP_FUZZ); the unit-test program sees an
// empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_util.h"
#include "prefs_file.h"

using namespace tshost;
using tsfuzz::Fail;

namespace {

bool Same(const PrefsStore& a, const PrefsStore& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first) return false;
        const auto& ea = ia->second.Entries();
        const auto& eb = ib->second.Entries();
        if (ea.size() != eb.size()) return false;
        for (size_t i = 0; i < ea.size(); ++i) {
            const Value &x = ea[i].value, &y = eb[i].value;
            if (ea[i].key != eb[i].key || x.type != y.type || x.b != y.b || x.i != y.i ||
                std::memcmp(&x.f, &y.f, sizeof x.f) != 0)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PrefsStore store;
    std::string error;
    const PrefsRead r = ParsePrefs(text, "prefs.txt", store, error);
    if (r == PrefsRead::Bad) {
        // One line naming the file, and nothing half-read left behind.
        if (!store.empty()) Fail("a bad file left entries behind");
        tsfuzz::CheckError(error, "prefs.txt", text);
    } else {
        if (r != PrefsRead::Ok) Fail("the text reader answered neither Ok nor Bad");
        // Whatever was read writes back out and reads again as the same store.
        PrefsStore again;
        if (ParsePrefs(FormatPrefs(store), "prefs.txt", again, error) != PrefsRead::Ok || !Same(store, again))
            Fail("a store read does not read back");
    }

    // A host started on a folder holding this file: the same store, or nothing stored and one
    // console line. A save then replaces the file with one that reads back as what it holds.
    const std::string folder = tsfuzz::Scratch();
    const std::string file = folder + "/world.prefs";
    tsfuzz::WriteFile(file, text);
    {
        Host::Options o;
        o.prefsFolder = folder;
        o.journal = false;
        Host host(o);
        if (r == PrefsRead::Ok) {
            if (!Same(host.Preferences(), store) || !host.Console().empty()) Fail("the host misread a good file");
        } else {
            PrefsStore unused;
            std::string expected;
            ParsePrefs(text, file, unused, expected);
            if (!host.Preferences().empty()) Fail("the host kept entries of a bad file");
            if (host.Console().size() != 1 || host.Console()[0] != "host: preferences not read: " + expected)
                Fail("the host did not say once what is wrong with the file");
        }
        Container c;
        c.Set(5100, Value::Float(0.1));
        if (!host.StoreWorldData(1026699, c)) Fail("the host could not store");
        PrefsStore written;
        if (ReadPrefsFile(file, written, error) != PrefsRead::Ok || !Same(written, host.Preferences()))
            Fail("the saved file does not read back: " + error);
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().filename() != "world.prefs") Fail("a save left " + entry.path().string() + " behind");
    }
    return 0;
}
#endif
