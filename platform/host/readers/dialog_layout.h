// Dialog layouts: the text files (*.dlg) in the dialogs/ folder of a resource's folder, which give
// a window its gadgets. One gadget a line; blocks close with `end`; indentation is for the reader.
//
//   # the plug-in's window
//   dialog 10001 "Tap-Step"
//     group columns 2 "Steps"
//       text "Mode"
//       chooser 10002 value 10003
//         entry 10003 "Move"
//         entry 10004 "Scale"
//       end
//       float 10006 value 0.1 min -1000 max 1000 step 0.1 format fmet
//       int 10009 value 10 min 1 max 10000 step 1
//     end
//     check 10010 "Add undos" off
//     button 10011 "Tap X"
//   end
//
// Lines:  dialog ID "TITLE"                      ... end
//         group [ID] [columns N] ["TITLE"]       ... end
//         text [ID] "TEXT"
//         chooser ID [value V]                   entry VALUE "LABEL" lines, then end
//         float ID [value V] [min A] [max B] [step S] [format fmet|frea|fdgr]
//         int ID [value V] [min A] [max B] [step S]
//         check ID "CAPTION" [on|off]
//         button ID "CAPTION"
// Texts are double-quoted with the escapes \" \\ \n \t. A word starting with # outside a text
// starts a comment. Gadget IDs are positive Int32, once per dialog; a dialog ID once per folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tapstep_values.h"

namespace tshost {

// The code as its four letters ("fmet"), or as a decimal number when they are not all printable.
std::string FourCCText(int32_t code);

enum class GadgetKind { Group, Text, Chooser, Float, Int, Check, Button };
const char* GadgetKindName(GadgetKind k);  // the layout's word: "float", "check", ...

struct ChooserEntry {
    int32_t value = 0;
    std::string label;
};

// A gadget as the layout gives it and as the window then holds it.
struct Gadget {
    GadgetKind kind = GadgetKind::Text;
    int32_t id = 0;       // 0: none (labels, groups)
    int depth = 0;        // the number of groups around it
    int line = 0;         // where the layout declares it
    std::string text;     // label, caption or group title
    int32_t columns = 1;  // groups
    // Number fields and the chooser; Int fields and the chooser keep whole numbers here.
    double value = 0.0, min = 0.0, max = 0.0, step = 1.0;
    int32_t format = TS_FORMAT_FLOAT;  // Float fields
    bool on = false;                   // check box
    bool enabled = true;
    std::vector<ChooserEntry> entries;

    bool IsNumber() const {
        return kind == GadgetKind::Float || kind == GadgetKind::Int || kind == GadgetKind::Chooser;
    }
    const ChooserEntry* Selected() const;  // the chooser's entry of its value, or null
};

struct LayoutDialog {
    int32_t id = 0;
    std::string title;
    std::string file;
    int line = 0;
    std::vector<Gadget> gadgets;  // in layout order; a group's gadgets follow it one level deeper
};

// Groups nest at most this deep: a deeper layout is refused, not shown.
constexpr int kMaxGroupDepth = 64;

// Reads one layout file. False with one line naming file and line
// ("tapstep.dlg: line 7: float needs a gadget ID"); `out` is then empty.
bool ParseLayout(const std::string& text, const std::string& fileName, std::vector<LayoutDialog>& out,
                 std::string& error);

enum class LayoutFind { Found, Missing, Bad };
// Looks for layout ID in FOLDER/dialogs/*.dlg (every file is read, in name order). Bad: a file
// that cannot be read or is malformed, or the ID declared in two files; `error` says which.
LayoutFind FindLayout(const std::string& folder, int32_t id, LayoutDialog& out, std::string& error);

}  // namespace tshost
