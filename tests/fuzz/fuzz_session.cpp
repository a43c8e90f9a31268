// libFuzzer target for tapstep-host's session reader: the input is a session file, run against a
// host that loads the installed plug-in folder. Built only by the fuzz build (TAPSTEP_FUZZ); the
// unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_util.h"
#include "session.h"

using tsfuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t lines = 0;
    for (size_t p = 0; p < text.size(); ++lines) {
        const size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }

    std::ostringstream out, err;
    tshost::SessionOptions o;
    o.pluginsDir = TAPSTEP_PLUGINS_DIR;
    o.prefsDir = tsfuzz::Scratch() + "/prefs";
    o.openFilesForReal = false;  // never start the desktop's opener
    std::error_code ec;
    std::filesystem::remove_all(o.prefsDir, ec);
    {
        tshost::Session s(o, out, err);
        if (!s.Start()) Fail("the session did not start: " + err.str());
        std::istringstream in(text);
        const int status = s.Run(in);

        // A bad line is one error line naming it; the run goes on, and the status says so.
        std::istringstream errors(err.str());
        size_t count = 0, last = 0;
        for (std::string l; std::getline(errors, l); ++count) {
            const std::string head = "error: line ";
            size_t n = 0, i = head.size();
            if (l.rfind(head, 0) != 0) Fail("an error line without its line: " + l);
            while (i < l.size() && l[i] >= '0' && l[i] <= '9' && n < 100000000) n = n * 10 + size_t(l[i++] - '0');
            if (l.compare(i, 2, ": ") != 0 || i + 2 == l.size()) Fail("an error line without a reason: " + l);
            if (l.size() >= 200) Fail("an error line of 200 bytes or more");
            for (unsigned char c : l)
                if (c < 0x20 || c == 0x7f) Fail("an error line with a control byte: " + tshost::Printable(l));
            if (n < 1 || n > lines || n <= last) Fail("an error for line " + std::to_string(n) + ": " + l);
            last = n;
        }
        if (status != (count ? 1 : 0)) Fail("the exit status does not tell the errors");

        tshost::Host& host = s.host();
        host.Quit();
        if (host.live.Total() != 0) Fail("after quitting, the plug-in still holds " + host.live.Describe());
        // Across restarts too: every console line went to the output as it happened.
        std::istringstream shown(out.str());
        for (std::string l; std::getline(shown, l);)
            if (l.rfind("console: host: ", 0) == 0 &&
                (l.find("released twice") != std::string::npos || l.find("never made") != std::string::npos ||
                 l.find("does not know") != std::string::npos || l.find("undo group") != std::string::npos))
                Fail("the host complained: " + l);
        if (host.scene.OpenUndoGroups() != 0 || host.scene.LiveClones() != 0) Fail("an undo group or a clone left");
        if (host.Violations().count != 0) Fail("a contract violation: " + host.Violations().first);
    }
    return 0;
}
#endif
