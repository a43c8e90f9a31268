/*
 * Parses the line-based text of dialog layouts into LayoutDialog records and finds one by ID among
 * a folder's .dlg files. FindLayout reads each file and hands it to ParseLayout, which runs a
 * fresh Parser over it. For each line Tokenize makes the words, and Line sends them to End,
 * Dialog, Entry or GadgetLine. These share a stack of open blocks, which decides what may stand
 * where, and the current line number, which Fail puts into the error. The first error ends the
 * parse, and no dialog of that text is returned.
 */
#include "readers/dialog_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "readers/file_limits.h"
#include "util/numfmt.h"
#include "os/os.h"
#include "util/text_util.h"

namespace tshost {

// Takes the bytes from the top one down: 0x666d6574 gives "fmet". One byte outside 0x21..0x7e, a
// space included, makes the whole code print as a decimal number, so 1 gives "1".
std::string FourCCText(int32_t code) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((uint32_t(code) >> shift) & 0xff);
        if (c < 0x21 || c > 0x7e) return std::to_string(code);
        s += c;
    }
    return s;
}

const char* GadgetKindName(GadgetKind k) {
    switch (k) {
        case GadgetKind::Group: return "group";
        case GadgetKind::Text: return "text";
        case GadgetKind::Chooser: return "chooser";
        case GadgetKind::Float: return "float";
        case GadgetKind::Int: return "int";
        case GadgetKind::Check: return "check";
        case GadgetKind::Button: return "button";
    }
    return "?";
}

// Every Int32 fits a double exactly, so comparing with == is exact. The pointer goes into entries
// and is valid only until that vector changes; null means the value matches no entry.
const ChooserEntry* Gadget::Selected() const {
    for (const auto& e : entries)
        if (double(e.value) == value) return &e;
    return nullptr;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

struct Token {
    bool quoted = false;
    std::string text;
};

// Splits a line into words and quoted texts; a word starting with # ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
    // The line group 3 "Size" columns 2 # note gives five tokens, of which only Size is quoted. An
    // empty or comment-only line gives none and still succeeds. On false, out may hold the tokens
    // found before the error.
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // The cast matters where char is signed: bytes of 0x80 and above in UTF-8 text would be
        // negative and look like control characters.
        if (static_cast<unsigned char>(line[i]) < 0x20) {
            why = "control character in the line";
            return false;
        }
        // Only at the start of a word: a#b stays one word, and a # inside quotes is text.
        if (line[i] == '#') return true;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i == line.size()) break;
                    const char e = line[i++];
                    switch (e) {
                        case '"': t.text += '"'; break;
                        case '\\': t.text += '\\'; break;
                        case 'n': t.text += '\n'; break;
                        case 't': t.text += '\t'; break;
                        default:
                            why = "bad escape \\" +
                                (e > 0x20 && e < 0x7f ? std::string(1, e) : text::Quote(std::string(1, e))) +
                                " (known: \\\" \\\\ \\n \\t)";
                            return false;
                    }
                    continue;
                }
                // A raw tab is accepted inside a text, unlike the other control characters.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                    why = "control character in a text (write \\n or \\t)";
                    return false;
                }
                t.text += c;
            }
            if (!closed) {
                why = "missing closing quote";
                return false;
            }
            if (i < line.size() && !IsSpace(line[i])) {
                why = "expected a space after the closing quote";
                return false;
            }
        } else {
            const size_t start = i;
            while (i < line.size() && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    why = "a quote inside the word " + text::Quote(line.substr(start, i + 1 - start));
                    return false;
                }
                if (static_cast<unsigned char>(line[i]) < 0x20) {
                    why = "control character in the line";
                    return false;
                }
                ++i;
            }
            t.text = std::string(line.substr(start, i - start));
        }
        out.push_back(std::move(t));
    }
    return true;
}

enum class Block { Dialog, Group, Chooser };

// One block on the stack waiting for its end. line is where it was opened, so that an error found
// later can point there.
struct Open {
    Block block;
    int line;
    // An index stays good when the gadgets vector grows and moves its elements, which a pointer
    // would not.
    size_t gadget;  // index in the dialog's gadgets (groups and choosers)
};

// Meant for one Run per object: after a failure the block stack and the group count keep their
// last state.
class Parser {
public:
    Parser(const std::string& fileName) : file_(fileName) {}

    bool Run(const std::string& text, std::vector<LayoutDialog>& out, std::string& error) {
        text::Lines lines(text);
        std::string_view line;
        while (lines.Next(line)) {
            line_ = int(lines.number());
            // A byte order mark is valid UTF-8 but not a space, so left in place it would become
            // part of the first word and make it unknown.
            if (line_ == 1 && line.substr(0, 3) == "\xef\xbb\xbf") line.remove_prefix(3);
            if (!text::ValidUtf8(line)) return Fail("invalid UTF-8", error);
            std::vector<Token> words;
            std::string why;
            if (!Tokenize(line, words, why)) return Fail(why, error);
            if (words.empty()) continue;
            if (!Line(words, why)) return Fail(why, error);
        }
        // The innermost open block is reported, with line_ set back to its opening line because
        // Fail prints line_.
        if (!open_.empty()) {
            const Open& o = open_.back();
            line_ = o.line;
            std::string what = o.block == Block::Dialog ? "dialog " + std::to_string(dialogs_.back().id)
                : o.block == Block::Group               ? std::string("group")
                                                        : "chooser " + std::to_string(Current().gadgets[o.gadget].id);
            return Fail(what + " opened here has no end", error);
        }
        out = std::move(dialogs_);
        return true;
    }

private:
    // Always returns false, so a caller can return it directly. The line number comes from line_,
    // so a check that concerns an earlier line has to set line_ first, as End and Run do.
    bool Fail(const std::string& why, std::string& error) {
        error = file_ + ": line " + std::to_string(line_) + ": " + why;
        dialogs_.clear();
        return false;
    }
    LayoutDialog& Current() { return dialogs_.back(); }

    static bool Int(const std::string& s, int32_t& out) { return text::ParseInt32(s, out); }
    // isfinite rules out infinity and NaN; a NaN would slip through the range comparisons in
    // GadgetLine.
    static bool Finite(const std::string& s, double& out) { return ParseNumber(s, out) && std::isfinite(out); }

    bool Line(const std::vector<Token>& w, std::string& why) {
        if (w[0].quoted) {
            why = "a line starts with a gadget kind, not a text";
            return false;
        }
        const std::string& kind = w[0].text;
        if (kind == "end") return End(w, why);
        if (kind == "dialog") return Dialog(w, why);
        if (kind == "entry") return Entry(w, why);

        GadgetKind k;
        if (kind == "group")
            k = GadgetKind::Group;
        else if (kind == "text")
            k = GadgetKind::Text;
        else if (kind == "chooser")
            k = GadgetKind::Chooser;
        else if (kind == "float")
            k = GadgetKind::Float;
        else if (kind == "int")
            k = GadgetKind::Int;
        else if (kind == "check")
            k = GadgetKind::Check;
        else if (kind == "button")
            k = GadgetKind::Button;
        else {
            why = "unknown line " + text::Quote(kind) +
                " (known: dialog group text chooser entry float int check button end)";
            return false;
        }
        if (open_.empty()) {
            why = kind + " outside a dialog";
            return false;
        }
        if (open_.back().block == Block::Chooser) {
            why = kind + " inside a chooser (only entry lines and end go there)";
            return false;
        }
        return GadgetLine(k, w, why);
    }

    // Closes the innermost block. A chooser can be checked only now, because its entries come on
    // the lines after the chooser line.
    bool End(const std::vector<Token>& w, std::string& why) {
        if (w.size() > 1) {
            why = "end takes nothing after it";
            return false;
        }
        if (open_.empty()) {
            why = "end without an open dialog, group or chooser";
            return false;
        }
        const Open o = open_.back();
        // Undoes the increment GadgetLine made when the group was opened.
        if (o.block == Block::Group) --groups_;
        if (o.block == Block::Chooser) {
            Gadget& g = Current().gadgets[o.gadget];
            if (g.entries.empty()) {
                // Points the error at the chooser line rather than the end line.
                line_ = o.line;
                why = "chooser " + std::to_string(g.id) + " has no entries";
                return false;
            }
            // With entries 5 and 7, giving no value selects 5, value 7 is kept, and value 6 is
            // refused.
            if (!chooserValue_) {
                g.value = g.entries.front().value;
            } else if (!g.Selected()) {
                line_ = o.line;
                why = "chooser " + std::to_string(g.id) + ": value " + FormatNumber(g.value) +
                    " is not one of its entries";
                return false;
            }
        }
        open_.pop_back();
        return true;
    }

    bool Dialog(const std::vector<Token>& w, std::string& why) {
        if (!open_.empty()) {
            why = "a dialog inside another (dialog " + std::to_string(Current().id) + " has no end yet)";
            return false;
        }
        int32_t id = 0;
        if (w.size() < 2 || w[1].quoted || !Int(w[1].text, id) || id <= 0) {
            why = "dialog needs a positive Int32 ID";
            return false;
        }
        if (w.size() < 3 || !w[2].quoted) {
            why = "dialog " + std::to_string(id) + " needs a quoted title";
            return false;
        }
        if (w.size() > 3) {
            why = "unexpected " + text::Quote(w[3].text) + " after the dialog's title";
            return false;
        }
        // Covers one text only; FindLayout looks for the same ID across files.
        for (const auto& d : dialogs_)
            if (d.id == id) {
                why = "dialog " + std::to_string(id) + " given twice (first on line " + std::to_string(d.line) + ")";
                return false;
            }
        LayoutDialog d;
        d.id = id;
        d.title = w[2].text;
        d.file = file_;
        d.line = line_;
        dialogs_.push_back(std::move(d));
        // Gadget IDs have to be unique within a dialog, not across dialogs.
        firstLine_.clear();
        open_.push_back({Block::Dialog, line_, 0});
        return true;
    }

    bool Entry(const std::vector<Token>& w, std::string& why) {
        if (open_.empty() || open_.back().block != Block::Chooser) {
            why = "entry outside a chooser";
            return false;
        }
        Gadget& g = Current().gadgets[open_.back().gadget];
        int32_t value = 0;
        if (w.size() < 2 || w[1].quoted || !Int(w[1].text, value)) {
            why = "entry needs an Int32 value";
            return false;
        }
        if (w.size() < 3 || !w[2].quoted) {
            why = "entry " + std::to_string(value) + " needs a quoted label";
            return false;
        }
        if (w.size() > 3) {
            why = "unexpected " + text::Quote(w[3].text) + " after the entry's label";
            return false;
        }
        // Selected looks entries up by value, so a second entry with the same value could never be
        // found.
        for (const auto& e : g.entries)
            if (e.value == value) {
                why = "entry " + std::to_string(value) + " given twice in chooser " + std::to_string(g.id);
                return false;
            }
        g.entries.push_back({value, w[2].text});
        return true;
    }

    // Builds one gadget from a line: the kind, the ID, then quoted text and words in any order.
    // For float 3 max 10 value 2.5 the ID is 3, the loop reads max and value, and min stays at
    // -DBL_MAX. The gadget joins the dialog only after all checks have passed.
    bool GadgetLine(GadgetKind k, const std::vector<Token>& w, std::string& why) {
        const std::string kind = GadgetKindName(k);
        Gadget g;
        g.kind = k;
        // The number of groups around the gadget: 0 directly in the dialog, 1 inside one group. A
        // group gets the depth of its surroundings, since groups_ rises only after it is stored.
        g.depth = groups_;
        g.line = line_;
        size_t i = 1;
        const bool idOptional = k == GadgetKind::Group || k == GadgetKind::Text;
        // Only a word starting with a digit or a minus is taken as an ID. So group columns 2 has
        // none, and columns is left for the loop, while group -1 is refused as an ID rather than
        // as an unknown word.
        if (i < w.size() && !w[i].quoted && !w[i].text.empty() &&
            (std::isdigit(static_cast<unsigned char>(w[i].text[0])) || w[i].text[0] == '-')) {
            if (!Int(w[i].text, g.id) || g.id <= 0) {
                why = kind + ": gadget ID " + text::Quote(w[i].text) + " is not a positive Int32";
                return false;
            }
            ++i;
        } else if (!idOptional) {
            why = kind + " needs a gadget ID";
            return false;
        }
        // 0 stands for no ID, so several gadgets without one can share a dialog.
        if (g.id) {
            // emplace leaves an existing entry alone, so it still names the line that used the ID
            // first.
            auto [it, fresh] = firstLine_.emplace(g.id, line_);
            if (!fresh) {
                why = "gadget ID " + std::to_string(g.id) + " given twice in dialog " + std::to_string(Current().id) +
                    " (first on line " + std::to_string(it->second) + ")";
                return false;
            }
        }
        const std::string name = g.id ? kind + " " + std::to_string(g.id) : kind;
        // groups_ counts the groups already open, so with kMaxGroupDepth of them open the next is
        // refused.
        if (k == GadgetKind::Group && groups_ >= kMaxGroupDepth) {
            why = name + ": more than " + std::to_string(kMaxGroupDepth) + " groups inside one another";
            return false;
        }

        // Limits as an empty field has them; the layout's words override.
        if (k == GadgetKind::Float) {
            // DBL_MIN is the smallest positive normal number, so the lowest double has to be
            // written as -DBL_MAX.
            g.min = -DBL_MAX;
            g.max = DBL_MAX;
        } else {
            g.min = INT32_MIN;
            g.max = INT32_MAX;
        }
        bool haveText = false, haveValue = false, haveState = false;
        std::map<std::string, bool> seen;
        for (; i < w.size(); ++i) {
            const Token& t = w[i];
            if (t.quoted) {
                const bool takes = k == GadgetKind::Group || k == GadgetKind::Text || k == GadgetKind::Check ||
                    k == GadgetKind::Button;
                if (!takes) {
                    why = name + " takes no text";
                    return false;
                }
                if (haveText) {
                    why = name + " has a second text";
                    return false;
                }
                g.text = t.text;
                haveText = true;
                continue;
            }
            const std::string& word = t.text;
            if (k == GadgetKind::Check && (word == "on" || word == "off")) {
                if (haveState) {
                    why = name + ": on or off given twice";
                    return false;
                }
                g.on = word == "on";
                haveState = true;
                continue;
            }
            const char* known = k == GadgetKind::Float ? "value min max step format"
                : k == GadgetKind::Int                 ? "value min max step"
                : k == GadgetKind::Chooser             ? "value"
                : k == GadgetKind::Group               ? "columns"
                : k == GadgetKind::Check               ? "on off"
                                                       : "";
            // The added spaces make this a whole-word search: " min " is found in " value min max
            // step ", " mi " is not.
            const std::string spaced = std::string(" ") + known + " ";
            if (spaced.find(" " + word + " ") == std::string::npos || word == "on" || word == "off") {
                why = "unknown word " + text::Quote(word) + " for " + name +
                    (*known ? std::string(" (known: ") + known + ")"
                            : std::string(" (it takes only its ") + (k == GadgetKind::Button ? "caption)" : "text)"));
                return false;
            }
            if (seen[word]) {
                why = name + ": " + word + " given twice";
                return false;
            }
            seen[word] = true;
            if (i + 1 >= w.size() || w[i + 1].quoted) {
                why = name + ": " + word + " needs a value after it";
                return false;
            }
            // Steps onto the value; the loop's own ++i then moves past it.
            const std::string& v = w[++i].text;
            if (word == "format") {
                if (v == "fmet")
                    g.format = TS_FORMAT_METER;
                else if (v == "frea")
                    g.format = TS_FORMAT_FLOAT;
                else if (v == "fdgr")
                    g.format = TS_FORMAT_DEGREE;
                else {
                    why = name + ": format " + text::Quote(v) + " is not one of fmet frea fdgr";
                    return false;
                }
                continue;
            }
            if (word == "columns") {
                int32_t n = 0;
                if (!Int(v, n) || n < 1 || n > 64) {
                    why = name + ": columns " + text::Quote(v) + " is not a whole number from 1 to 64";
                    return false;
                }
                g.columns = n;
                continue;
            }
            // Int and chooser fields take Int32 numbers, so 2.5 is refused there, and a double
            // holds them exactly.
            double number = 0;
            if (k == GadgetKind::Float) {
                if (!Finite(v, number)) {
                    why = name + ": " + word + " " + text::Quote(v) + " is not a finite number";
                    return false;
                }
            } else {
                int32_t n = 0;
                if (!Int(v, n)) {
                    why = name + ": " + word + " " + text::Quote(v) + " is not an Int32";
                    return false;
                }
                number = n;
            }
            if (word == "value") {
                g.value = number;
                haveValue = true;
            } else if (word == "min") {
                g.min = number;
            } else if (word == "max") {
                g.max = number;
            } else {
                if (!(number > 0)) {
                    why = name + ": step must be above 0";
                    return false;
                }
                g.step = number;
            }
        }
        const bool needsText = k == GadgetKind::Text || k == GadgetKind::Check || k == GadgetKind::Button;
        if (needsText && !haveText) {
            why = name + " needs a quoted " + (k == GadgetKind::Text ? "text" : "caption");
            return false;
        }
        if (k == GadgetKind::Float || k == GadgetKind::Int) {
            // Has to come before std::clamp, whose behaviour is undefined when the lower bound is
            // above the upper. It waits until the whole line is read because min and max may come
            // in any order.
            if (g.min > g.max) {
                why = name + ": min " + FormatNumber(g.min) + " is above max " + FormatNumber(g.max);
                return false;
            }
            if (!haveValue) {
                // Zero if the range holds it, else the nearest limit: min 5 and max 10 give 5.
                g.value = std::clamp(0.0, g.min, g.max);
            } else if (g.value < g.min || g.value > g.max) {
                why = name + ": value " + FormatNumber(g.value) + " is outside min " + FormatNumber(g.min) +
                    " and max " + FormatNumber(g.max);
                return false;
            }
        }
        // g is moved from here on, so the steps below use k and haveValue and refer to the gadget
        // by its index.
        Current().gadgets.push_back(std::move(g));
        if (k == GadgetKind::Group) {
            open_.push_back({Block::Group, line_, Current().gadgets.size() - 1});
            ++groups_;
        }
        if (k == GadgetKind::Chooser) {
            // One flag is enough, since a chooser cannot hold another; End reads it.
            chooserValue_ = haveValue;
            open_.push_back({Block::Chooser, line_, Current().gadgets.size() - 1});
        }
        return true;
    }

    std::string file_;
    int line_ = 0;
    std::vector<LayoutDialog> dialogs_;
    // The innermost block is last. A dialog is always at the bottom, and a chooser can only be on
    // top.
    std::vector<Open> open_;
    std::map<int32_t, int> firstLine_;  // gadget ID -> line, in the open dialog
    bool chooserValue_ = false;         // the open chooser was given a value
    int groups_ = 0;                    // groups open around the next gadget
};

}  // namespace

// out is emptied first and filled only if the whole text parses.
bool ParseLayout(const std::string& text, const std::string& fileName, std::vector<LayoutDialog>& out,
                 std::string& error) {
    out.clear();
    error.clear();
    return Parser(fileName).Run(text, out, error);
}

// Goes on reading files after a hit, so that a second layout with the same ID is caught. One
// unreadable or malformed .dlg file gives Bad, even when the dialog asked for is in another file.
LayoutFind FindLayout(const std::string& folder, int32_t id, LayoutDialog& out, std::string& error) {
    error.clear();
    const std::string dir = folder + "/dialogs";
    if (!os::IsDirectory(dir)) {
        error = "no dialog layout " + std::to_string(id) + ": " + dir + " is not a folder";
        return LayoutFind::Missing;
    }
    bool found = false;
    for (const std::string& name : os::ListDirectory(dir)) {
        // The comparison is case-sensitive, and a file named just ".dlg" is passed over.
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".dlg") != 0) continue;
        const std::string path = dir + "/" + name;
        std::string text;
        if (!os::ReadFile(path, limits::kLayoutFile, text, error)) return LayoutFind::Bad;
        std::vector<LayoutDialog> dialogs;
        if (!ParseLayout(text, path, dialogs, error)) return LayoutFind::Bad;
        for (auto& d : dialogs) {
            if (d.id != id) continue;
            if (found) {
                error = path + ": line " + std::to_string(d.line) + ": dialog " + std::to_string(id) +
                    " given a second time (first in " + out.file + ", line " + std::to_string(out.line) + ")";
                return LayoutFind::Bad;
            }
            // path went to ParseLayout as the file name, so out.file and out.line can name the
            // first place if a second one turns up.
            out = std::move(d);
            found = true;
        }
    }
    if (!found) error = "no dialog layout " + std::to_string(id) + " in " + dir;
    return found ? LayoutFind::Found : LayoutFind::Missing;
}

}  // namespace tshost
