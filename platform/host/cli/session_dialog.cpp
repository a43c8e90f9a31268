// The artist at the dialog: click, set, close, and what the open window shows.
#include <ostream>

#include "numfmt.h"
#include "session.h"
#include "text_util.h"

namespace tshost {
namespace {

// On failure the message goes straight into error for the caller to return; on success error is
// left untouched.
bool GadgetId(const std::string& word, int32_t& id, std::string& error) {
    if (text::ParseInt32(word, id)) return true;
    error = text::Quote(word) + " is not a gadget or menu ID (an Int32)";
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
        // The && keeps Click from running on a word that is not an ID, and e holds the message of
        // whichever of the two steps failed.
        return GadgetId(a[0], id, e) && s.host().dialogs.Click(id, e);
    });
    s.Add("set", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (a.size() != 2) {
            e = "set takes a gadget ID and a value";
            return false;
        }
        int32_t id = 0;
        if (!GadgetId(a[0], id, e)) return false;
        DialogHost& d = s.host().dialogs;
        // The gadget is looked up before the value is read because its kind decides how the word
        // is parsed. An ID with no gadget is not turned away here: its value is read as a number
        // and Set is left to answer.
        const Gadget* g = d.FindGadget(id);
        double value = 0;
        if (g && g->kind == GadgetKind::Check) {
            if (a[1] != "on" && a[1] != "off") {
                e = "check box " + std::to_string(id) + " is set on or off, not " + text::Quote(a[1]);
                return false;
            }
            // Set takes a double for each kind of gadget, so on travels as 1 and off as 0.
            value = a[1] == "on" ? 1 : 0;
        } else if (!ParseNumber(a[1], value)) {
            e = text::Quote(a[1]) + " is not a number";
            return false;
        }
        return d.Set(id, value, e);
    });
    s.Add("close", [](Session& s, const std::vector<std::string>& a, std::string& e) {
        if (!a.empty()) {
            e = "close takes no arguments";
            return false;
        }
        // NoWindow is the one result that fails the line; whatever else Close answers counts as
        // success.
        if (s.host().dialogs.Close() == DialogHost::CloseResult::NoWindow) {
            e = "no dialog window is open";
            return false;
        }
        return true;
    });
    s.AddShow("dialog", [](Session& s) { Print(s, s.host().dialogs.DescribeGadgets()); });
    s.AddShow("menu", [](Session& s) { Print(s, s.host().dialogs.DescribeMenu()); });
    s.AddShow("window", [](Session& s) { Print(s, s.host().dialogs.DescribeWindow()); });
}

}  // namespace tshost
