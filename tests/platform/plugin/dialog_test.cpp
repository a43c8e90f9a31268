// The dialog's dispatcher under the host's messages: repeated and early requests, closing, quitting.
#include <functional>

#include "window_fixture.h"
#include "views.h"

namespace tstest {
namespace {

using tshost::DialogHost;
using tshost::Fault;

// The dispatcher builds one layout a window, marked before the build whatever it answers, and
// asks for values only once a layout was requested.
TEST_F(Window, TheDispatcherAnswersRepeatedAndEarlyRequestsItself) {
    StartHost();
    // Makes the layout request answer false, which lets the test show that a failed build still
    // counts as the window's one build.
    host().SetFault(Fault::LayoutMissing, true);
    GeDialog& d = dialog();
    // Adds up the two calls taken as signs of a build, so a total of 0 means that neither was
    // made.
    const auto build = [&] {
        return host().journal.Count("GeDialog::LoadDialogResource") + host().journal.Count("GeDialog::MenuFlushAll");
    };
    Fresh();
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr)) << "values before any layout";
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 0u);
    EXPECT_EQ(CallsOf(host(), kGadgetSetters), std::vector<std::string>{});

    Run();
    EXPECT_EQ(Answers(TS_DLG_CREATE_LAYOUT), std::vector<bool>{false});
    EXPECT_EQ(build(), 2u);
    Fresh();
    EXPECT_TRUE(d.Message(TS_DLG_CREATE_LAYOUT, 0, nullptr)) << "a second request for the open window";
    // The repeat is answered true although the first request answered false, and the fault is
    // still set, so another try at building would show here.
    EXPECT_EQ(build(), 0u);
    EXPECT_TRUE(host().Console().empty());
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr));
    // One request after the failed layout does reach InitValues: what counts is that a layout was
    // requested, not that it succeeded.
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 1u);

    EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
    Fresh();
    // Closing takes the mark away again, so the request is answered as it was before the first
    // layout.
    EXPECT_TRUE(d.Message(TS_DLG_INIT_VALUES, 0, nullptr)) << "values after the window went";
    EXPECT_EQ(host().journal.Count("GeDialog::InitValues"), 0u);
}

TEST_F(Window, AskCloseNeverRefusesAndClosingSavesNothing) {
    const struct {
        const char* name;
        // Gets the fixture as an argument because these lambdas capture nothing and so have no
        // access to this.
        std::function<void(Window&)> state;  // runs with the window open
        std::vector<Fault> faults;           // while the window opens
    } states[] = {
        {"fresh", [](Window&) {}, {}},
        {"unsaved edits",
         [](Window& w) {
             w.Set(10006, 0.5);
             w.Set(10010, 1);
             w.Set(10009, 3);
             w.Click(5057);
         },
         {}},
        {"rotate mode", [](Window& w) { w.Set(10002, 10005); }, {}},
        {"no layout", [](Window&) {}, {Fault::LayoutMissing}},
        {"values refused", [](Window&) {}, {Fault::InitValuesRefused}},
    };
    StartHost();
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        for (Fault f : s.faults) host().SetFault(f, true);
        Run();
        // The faults cover only the opening; the edits and the close run without them.
        for (Fault f : s.faults) host().SetFault(f, false);
        s.state(*this);
        // Comes after the edits, so that the messages and journal entries checked below belong to
        // the close alone.
        Fresh();
        EXPECT_EQ(host().dialogs.Close(), DialogHost::CloseResult::Closed);
        const auto& sent = host().dialogs.SentMessages();
        // Stops the test here on a wrong count, since the next lines index both messages.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].message, TS_DLG_ASK_CLOSE);
        // False is the answer that lets the window close, and it must be the same in every state.
        EXPECT_FALSE(sent[0].answer);
        EXPECT_EQ(sent[1].message, TS_DLG_DESTROY_WINDOW);
        // The window is gone with its gadgets and menu bar; the GeDialog stays.
        EXPECT_EQ(host().dialogs.ActiveWindow(), nullptr);
        EXPECT_EQ(DescribeMenu(host().dialogs), std::vector<std::string>{"dialog closed"});
        EXPECT_EQ(host().live.dialogs, 1);
        // An empty journal and no stored data together show that closing wrote nothing, even after
        // the unsaved edits.
        EXPECT_EQ(host().journal.Entries().size(), 0u);
        EXPECT_EQ(host().WorldData(kCommandId), nullptr);
    }
}

TEST_F(Window, QuitWithTheWindowOpenSendsNoMessage) {
    StartHost();
    Run();
    // Drops the messages sent while opening, so that what is counted afterwards comes from the
    // quit.
    host().dialogs.ClearSent();
    host().Quit();
    EXPECT_EQ(host().dialogs.SentMessages().size(), 0u);
    // Quitting also ends the dialog object, whereas closing the window leaves it counted as 1.
    EXPECT_EQ(host().live.dialogs, 0);
    EXPECT_EQ(host().dialogs.ActiveWindow(), nullptr);
}

}  // namespace
}  // namespace tstest
