// The dialog layout files: what a good file gives, how a broken one is reported, and that the
// installed layout holds what the plug-in reads and sets.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>

#include "readers/dialog_layout.h"
#include "host_fixture.h"

namespace tstest {
namespace {

using tshost::Gadget;
using tshost::GadgetKind;
using tshost::LayoutDialog;

// Feeds layout text to tshost::ParseLayout and folders to tshost::FindLayout, and compares the
// gadgets or the exact error text that come back. One long text covers accepted syntax, a table of
// broken texts covers refusals, and generated text probes the group depth. The last two tests use
// FindLayout, first on the plug-in's real folder and then on a temporary one whose files change
// step by step, so the order of those steps matters. ParseOk records a failed parse without
// stopping the test, so its caller checks the size before indexing.
std::vector<LayoutDialog> ParseOk(const std::string& text) {
    std::vector<LayoutDialog> out;
    std::string error;
    EXPECT_TRUE(tshost::ParseLayout(text, "layout.dlg", out, error)) << error;
    return out;
}

// The text mixes a byte order mark, CRLF and LF line ends, comments, a blank line and a last line
// without a newline; none of them may disturb the result.
TEST(LayoutFile, ReadsGadgetsGroupsAndDefaults) {
    const auto dialogs = ParseOk(
        "\xef\xbb\xbf# two dialogs in one file\r\n"
        "dialog 7 \"First \\\"one\\\"\"   # a comment after the title\r\n"
        "  group 40 columns 3 \"Outer\"\n"
        "    group\n"
        "      text \"a # is text inside quotes\"\n"
        "      float 1\n"
        "    end\n"
        "    int 2 min -5 max 5\n"
        "  end\n"
        "  chooser 3\n"
        "    entry -1 \"Minus\"\n"
        "    entry 9 \"Nine\"\n"
        "  end\n"
        "  check 4 \"Tick\" on\n"
        "  float 5 step 0.5 max 2 min 1 format fdgr\n"
        "  button 6 \"Go\"\n"
        "end\n"
        "\n"
        "dialog 8 \"Second\"\n"
        "end");
    ASSERT_EQ(dialogs.size(), 2u);
    const LayoutDialog& d = dialogs[0];
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.title, "First \"one\"");
    EXPECT_EQ(dialogs[1].id, 8);
    EXPECT_TRUE(dialogs[1].gadgets.empty());

    struct Want {
        GadgetKind kind;
        int32_t id;
        int depth;
        std::string text;
    };
    // Gadgets come out as one flat list in file order, with depth counting the groups around each.
    // Float 1 sits in two groups and has depth 2; int 2 follows the inner end and is back at 1;
    // chooser 3 follows the outer end and has 0. A chooser's entries are not in this list, and a
    // missing ID or text reads as 0 or empty.
    const std::vector<Want> want = {
        {GadgetKind::Group, 40, 0, "Outer"},
        {GadgetKind::Group, 0, 1, ""},
        {GadgetKind::Text, 0, 2, "a # is text inside quotes"},
        {GadgetKind::Float, 1, 2, ""},
        {GadgetKind::Int, 2, 1, ""},
        {GadgetKind::Chooser, 3, 0, ""},
        {GadgetKind::Check, 4, 0, "Tick"},
        {GadgetKind::Float, 5, 0, ""},
        {GadgetKind::Button, 6, 0, "Go"},
    };
    // Must stop here on a mismatch, since the loop and the fixed indexes below would run past the
    // end of a shorter list.
    ASSERT_EQ(d.gadgets.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.gadgets[i].kind, want[i].kind);
        EXPECT_EQ(d.gadgets[i].id, want[i].id);
        EXPECT_EQ(d.gadgets[i].depth, want[i].depth);
        EXPECT_EQ(d.gadgets[i].text, want[i].text);
    }
    EXPECT_EQ(d.gadgets[0].columns, 3);

    // Without limits a field takes any value of its type, and starts at 0.
    const Gadget& open = d.gadgets[3];
    // The lower limit is -DBL_MAX and not DBL_MIN, which is the smallest positive normal number.
    EXPECT_EQ(open.min, -DBL_MAX);
    EXPECT_EQ(open.max, DBL_MAX);
    EXPECT_EQ(open.value, 0.0);
    EXPECT_EQ(open.format, TS_FORMAT_FLOAT);
    const Gadget& ints = d.gadgets[4];
    EXPECT_EQ(ints.min, -5);
    EXPECT_EQ(ints.max, 5);
    // A chooser without a value starts on its first entry, with the whole Int32 range.
    const Gadget& chooser = d.gadgets[5];
    ASSERT_EQ(chooser.entries.size(), 2u);
    EXPECT_EQ(chooser.value, -1);
    EXPECT_EQ(chooser.entries[1].label, "Nine");
    EXPECT_EQ(chooser.min, INT32_MIN);
    EXPECT_EQ(chooser.max, INT32_MAX);
    EXPECT_TRUE(d.gadgets[6].on);
    // Keys in any order; a value left out sits inside the limits.
    const Gadget& deg = d.gadgets[7];
    EXPECT_EQ(deg.min, 1);
    EXPECT_EQ(deg.max, 2);
    EXPECT_EQ(deg.step, 0.5);
    // The usual start of 0 lies below min 1, so the field starts at 1.
    EXPECT_EQ(deg.value, 1);
    EXPECT_EQ(deg.format, TS_FORMAT_DEGREE);
}

// One broken text and the message it must give. name becomes the end of the test's name, so it has
// to be unique and hold no spaces or punctuation.
struct Broken {
    const char* name;
    const char* text;
    const char* error;  // after "layout.dlg: "
};

// Holds no state; it ties the Broken parameter to the test below, so that each table row runs as a
// test of its own.
class LayoutRejects : public ::testing::TestWithParam<Broken> {};

TEST_P(LayoutRejects, WithFileLineAndReason) {
    std::vector<LayoutDialog> out;
    std::string error;
    EXPECT_FALSE(tshost::ParseLayout(GetParam().text, "layout.dlg", out, error));
    EXPECT_EQ(error, std::string("layout.dlg: ") + GetParam().error);
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutRejects,
    ::testing::Values(
        Broken{"GadgetOutsideDialog", "float 1\n", "line 1: float outside a dialog"},
        Broken{"UnknownKind", "dialog 7 \"T\"\nslider 1\nend\n",
               "line 2: unknown line \"slider\" (known: dialog group text chooser entry float int check button end)"},
        Broken{"LineStartsWithText", "dialog 7 \"T\"\n\"float\" 1\nend\n",
               "line 2: a line starts with a gadget kind, not a text"},
        Broken{"DialogNotClosed", "dialog 7 \"T\"\nbutton 1 \"B\"\n", "line 1: dialog 7 opened here has no end"},
        Broken{"GroupNotClosed", "dialog 7 \"T\"\ngroup\ngroup\nend\n", "line 2: group opened here has no end"},
        Broken{"EndWithoutBlock", "dialog 7 \"T\"\nend\nend\n", "line 3: end without an open dialog, group or chooser"},
        Broken{"EndWithWords", "dialog 7 \"T\"\nend now\n", "line 2: end takes nothing after it"},
        Broken{"DialogInDialog", "dialog 7 \"T\"\ndialog 8 \"U\"\nend\nend\n",
               "line 2: a dialog inside another (dialog 7 has no end yet)"},
        Broken{"DialogTwice", "dialog 7 \"T\"\nend\ndialog 7 \"U\"\nend\n",
               "line 3: dialog 7 given twice (first on line 1)"},
        Broken{"DialogWithoutId", "dialog \"T\"\nend\n", "line 1: dialog needs a positive Int32 ID"},
        Broken{"DialogWithoutTitle", "dialog 7\nend\n", "line 1: dialog 7 needs a quoted title"},
        Broken{"GadgetIdTwice", "dialog 7 \"T\"\nfloat 5\ncheck 5 \"C\"\nend\n",
               "line 3: gadget ID 5 given twice in dialog 7 (first on line 2)"},
        Broken{"GadgetIdMissing", "dialog 7 \"T\"\nbutton \"B\"\nend\n", "line 2: button needs a gadget ID"},
        Broken{"GadgetIdZero", "dialog 7 \"T\"\nint 0\nend\n", "line 2: int: gadget ID \"0\" is not a positive Int32"},
        Broken{"GadgetIdTooLarge", "dialog 7 \"T\"\nint 2147483648\nend\n",
               "line 2: int: gadget ID \"2147483648\" is not a positive Int32"},
        Broken{"ChooserWithoutEntries", "dialog 7 \"T\"\nchooser 2\nend\nend\n", "line 2: chooser 2 has no entries"},
        Broken{"ChooserValueNoEntry", "dialog 7 \"T\"\nchooser 2 value 4\nentry 3 \"A\"\nend\nend\n",
               "line 2: chooser 2: value 4 is not one of its entries"},
        Broken{"EntryTwice", "dialog 7 \"T\"\nchooser 2\nentry 3 \"A\"\nentry 3 \"B\"\nend\nend\n",
               "line 4: entry 3 given twice in chooser 2"},
        Broken{"EntryOutsideChooser", "dialog 7 \"T\"\nentry 3 \"A\"\nend\n", "line 2: entry outside a chooser"},
        Broken{"EntryWithoutLabel", "dialog 7 \"T\"\nchooser 2\nentry 3\nend\nend\n",
               "line 3: entry 3 needs a quoted label"},
        Broken{"GadgetInChooser", "dialog 7 \"T\"\nchooser 2\nbutton 4 \"B\"\nend\nend\n",
               "line 3: button inside a chooser (only entry lines and end go there)"},
        Broken{"ValueOutsideLimits", "dialog 7 \"T\"\nfloat 1 min -1 max 1 value 2\nend\n",
               "line 2: float 1: value 2 is outside min -1 and max 1"},
        Broken{"MinAboveMax", "dialog 7 \"T\"\nint 1 min 5 max 1\nend\n", "line 2: int 1: min 5 is above max 1"},
        Broken{"StepZero", "dialog 7 \"T\"\nfloat 1 step 0\nend\n", "line 2: float 1: step must be above 0"},
        Broken{"UnknownFormat", "dialog 7 \"T\"\nfloat 1 format flng\nend\n",
               "line 2: float 1: format \"flng\" is not one of fmet frea fdgr"},
        Broken{"IntNotWhole", "dialog 7 \"T\"\nint 1 value 3.5\nend\n", "line 2: int 1: value \"3.5\" is not an Int32"},
        Broken{"FloatNaN", "dialog 7 \"T\"\nfloat 1 value nan\nend\n",
               "line 2: float 1: value \"nan\" is not a finite number"},
        Broken{"FloatInfinite", "dialog 7 \"T\"\nfloat 1 max inf\nend\n",
               "line 2: float 1: max \"inf\" is not a finite number"},
        Broken{"KeyTwice", "dialog 7 \"T\"\nfloat 1 min 1 min 2\nend\n", "line 2: float 1: min given twice"},
        Broken{"KeyWithoutValue", "dialog 7 \"T\"\nfloat 1 step\nend\n",
               "line 2: float 1: step needs a value after it"},
        Broken{"UnknownWord", "dialog 7 \"T\"\nfloat 1 colour red\nend\n",
               "line 2: unknown word \"colour\" for float 1 (known: value min max step format)"},
        Broken{"WordOnButton", "dialog 7 \"T\"\nbutton 1 \"B\" big\nend\n",
               "line 2: unknown word \"big\" for button 1 (it takes only its caption)"},
        Broken{"TextOnField", "dialog 7 \"T\"\nint 1 \"Count\"\nend\n", "line 2: int 1 takes no text"},
        Broken{"SecondText", "dialog 7 \"T\"\ntext \"a\" \"b\"\nend\n", "line 2: text has a second text"},
        Broken{"ButtonWithoutCaption", "dialog 7 \"T\"\nbutton 1\nend\n", "line 2: button 1 needs a quoted caption"},
        Broken{"CheckStateTwice", "dialog 7 \"T\"\ncheck 1 \"C\" on off\nend\n",
               "line 2: check 1: on or off given twice"},
        Broken{"ColumnsZero", "dialog 7 \"T\"\ngroup columns 0\nend\nend\n",
               "line 2: group: columns \"0\" is not a whole number from 1 to 64"},
        Broken{"UnclosedQuote", "dialog 7 \"T\"\nbutton 1 \"B\nend\n", "line 2: missing closing quote"},
        Broken{"BadEscape", "dialog 7 \"T\"\nbutton 1 \"\\q\"\nend\n",
               "line 2: bad escape \\q (known: \\\" \\\\ \\n \\t)"},
        Broken{"QuoteInWord", "dialog 7 \"T\"\nbutton 1 ab\"c\"\nend\n", "line 2: a quote inside the word \"ab\\\"\""},
        Broken{"TextGluedToWord", "dialog 7 \"T\"\nbutton 1 \"B\"x\nend\n",
               "line 2: expected a space after the closing quote"},
        Broken{"ControlCharacter", "dialog 7 \"T\"\nbutton 1 \"B\" \x01\nend\n",
               "line 2: control character in the line"},
        Broken{"InvalidUtf8", "dialog 7 \"T\"\nbutton 1 \"\xc3\x28\"\nend\n", "line 2: invalid UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups nest as deep as the cap; one more is refused on its own line, however deep the file goes.
TEST(LayoutFile, GroupNestingIsCapped) {
    struct Case {
        int depth;
        std::string error;  // empty: it loads
    } cases[] = {
        {tshost::kMaxGroupDepth, ""},
        {tshost::kMaxGroupDepth + 1, "deep.dlg: line 66: group: more than 64 groups inside one another"},
        {200000, "deep.dlg: line 66: group: more than 64 groups inside one another"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text = "dialog 7 \"T\"\n";
        for (int i = 0; i < c.depth; ++i) text += "group\n";
        text += "button 1 \"B\"\n";
        for (int i = 0; i < c.depth; ++i) text += "end\n";
        text += "end\n";
        std::vector<LayoutDialog> out;
        std::string error;
        EXPECT_EQ(tshost::ParseLayout(text, "deep.dlg", out, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            ASSERT_EQ(out.size(), 1u);
            // The button is the last gadget and lies inside all the groups, so its depth equals
            // their number, 64 in the case that loads.
            EXPECT_EQ(out[0].gadgets.back().depth, c.depth);
        }
    }
}

// Ties the IDs to the installed layout: if that file renumbers, drops or retypes a gadget listed
// here, this test fails. Gadgets are looked up by ID, so their order in the file is free.
TEST(LayoutFile, InstalledLayoutHoldsWhatThePlugInUses) {
    LayoutDialog d;
    std::string error;
    ASSERT_EQ(tshost::FindLayout(TAPSTEP_PLUGIN_DIR, 10001, d, error), tshost::LayoutFind::Found) << error;
    // Returns a pointer into d.gadgets, so it holds only until d is filled again. ADD_FAILURE
    // records the missing ID without leaving the test, so callers have to check for null.
    auto find = [&](int32_t id) -> const Gadget* {
        for (const auto& g : d.gadgets)
            if (g.id == id) return &g;
        ADD_FAILURE() << "no gadget " << id;
        return nullptr;
    };
    const Gadget* chooser = find(10002);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->kind, GadgetKind::Chooser);
    std::vector<int32_t> values;
    for (const auto& e : chooser->entries) values.push_back(e.value);
    EXPECT_EQ(values, (std::vector<int32_t>{10003, 10004, 10005}));

    // Float and Int gadgets carry no text, so their caption is empty; for a check or a button the
    // caption is held in the gadget's text.
    const struct {
        int32_t id;
        GadgetKind kind;
        std::string caption;
    } want[] = {{10006, GadgetKind::Float, ""},          {10007, GadgetKind::Float, ""},
                {10008, GadgetKind::Float, ""},          {10009, GadgetKind::Int, ""},
                {10010, GadgetKind::Check, "Add undos"}, {10011, GadgetKind::Button, "Tap X"},
                {10012, GadgetKind::Button, "Tap Y"},    {10013, GadgetKind::Button, "Tap Z"}};
    for (const auto& w : want) {
        const Gadget* g = find(w.id);
        // find has already reported the gadget; going on lets one run name the other missing ones
        // too.
        if (!g) continue;
        EXPECT_EQ(g->kind, w.kind) << w.id;
        EXPECT_EQ(g->text, w.caption) << w.id;
    }
    // The layout lies beside the library, not in the resource folder.
    EXPECT_EQ(tshost::FindLayout(std::string(TAPSTEP_PLUGIN_DIR) + "/res", 10001, d, error),
              tshost::LayoutFind::Missing);
}

// Steps build on the files left by the ones before. a.dlg and b.dlg stay to the end as the good
// state, and the files c.dlg and z.dlg are each added, checked and removed again, so that the next
// failure has a single cause.
TEST(LayoutFile, FolderLookup) {
    TempDir dir;
    const std::string dialogs = dir.path() + "/dialogs";
    std::filesystem::create_directories(dialogs);
    LayoutDialog d;
    std::string error;
    // The folder exists but is empty, which counts as Missing and not as Bad; the message names
    // the folder searched.
    EXPECT_EQ(tshost::FindLayout(dir.path(), 7, d, error), tshost::LayoutFind::Missing);
    EXPECT_EQ(error, "no dialog layout 7 in " + dialogs);

    // Only *.dlg files are layouts; each is read, in name order.
    WriteFile(dialogs + "/notes.txt", "not a layout at all\n");
    // This file holds a different ID, so finding 7 needs the search to go on to b.dlg: a layout is
    // found by the ID inside, not by the file's name.
    WriteFile(dialogs + "/a.dlg", "dialog 6 \"Six\"\nend\n");
    WriteFile(dialogs + "/b.dlg", "# seven\ndialog 7 \"Seven\"\nend\n");
    ASSERT_EQ(tshost::FindLayout(dir.path(), 7, d, error), tshost::LayoutFind::Found) << error;
    EXPECT_EQ(d.title, "Seven");
    EXPECT_EQ(d.file, dialogs + "/b.dlg");

    // c.dlg comes after b.dlg in name order, so it is the one reported as the second. Without a
    // fixed reading order the message could name either file.
    WriteFile(dialogs + "/c.dlg", "dialog 7 \"Again\"\nend\n");
    EXPECT_EQ(tshost::FindLayout(dir.path(), 7, d, error), tshost::LayoutFind::Bad);
    EXPECT_EQ(error, dialogs + "/c.dlg: line 1: dialog 7 given a second time (first in " + dialogs + "/b.dlg, line 2)");
    std::filesystem::remove(dialogs + "/c.dlg");

    // A broken file spoils the folder, also for a layout that another file holds.
    WriteFile(dialogs + "/z.dlg", "dialog 9 \"Nine\"\n");
    EXPECT_EQ(tshost::FindLayout(dir.path(), 7, d, error), tshost::LayoutFind::Bad);
    EXPECT_EQ(error, dialogs + "/z.dlg: line 1: dialog 9 opened here has no end");
    std::filesystem::remove(dialogs + "/z.dlg");

    // The ending alone makes it a candidate, so a folder named like a layout is refused with a
    // reason and not skipped.
    std::filesystem::create_directory(dialogs + "/folder.dlg");
    EXPECT_EQ(tshost::FindLayout(dir.path(), 7, d, error), tshost::LayoutFind::Bad);
    EXPECT_EQ(error, dialogs + "/folder.dlg: is a folder");
}

}  // namespace
}  // namespace tstest
