// libFuzzer target for the preferences reader. Built only by the fuzz build (TAPSTEP_FUZZ);
// the unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "prefs_file.h"

using namespace tshost;

static bool Same(const PrefsStore& a, const PrefsStore& b) {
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PrefsStore store;
    std::string error;
    PrefsRead r = ParsePrefs(text, "prefs.txt", store, error);
    if (r == PrefsRead::Bad) {
        // One line naming the file, and nothing half-read left behind.
        if (!store.empty() || error.rfind("prefs.txt: line ", 0) != 0 || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (r != PrefsRead::Ok) std::abort();
    // Whatever was read writes back out and reads again as the same store.
    PrefsStore again;
    if (ParsePrefs(FormatPrefs(store), "prefs.txt", again, error) != PrefsRead::Ok || !Same(store, again))
        std::abort();
    return 0;
}
#endif
