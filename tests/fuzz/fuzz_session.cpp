// libFuzzer target for tapstep-host's session reader: the input is a session file, run against a
// host that loads the installed plug-in folder. Built only by the fuzz build (TAPSTEP_FUZZ); the
// unit-test program sees an empty file.
#ifdef TAPSTEP_FUZZ
#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "fuzz_util.h"
#include "session.h"

using tsfuzz::Fail;

namespace {

using Words = std::vector<std::string>;

// The words of a session line: a # starts a comment, white space separates.
Words Split(const std::string& line) {
    Words w;
    std::string cur;
    for (char c : line.substr(0, line.find('#'))) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

bool OneOf(const std::string& w, std::initializer_list<const char*> words) {
    for (const char* x : words)
        if (w == x) return true;
    return false;
}
// Has a character no whole number is written with.
bool NotWhole(const std::string& w) { return w.find_first_not_of("+-0123456789") != std::string::npos; }

// "2-4,7": the ranges of a mesh's selection.
bool BadRanges(const std::string& w) {
    if (w.find_first_not_of("0123456789-,") != std::string::npos) return true;
    size_t start = 0;
    for (;;) {
        const size_t comma = w.find(',', start);
        const std::string item = w.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        if (item.empty() || dash == 0 || dash + 1 == item.size()) return true;
        if (dash != std::string::npos) {
            const std::string a = item.substr(0, dash), b = item.substr(dash + 1);
            if (b.find('-') != std::string::npos) return true;
            if (a.size() < 10 && b.size() < 10 && std::stol(a) > std::stol(b)) return true;
        }
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

// True for a line that every session must refuse, whatever came before it.
bool Malformed(const Words& line) {
    if (line.empty()) return false;
    const std::string& name = line[0];
    const Words a(line.begin() + 1, line.end());
    if (OneOf(name, {"run", "restore", "restart", "close", "undo", "redo"})) return !a.empty();
    if (name == "trace" || name == "autokey") return a.size() != 1 || !OneOf(a[0], {"on", "off"});
    if (name == "show") return a.size() != 1 || !OneOf(a[0], {"objects", "dialog", "menu", "prefs", "keys", "window"});
    if (name == "docmode")
        return a.size() != 1 || (!OneOf(a[0], {"objects", "points", "edges", "polygons"}) && NotWhole(a[0]));
    if (name == "keys") {
        for (const auto& w : a)
            if (!OneOf(w, {"shift", "ctrl", "alt"})) return true;
        return false;
    }
    if (name == "hostcommand")
        return a.size() != 2 || NotWhole(a[0]) || !OneOf(a[1], {"enabled", "disabled", "checked", "unchecked"});
    if (name == "click" || name == "command") return a.size() != 1 || NotWhole(a[0]);
    if (name == "set") return a.size() != 2 || NotWhole(a[0]);
    if (name == "select") {
        // A name given twice: refused whether or not there is such an object.
        std::set<std::string> seen;
        for (const auto& w : a)
            if (!seen.insert(w).second) return true;
        return false;
    }
    if (name == "object") {
        if (a.empty() || (a.size() - 1) % 4 != 0) return true;
        std::set<std::string> seen;
        for (size_t i = 1; i < a.size(); i += 4)
            if (!OneOf(a[i], {"pos", "scale", "rot"}) || !seen.insert(a[i]).second) return true;
        return false;
    }
    if (name == "mesh") {
        if (a.empty()) return true;
        size_t i = 1;
        for (; i < a.size() && a[i] != "select"; ++i)
            if (std::count(a[i].begin(), a[i].end(), ',') != 2) return true;
        if (i == a.size()) return false;
        if (i + 1 == a.size()) return true;
        for (++i; i < a.size(); ++i)
            if (BadRanges(a[i])) return true;
        return false;
    }
    return true;  // no such command
}

}  // namespace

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
        std::set<size_t> refused;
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
            refused.insert(n);
        }
        // Every line that no session may take is refused.
        size_t n = 0;
        for (size_t p = 0; p < text.size(); ++n) {
            const size_t nl = text.find('\n', p);
            std::string line = text.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
            p = nl == std::string::npos ? text.size() : nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (Malformed(Split(line)) && !refused.count(n + 1))
                Fail("line " + std::to_string(n + 1) + " is malformed but was taken: " + line);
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
