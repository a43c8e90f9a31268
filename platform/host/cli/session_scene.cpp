// The session's document commands: objects, meshes, the active list, the document mode, the
// modifier keys, host command states, undo and redo, and what they show.
#include <algorithm>
#include <charconv>
#include <set>

#include "util/numfmt.h"
#include "session.h"

namespace tshost {
namespace {

using Args = std::vector<std::string>;

// from_chars accepts a minus but no plus, so one leading plus is stepped over first: "+12" gives
// 12 and "++12" is refused. The whole word must be used up, so "12x" fails, and a number beyond
// Int32 fails through r.ec.
bool ParseInt(const std::string& s, int32_t& out) {
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '+') return false;
    auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() && r.ptr == last;
}

// Adds the error text to ParseNumber, so that object and mesh can chain three coordinates with ||
// and stop at the first bad one.
bool Number(const std::string& s, double& out, std::string& error) {
    if (ParseNumber(s, out)) return true;
    error = QuoteWord(s) + " is not a number";
    return false;
}

// Names are printed as they are, so they hold no control characters and only UTF-8.
bool NewName(Session& s, const std::string& name, std::string& error) {
    // The text check comes before the lookup. The refused name goes into the message through
    // QuoteWord, which keeps its bytes off the terminal.
    if (!IsCleanText(name)) {
        error = "the object name " + QuoteWord(name) + " holds control characters or bytes that are not UTF-8";
        return false;
    }
    // Names are the keys that select and Find use, so a second object of the same name is refused
    // rather than replacing the first.
    if (!s.host().scene.Find(name)) return true;
    error = "an object named " + QuoteWord(name) + " exists already";
    return false;
}

// "2-4,7": non-negative indices, each range ascending.
// A point index as ranges write it: digits alone (no sign, no space), within Int32.
bool ParseIndex(const std::string& text, int32_t& out) {
    // ParseInt would also take a sign, hence the digit test before it; what is left for ParseInt
    // to refuse is a number too large for Int32.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return ParseInt(text, out);
}

// Appends to out, so the words after select add up to one selection. For "2-4,7" the first item
// gives {2,4} and the second {7,7}; both ends are inclusive. Ranges may overlap or come in any
// order, and those read before a bad item stay in out, so a caller must drop out on false.
bool ParseRanges(const std::string& text, std::vector<Segment>& out, std::string& error) {
    size_t start = 0;
    // The bound is <= so that an empty last item is still looked at: "2," leaves start at 2, equal
    // to the size, and the empty item is refused as a bad range. An empty text fails the same way.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        int32_t a = 0, b = 0;
        bool ok;
        if (dash == std::string::npos) {
            ok = ParseIndex(item, a);
            b = a;
        } else {
            // The split is at the first dash, so in "2-4-6" the second part is "4-6", which is not
            // all digits and fails. "4-2" fails on a <= b.
            ok = ParseIndex(item.substr(0, dash), a) && ParseIndex(item.substr(dash + 1), b) && a <= b;
        }
        if (!ok) {
            error = "bad point range " + QuoteWord(item) + " (ranges look like 2-4,7)";
            return false;
        }
        out.push_back({a, b});
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Everything is parsed into locals and the scene is touched last, so a line that fails leaves no
// half-made object. Parts left out keep their defaults: position 0, scale 1, rotation 0.
bool ObjectCommand(Session& s, const Args& a, std::string& error) {
    if (a.empty()) {
        error = "object takes NAME [pos X Y Z] [scale X Y Z] [rot H P B]";
        return false;
    }
    if (!NewName(s, a[0], error)) return false;
    TsVector pos{0, 0, 0}, scale{1, 1, 1}, rot{0, 0, 0};
    std::set<std::string> seen;
    // Each part is a keyword and three numbers, hence the step of 4: in "cube pos 1 2 3 scale 2 2
    // 2" the keywords sit at 1 and 5.
    for (size_t i = 1; i < a.size(); i += 4) {
        const std::string& what = a[i];
        TsVector* v = what == "pos" ? &pos : what == "scale" ? &scale : what == "rot" ? &rot : nullptr;
        // insert answers false in .second for a keyword already seen, so one test covers the
        // repeated word, and the unknown one is caught before it by the null v.
        if (!v || !seen.insert(what).second) {
            error = "object: expected pos, scale or rot (each once), not " + QuoteWord(what);
            return false;
        }
        // The last number is at i + 3 and must exist before Number reads it: "cube pos 1 2" has
        // four words, so 1 + 3 >= 4 and the line is refused.
        if (i + 3 >= a.size()) {
            error = "object: " + what + " takes three numbers";
            return false;
        }
        if (!Number(a[i + 1], v->x, error) || !Number(a[i + 2], v->y, error) || !Number(a[i + 3], v->z, error))
            return false;
    }
    s.host().scene.AddObject(a[0], pos, scale, rot);
    return true;
}

bool MeshCommand(Session& s, const Args& a, std::string& error) {
    if (a.empty()) {
        error = "mesh takes NAME X,Y,Z ... [select RANGES]";
        return false;
    }
    if (!NewName(s, a[0], error)) return false;
    std::vector<TsVector> points;
    std::vector<Segment> selection;
    size_t i = 1;
    // Points run up to the word select or the end of the line; i then tells which, and the code
    // below goes on from it. No points at all is accepted.
    for (; i < a.size() && a[i] != "select"; ++i) {
        const std::string& w = a[i];
        // Exactly two commas are wanted. With no comma c2 takes over npos from c1, so one test
        // catches both too few. For "1,25,3" c1 is 1 and c2 is 4, and the middle part is the 4 - 1
        // - 1 = 2 characters from 2 on.
        const size_t c1 = w.find(','), c2 = c1 == std::string::npos ? c1 : w.find(',', c1 + 1);
        TsVector p{};
        if (c2 == std::string::npos || w.find(',', c2 + 1) != std::string::npos) {
            error = "mesh: a point is X,Y,Z, not " + QuoteWord(w);
            return false;
        }
        if (!Number(w.substr(0, c1), p.x, error) || !Number(w.substr(c1 + 1, c2 - c1 - 1), p.y, error) ||
            !Number(w.substr(c2 + 1), p.z, error))
            return false;
        points.push_back(p);
    }
    if (i < a.size()) {
        // The word select stands last here, with no ranges after it. To make a mesh without a
        // selection the word is left out.
        if (i + 1 == a.size()) {
            error = "mesh: select takes point ranges, like 2-4,7";
            return false;
        }
        // Ranges are checked for form, not against the number of points.
        for (++i; i < a.size(); ++i)
            if (!ParseRanges(a[i], selection, error)) return false;
    }
    s.host().scene.AddPointObject(a[0], std::move(points), std::move(selection));
    return true;
}

// The new list is built in full before SetActive, so an unknown or repeated name leaves the old
// active list in place. The order is that of the words, and no words at all makes the list empty.
bool SelectCommand(Session& s, const Args& a, std::string& error) {
    std::vector<TsObject*> list;
    std::set<std::string> seen;
    for (const std::string& name : a) {
        TsObject* o = s.host().scene.Find(name);
        if (!o) {
            error = "select: no object named " + QuoteWord(name);
            return false;
        }
        if (!seen.insert(name).second) {
            error = "select: " + QuoteWord(name) + " is named twice";
            return false;
        }
        list.push_back(o);
    }
    s.host().scene.SetActive(std::move(list));
    return true;
}

bool DocModeCommand(Session& s, const Args& a, std::string& error) {
    int32_t mode = 0;
    bool ok = a.size() == 1;
    if (ok) {
        const std::string& w = a[0];
        if (w == "objects")
            mode = TS_DOCUMENT_MODE_OBJECTS;
        else if (w == "points")
            mode = TS_DOCUMENT_MODE_POINTS;
        else if (w == "edges")
            mode = TS_DOCUMENT_MODE_EDGES;
        else if (w == "polygons")
            mode = TS_DOCUMENT_MODE_POLYGONS;
        else
            ok = ParseInt(w, mode);
    }
    // One message serves a wrong count of words and a bad word. A whole number goes through as it
    // is, so a mode outside the four named ones can be set too.
    if (!ok) {
        error = "docmode takes objects, points, edges, polygons or a whole number";
        return false;
    }
    s.host().scene.SetMode(mode);
    return true;
}

bool KeysCommand(Session& s, const Args& a, std::string& error) {
    // The bits start at 0 and replace what was held before: "keys shift" after "keys ctrl" leaves
    // shift alone, and "keys" with no words lets go of all three.
    int32_t bits = 0;
    for (const std::string& w : a) {
        if (w == "shift")
            bits |= TS_QUALIFIER_SHIFT;
        else if (w == "ctrl")
            bits |= TS_QUALIFIER_CTRL;
        else if (w == "alt")
            bits |= TS_QUALIFIER_ALT;
        else {
            error = "keys takes shift, ctrl and alt, not " + QuoteWord(w);
            return false;
        }
    }
    s.host().SetQualifiers(bits);
    return true;
}

bool HostCommandCommand(Session& s, const Args& a, std::string& error) {
    int32_t id = 0;
    // The count is tested first, since a[0] may be read only when there is a word.
    if (a.size() != 2 || !ParseInt(a[0], id)) {
        error = "hostcommand takes ID enabled|disabled|checked|unchecked";
        return false;
    }
    const std::string& state = a[1];
    // Enabled and checked are two separate states of a command; a line changes one and leaves the
    // other.
    if (state == "enabled" || state == "disabled")
        s.host().SetCommandEnabled(id, state == "enabled");
    else if (state == "checked" || state == "unchecked")
        s.host().SetCommandChecked(id, state == "checked");
    else {
        error = "hostcommand: the state is enabled, disabled, checked or unchecked, not " + QuoteWord(state);
        return false;
    }
    return true;
}

bool AutokeyCommand(Session& s, const Args& a, std::string& error) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) {
        error = "autokey takes on or off";
        return false;
    }
    if (a[0] == "on") {
        // On needs both states, because an earlier hostcommand line may have disabled the command.
        // Off takes away the check mark and leaves the enabled state as it is.
        s.host().SetCommandEnabled(TS_CMD_AUTOKEY, true);
        s.host().SetCommandChecked(TS_CMD_AUTOKEY, true);
    } else {
        s.host().SetCommandChecked(TS_CMD_AUTOKEY, false);
    }
    return true;
}

std::string Vec(const TsVector& v) { return FormatNumber(v.x) + " " + FormatNumber(v.y) + " " + FormatNumber(v.z); }

void ShowObjects(Session& s) {
    for (const auto& o : s.host().scene.Objects()) {
        s.out() << o->name << " pos " << Vec(o->pos) << " scale " << Vec(o->scale) << " rot " << Vec(o->rot) << "\n";
        if (!o->pointObject) continue;
        const size_t n = o->points.size();
        // One flag per point, so overlapping segments still give one star.
        std::vector<bool> selected(n, false);
        if (o->hasSelection)
            for (const Segment& g : o->selection.Segments())
                for (int64_t j = std::max<int64_t>(g.first, 0); j <= g.last && j < int64_t(n); ++j)
                    selected[size_t(j)] = true;
        // Point numbers start at 0, the same numbering that mesh's select ranges use. With 3
        // points and a segment 1-5, the loop above stops at the point count and points 1 and 2 get
        // the star.
        for (size_t i = 0; i < n; ++i)
            s.out() << o->name << " point " << i << " " << Vec(o->points[i]) << (selected[i] ? " *" : "") << "\n";
    }
}

void ShowKeys(Session& s) {
    for (const Key& k : s.host().scene.Keys())
        s.out() << "key " << k.object << " " << k.channel << " " << FormatNumber(k.value) << "\n";
}

}  // namespace

// The names are the session's command words; Add stores by name, so a name added again replaces
// the earlier handler.
void AddSceneCommands(Session& s) {
    s.Add("object", ObjectCommand);
    s.Add("mesh", MeshCommand);
    s.Add("select", SelectCommand);
    s.Add("docmode", DocModeCommand);
    s.Add("keys", KeysCommand);
    s.Add("hostcommand", HostCommandCommand);
    s.Add("autokey", AutokeyCommand);
    s.Add("undo", [](Session& s, const Args& a, std::string& error) {
        if (!a.empty()) {
            error = "undo takes no arguments";
            return false;
        }
        s.host().scene.Undo();
        return true;
    });
    s.Add("redo", [](Session& s, const Args& a, std::string& error) {
        if (!a.empty()) {
            error = "redo takes no arguments";
            return false;
        }
        s.host().scene.Redo();
        return true;
    });
    s.AddShow("objects", ShowObjects);
    s.AddShow("keys", ShowKeys);
}

}  // namespace tshost
