// The plug-in linked into the test program, its window opened through the host: the menu bar the
// window should get, and a fixture that runs the command, sets gadgets and reads their answers.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace tstest {

constexpr const char* kCouldNotLoad = "Tap-Step: could not load the resource file.";

// Gives 0 both for a menu without such entries and when no window is active, so a test that
// expects 0 should know that its window is open.
inline size_t CountMenu(tshost::Host& h, tshost::MenuEntry::Kind kind) {
    const tshost::Window* w = h.dialogs.ActiveWindow();
    size_t n = 0;
    if (w)
        for (const auto& e : w->menu) n += e.kind == kind;
    return n;
}

// The menu bar, call by call.
enum Op { Flush, Begin, Item, Separator, End, Finished };
// The id matters for Item alone; the text is used by Begin, Item and Separator. The other fields
// are fillers.
struct MenuCall {
    Op op;
    int32_t id;
    const char* text;
};
// Both expected lists below are built from this table, so an entry changed here changes the
// journal and the shown menu together. The order is the order of the calls, and each Begin needs
// its End, because ExpectedMenu counts its depth by them.
const std::vector<MenuCall> kMenuCalls = {
    {Flush, 0, ""},
    {Begin, 0, "File"},
    {Item, 5050, "Save Settings"},
    {Item, 5055, "Reset settings"},
    {Separator, 0, ""},
    {End, 0, ""},
    {Begin, 0, "Options"},
    {Begin, 0, "Position increment"},
    {Item, 5081, "0.01 units"},
    {Item, 5082, "0.02 units"},
    {Item, 5083, "0.05 units"},
    {Item, 5084, "0.1 units"},
    {Item, 5085, "0.2 units"},
    {Item, 5086, "0.5 units"},
    {End, 0, ""},
    {Begin, 0, "Scale increment"},
    {Item, 5091, "0.01"},
    {Item, 5092, "0.02"},
    {Item, 5093, "0.05"},
    {Item, 5094, "0.1"},
    {Item, 5095, "0.2"},
    {Item, 5096, "0.5"},
    {End, 0, ""},
    {Begin, 0, "Rotation increment"},
    {Item, 5101, "0.01 degrees"},
    {Item, 5102, "0.02 degrees"},
    {Item, 5103, "0.05 degrees"},
    {Item, 5104, "0.1 degrees"},
    {Item, 5105, "0.2 degrees"},
    {Item, 5106, "0.5 degrees"},
    {End, 0, ""},
    {Separator, 0, ""},
    {Item, 5057, "Support Autokeying"},
    {Item, 5060, "Add undos"},
    {End, 0, ""},
    {Begin, 0, "Help"},
    {Item, 5070, "About Tap-Step..."},
    {Item, 5080, "Show Help File (.PDF)..."},
    {End, 0, ""},
    {Finished, 0, ""},
};

// The menu calls in the journal; with no memory for strings every text arrives empty.
inline std::vector<std::string> ExpectedMenuJournal(bool emptyTexts = false) {
    std::vector<std::string> v;
    for (const auto& c : kMenuCalls) {
        // Dropping the texts leaves the number of lines, their order and the ids as they are. A
        // separator carries its quoted empty text in both cases.
        const std::string text = tshost::Q(emptyTexts ? "" : c.text);
        switch (c.op) {
            case Flush: v.push_back("GeDialog::MenuFlushAll"); break;
            case Begin: v.push_back("GeDialog::MenuSubBegin " + text); break;
            case Item: v.push_back("GeDialog::MenuAddString " + std::to_string(c.id) + " " + text); break;
            case Separator: v.push_back("GeDialog::MenuAddSeparator " + text); break;
            case End: v.push_back("GeDialog::MenuSubEnd"); break;
            case Finished: v.push_back("GeDialog::MenuFinished"); break;
        }
    }
    return v;
}

// `show menu` of the bar, with these items checked.
inline std::vector<std::string> ExpectedMenu(const std::vector<int32_t>& checked) {
    std::vector<std::string> v;
    size_t depth = 0;
    for (const auto& c : kMenuCalls) {
        // Taken before the switch, so a menu's own line stands at its parent's level and its
        // entries one level deeper: "Options" has no indent, "Position increment" has 2 spaces and
        // item 5081 has 4.
        const std::string indent(depth * 2, ' ');
        switch (c.op) {
            case Begin:
                v.push_back(indent + "menu " + tshost::Q(c.text));
                ++depth;
                break;
            case Item: {
                // The order of CHECKED does not matter, and an id that the table lacks adds no
                // line.
                const bool on = std::find(checked.begin(), checked.end(), c.id) != checked.end();
                v.push_back(indent + "item " + std::to_string(c.id) + " " + tshost::Q(c.text) + (on ? " checked" : ""));
                break;
            }
            case Separator: v.push_back(indent + "separator"); break;
            // Closing a menu prints nothing; it only takes later lines back one level.
            case End: --depth; break;
            default: break;
        }
    }
    return v;
}

// The same six operations that ExpectedMenuJournal writes, so Calls(kMenuOps) can be compared with
// its result as a whole. CallsOf matches full names, not prefixes.
const std::vector<std::string> kMenuOps = {"GeDialog::MenuFlushAll",  "GeDialog::MenuSubBegin",
                                           "GeDialog::MenuAddString", "GeDialog::MenuAddSeparator",
                                           "GeDialog::MenuSubEnd",    "GeDialog::MenuFinished"};
// MenuInitString is listed here and not in kMenuOps, which keeps changes to existing menu items
// apart from the building of the bar.
const std::vector<std::string> kGadgetSetters = {"GeDialog::SetFloat", "GeDialog::SetInt32",
                                                 "GeDialog::SetBool",  "GeDialog::SetString",
                                                 "GeDialog::Enable",   "GeDialog::MenuInitString"};

// Adds no SetUp of its own, so a test calls StartHost before Run.
class Window : public HostFixture {
public:
    // A failed ASSERT_TRUE leaves Run alone; the calling test goes on unless it checks for a fatal
    // failure.
    void Run() { ASSERT_TRUE(host().RunCommand(kCommandId)); }
    // For the cases' own functions, which take the window.
    using HostFixture::Click;
    using HostFixture::Set;
};

}  // namespace tstest
