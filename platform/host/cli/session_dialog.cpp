// The artist at the dialog: click, set, close, and what the open window shows; `command`, the
// platform's dispatch of any ID to the dialog.
#include <ostream>

#include "util/numfmt.h"
#include "session.h"
#include "util/text_util.h"
#include "views.h"

namespace tshost {
namespace {

// The parser's failure becomes the session's error text here, so click and set can chain this with
// && and simply return false. On failure id holds no usable value.
bool GadgetId(const std::string& word, int32_t& id, std::string& error) {
    if (text::ParseInt32(word, id)) return true;
    error = QuoteWord(word) + " is not a gadget or menu ID (an Int32)";
    return false;
}

// What the artist can click: an enabled gadget or menu item of the open window.
bool Clickable(const DialogHost& d, int32_t id, std::string& error) {
    // Without a window there is nothing to look up, so this comes first and gives its own message.
    if (!d.ActiveWindow()) {
        error = "no dialog window is open";
        return false;
    }
    // Gadgets are looked up before menu items: when both carry the ID, the gadget alone decides,
    // and a disabled gadget is refused even if the menu item is enabled.
    if (const Gadget* g = d.FindGadget(id)) {
        if (g->enabled) return true;
        error = std::string(GadgetKindName(g->kind)) + " " + std::to_string(id) + " is disabled";
        return false;
    }
    if (const MenuEntry* m = d.FindMenuItem(id)) {
        if (m->enabled) return true;
        error = "menu item " + std::to_string(id) + " is disabled";
        return false;
    }
    error = "the dialog shows no gadget or menu item " + std::to_string(id);
    return false;
}

void Print(Session& s, const std::vector<std::string>& lines) {
    for (const auto& l : lines) s.out() << l << "\n";
}

}  // namespace

void AddDialogCommands(Session& s) {
    s.Add("click", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (a.size() != 1) {
            e = "click takes one ID";
            return false;
        }
        int32_t id = 0;
        // The && order matters: the ID must parse before it is looked up, and the click is sent
        // only once the artist could have made it. Whichever step fails first has filled e.
        return GadgetId(a[0], id, e) && Clickable(s.host().dialogs, id, e) && s.host().dialogs.Click(id, e);
    });
    s.Add("command", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (a.size() != 1) {
            e = "command takes one ID";
            return false;
        }
        int32_t id = 0;
        if (!text::ParseInt32(a[0], id)) {
            e = QuoteWord(a[0]) + " is not an Int32";
            return false;
        }
        // Clickable is left out on purpose of the command: an ID that no gadget shows, or a
        // disabled one, still reaches the dialog, and Click alone decides the answer.
        return s.host().dialogs.Click(id, e);
    });
    s.Add("set", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (a.size() != 2) {
            e = "set takes a gadget ID and a value";
            return false;
        }
        int32_t id = 0;
        if (!GadgetId(a[0], id, e)) return false;
        DialogHost& d = s.host().dialogs;
        const Gadget* g = d.FindGadget(id);
        double value = 0;
        // A check box takes words and becomes 1 or 0, so "set 5 1" is refused for a check box 5.
        // An ID with no gadget falls to the number branch, and Set then gives the answer for it.
        if (g && g->kind == GadgetKind::Check) {
            if (a[1] != "on" && a[1] != "off") {
                e = "check box " + std::to_string(id) + " is set on or off, not " + QuoteWord(a[1]);
                return false;
            }
            value = a[1] == "on" ? 1 : 0;
        } else if (!ParseNumber(a[1], value)) {
            e = QuoteWord(a[1]) + " is not a number";
            return false;
        }
        return d.Set(id, value, e);
    });
    s.Add("close", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (!a.empty()) {
            e = "close takes no arguments";
            return false;
        }
        // NoWindow is the single result that fails the line; any other result of Close counts as
        // done.
        if (s.host().dialogs.Close() == DialogHost::CloseResult::NoWindow) {
            e = "no dialog window is open";
            return false;
        }
        return true;
    });
    s.AddShow("dialog", [](Session& s) { Print(s, DescribeGadgets(s.host().dialogs)); });
    s.AddShow("menu", [](Session& s) { Print(s, DescribeMenu(s.host().dialogs)); });
    s.AddShow("window", [](Session& s) { Print(s, DescribeWindow(s.host().dialogs)); });
}

}  // namespace tshost
