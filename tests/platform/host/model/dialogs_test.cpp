// The host's dialogs through the table, with a small stand-in for a plug-in's dialog: what the
// gadgets take and answer, the menu bar, the keyboard, windows, and the artist's actions.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "host_fixture.h"
#include "views.h"

namespace tstest {
namespace {

using tshost::DialogHost;
using tshost::Fault;
using tshost::Host;

// One gadget of each kind the tests need. They rely on the starting values: float 10 at 1, int 11
// at 3, chooser 12 on its second entry and check box 13 off.
const char* const kLayout =
    "dialog 1 \"Test\"\n"
    "  float 10 value 1 min 0 max 5 step 0.5 format fmet\n"
    "  int 11 value 3 min 1 max 9\n"
    "  chooser 12 value 2\n"
    "    entry 1 \"One\"\n"
    "    entry 2 \"Two\"\n"
    "  end\n"
    "  check 13 \"Tick\"\n"
    "  button 14 \"Go\"\n"
    "  text 15 \"Label\"\n"
    "end\n";

// Works the host's dialogs from both sides: through the table as a plug-in would, and through
// host_->dialogs as the artist does. Each test gets its own host with the layout above opened as a
// resource, and makes one or more stubs that record the messages they receive. TearDown frees what
// is left and checks that no handle is still alive and that no contract violation is waiting.
class HostDialogs : public ::testing::Test {
public:
    // A plug-in's dialog as little as it can be: loads layout 1 and answers what it is asked.
    struct Stub {
        HostDialogs* test = nullptr;
        TsDialog* d = nullptr;
        bool refuseClose = false;
        // Holds the messages in the order they came; tests clear it to look at a single action.
        std::vector<std::pair<int32_t, int32_t>> got;  // message, ID
        static uint8_t Message(void* user, int32_t message, int32_t id, const TsContainer*) {
            // The user pointer is the one given to dialog_new, the stub's own address.
            Stub* s = static_cast<Stub*>(user);
            s->got.push_back({message, id});
            // This call comes from inside dialog_open. The layout is loaded into the dialog here,
            // and the answer of the load is passed back to the host.
            if (message == TS_DLG_CREATE_LAYOUT)
                return s->test->T().dialog_load_resource(&s->test->T(), s->d, 1, s->test->res_, 0);
            // A nonzero answer refuses the close and the window stays.
            if (message == TS_DLG_ASK_CLOSE) return s->refuseClose;
            return true;
        }
    };

    const TsHostTable& T() { return host_->Table(); }

protected:
    // The layout goes into the folder `dialogs` below the one that is opened as the resource. Path
    // and filename are freed as soon as the resource is open, since every handle made here counts
    // in live.Total() at the end.
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() + "/dialogs");
        WriteFile(dir_.path() + "/dialogs/test.dlg", kLayout);
        host_ = std::make_unique<Host>(Host::Options{});
        TsString* path = T().string_from_utf8(&T(), dir_.path().data(), int32_t(dir_.path().size()));
        TsFilename* folder = T().filename_new(&T(), path);
        res_ = T().resource_open(&T(), folder);
        T().filename_free(&T(), folder);
        T().string_free(&T(), path);
        ASSERT_NE(res_, nullptr);
    }
    // Stubs whose d is null were freed by their test and are passed over. The count of live
    // handles comes after the releases, so a handle a test forgot shows here. Tests that break the
    // contract on purpose call ExpectViolations themselves, or the last check would fail.
    void TearDown() override {
        for (auto& s : stubs_)
            if (s->d) T().dialog_free(&T(), s->d);
        T().resource_free(&T(), res_);
        EXPECT_EQ(host_->live.Total(), 0) << host_->live.Describe();
        ExpectNoViolations(*host_);
    }

    // The host keeps the stub's address as its user pointer and tests hold references to it. Each
    // stub is therefore allocated by itself, so that its address stays the same when stubs_ grows.
    Stub& NewStub() {
        stubs_.push_back(std::make_unique<Stub>());
        Stub& s = *stubs_.back();
        s.test = this;
        s.d = T().dialog_new(&T(), &Stub::Message, &s);
        return s;
    }
    // A stub with its window open under plug-in ID 5.
    Stub& Opened() {
        // Type 20 is the asynchronous one, and the last argument is the sub-ID, 0. EXPECT and not
        // ASSERT, because this method returns a value.
        Stub& s = NewStub();
        EXPECT_TRUE(T().dialog_open(&T(), s.d, 20, 5, -1, -1, 0, 0, 0, 0));
        return s;
    }
    // The caller frees the string; one left over shows in the live count of TearDown.
    TsString* Str(const std::string& s) { return T().string_from_utf8(&T(), s.data(), int32_t(s.size())); }
    const tshost::Gadget& G(int32_t id) { return GadgetOf(*host_, id); }

    TempDir dir_;
    std::unique_ptr<Host> host_;
    TsResource* res_ = nullptr;
    std::vector<std::unique_ptr<Stub>> stubs_;
};

TEST_F(HostDialogs, SettersAnswerForGadgetsOfTheirKind) {
    Stub& s = Opened();
    TsString* text = Str("New");
    const TsHostTable& t = T();
    TsDialog* d = s.d;
    // A setter answers true only for a gadget whose kind takes its value: SetInt32 serves int
    // fields and choosers alike but not a float field, and SetString serves button and text but
    // not a field. Enable works on a text too, and refuses ID 0 as it does a missing gadget. The
    // lambdas capture by reference and run in the loop below, while text is still alive.
    const struct {
        const char* name;
        std::function<uint8_t()> call;
        bool answer;
    } cases[] = {
        {"SetFloat field", [&] { return t.dialog_set_float(&t, d, 10, 2, 0, 5, 1, 0, 0, 0, 0, 0); }, true},
        {"SetFloat missing", [&] { return t.dialog_set_float(&t, d, 99, 2, 0, 5, 1, 0, 0, 0, 0, 0); }, false},
        {"SetFloat int field", [&] { return t.dialog_set_float(&t, d, 11, 2, 0, 5, 1, 0, 0, 0, 0, 0); }, false},
        {"SetInt32 int field", [&] { return t.dialog_set_int32(&t, d, 11, 2, 1, 9, 1, 0, 0, 0); }, true},
        {"SetInt32 chooser", [&] { return t.dialog_set_int32(&t, d, 12, 1, 0, 9, 1, 0, 0, 0); }, true},
        {"SetInt32 float field", [&] { return t.dialog_set_int32(&t, d, 10, 2, 0, 5, 1, 0, 0, 0); }, false},
        {"SetBool check", [&] { return t.dialog_set_bool(&t, d, 13, 1, 0); }, true},
        {"SetBool button", [&] { return t.dialog_set_bool(&t, d, 14, 1, 0); }, false},
        {"SetString button", [&] { return t.dialog_set_string(&t, d, 14, text, 0, 0); }, true},
        {"SetString text", [&] { return t.dialog_set_string(&t, d, 15, text, 0, 0); }, true},
        {"SetString field", [&] { return t.dialog_set_string(&t, d, 10, text, 0, 0); }, false},
        {"Enable text", [&] { return t.dialog_enable(&t, d, 15, 0); }, true},
        {"Enable missing", [&] { return t.dialog_enable(&t, d, 99, 0); }, false},
        {"Enable no ID", [&] { return t.dialog_enable(&t, d, 0, 0); }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call() != 0, c.answer) << c.name;
    EXPECT_EQ(G(14).text, "New");
    EXPECT_EQ(G(10).value, 2);
    EXPECT_FALSE(G(15).enabled);
    T().string_free(&T(), text);

    // Closing the window leaves the dialog handle alive, but its gadgets can no longer be set, not
    // even the field that took a value above.
    EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::Closed);
    EXPECT_FALSE(t.dialog_set_float(&t, d, 10, 2, 0, 5, 1, 0, 0, 0, 0, 0));
    EXPECT_FALSE(t.dialog_init_values(&t, d));
}

TEST_F(HostDialogs, FieldsClampButKeepTheLimitsPassed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The maximum is applied first and the minimum last: 3 between 5 and 1 becomes 1 and then 5. A
    // limit that is NaN does not bind, so -7 stays. A NaN value goes to the minimum if there is
    // one, else to the maximum.
    const struct {
        double value, min, max, held;
    } floats[] = {
        {7, 0, 5, 5},       {-1, 0, 5, 0}, {2.5, 0, 5, 2.5}, {inf, 0, 5, 5}, {nan, 0, 5, 0},  // no number: the floor
        {nan, nan, 5, 5},                                                                     // no floor: the ceiling
        {3, 5, 1, 5},  // limits the wrong way round: the minimum wins
        {-7, nan, nan, -7},
    };
    Stub& s = Opened();
    for (const auto& c : floats) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.min) + " " + std::to_string(c.max));
        ASSERT_TRUE(T().dialog_set_float(&T(), s.d, 10, c.value, c.min, c.max, 0.25, TS_FORMAT_DEGREE, 0, 0, 0, 0));
        EXPECT_EQ(G(10).value, c.held);
        // NaN is not equal to itself, so a NaN limit is checked with isnan and compared only when
        // it is a number. The gadget keeps the limits as they were passed, also when they are the
        // wrong way round.
        EXPECT_EQ(std::isnan(G(10).min), std::isnan(c.min));
        if (!std::isnan(c.min)) EXPECT_EQ(G(10).min, c.min);
        if (!std::isnan(c.max)) EXPECT_EQ(G(10).max, c.max);
        EXPECT_EQ(G(10).step, 0.25);
        EXPECT_EQ(G(10).format, TS_FORMAT_DEGREE);
    }
    // Int fields clamp in the same way: 50 is held as 9, and the lowest Int32 as 1.
    ASSERT_TRUE(T().dialog_set_int32(&T(), s.d, 11, 50, 1, 9, 2, 0, 0, 0));
    EXPECT_EQ(G(11).value, 9);
    EXPECT_EQ(G(11).step, 2);
    ASSERT_TRUE(T().dialog_set_int32(&T(), s.d, 11, INT32_MIN, 1, 9, 1, 0, 0, 0));
    EXPECT_EQ(G(11).value, 1);

    // A chooser holds a value of no entry and shows none.
    ASSERT_TRUE(T().dialog_set_int32(&T(), s.d, 12, 7, INT32_MIN, INT32_MAX, 1, 0, 0, 0));
    int32_t read = 0;
    ASSERT_TRUE(T().dialog_get_int32(&T(), s.d, 12, &read));
    EXPECT_EQ(read, 7);
    // The plug-in may put a chooser on 7, which no entry has, and reads 7 back. The artist's Set
    // refuses such a value.
    EXPECT_EQ(ShownText(G(12)), "");
    ASSERT_TRUE(T().dialog_set_int32(&T(), s.d, 12, 1, INT32_MIN, INT32_MAX, 1, 0, 0, 0));
    EXPECT_EQ(ShownText(G(12)), "One");
}

TEST_F(HostDialogs, ReadsAnswerTheValueOrLeaveTheDestination) {
    Stub& s = Opened();
    // Marks that none of these gadgets holds, so a write to a destination is sure to show; 9 is
    // neither of the two values of a check box.
    double f = -9;
    int32_t i = -9;
    uint8_t b = 9;
    EXPECT_TRUE(T().dialog_get_float(&T(), s.d, 10, &f));
    EXPECT_EQ(f, 1);
    EXPECT_TRUE(T().dialog_get_int32(&T(), s.d, 11, &i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(T().dialog_get_bool(&T(), s.d, 13, &b));
    EXPECT_EQ(b, 0);

    // Puts the marks back, then expects all three reads to answer false and leave them alone. Used
    // for the fault and again for the closed window.
    auto untouched = [&](const char* why) {
        f = -9;
        i = -9;
        b = 9;
        EXPECT_FALSE(T().dialog_get_float(&T(), s.d, 10, &f)) << why;
        EXPECT_FALSE(T().dialog_get_int32(&T(), s.d, 11, &i)) << why;
        EXPECT_FALSE(T().dialog_get_bool(&T(), s.d, 13, &b)) << why;
        EXPECT_EQ(f, -9) << why;
        EXPECT_EQ(i, -9) << why;
        EXPECT_EQ(b, 9) << why;
    };
    host_->SetFault(Fault::GadgetReadFails, true);
    untouched("read fault");
    // Off again before the next reads, so that their refusals come from the gadgets and not from
    // the fault.
    host_->SetFault(Fault::GadgetReadFails, false);

    // Missing gadgets and gadgets of another kind answer false too.
    EXPECT_FALSE(T().dialog_get_float(&T(), s.d, 11, &f));
    EXPECT_FALSE(T().dialog_get_int32(&T(), s.d, 99, &i));
    EXPECT_FALSE(T().dialog_get_bool(&T(), s.d, 14, &b));
    // The marks are still those that untouched() set, so these lines also cover the three refused
    // reads just above.
    EXPECT_EQ(f, -9);
    EXPECT_EQ(i, -9);
    EXPECT_EQ(b, 9);

    EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::Closed);
    untouched("window closed");
}

TEST_F(HostDialogs, MenuBarTreeAndUnbalancedBuilds) {
    enum Op { Begin, Add, Sep, End, Finish, Flush, Init };
    // id, enabled and checked matter to some operations only; the defaults keep the other steps
    // short.
    struct Step {
        Op op;
        int32_t id = 0;
        const char* text = "";
        bool enabled = true, checked = false;
    };
    // Menus left open at the finish stay in the tree, and an item added after it goes to the top
    // level of the bar. A later Init replaces an earlier one, so item 2 ends without a mark, and
    // Init on an ID the menu does not have (77) changes nothing and prints nothing.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> menu;
        std::vector<std::string> console;
    } cases[] = {
        {"nested",
         {{Begin, 0, "A"}, {Add, 1, "one"}, {Begin, 0, "B"}, {Add, 2, "two"}, {End}, {Sep}, {End}, {Finish}},
         {"menu \"A\"", "  item 1 \"one\"", "  menu \"B\"", "    item 2 \"two\"", "  separator"},
         {}},
        {"end with none open",
         {{Begin, 0, "A"}, {End}, {End}, {Finish}},
         {"menu \"A\""},
         {"host: the menu bar of dialog 5: MenuSubEnd with no menu open"}},
        {"finished with menus open",
         {{Begin, 0, "A"}, {Begin, 0, "B"}, {Finish}, {Add, 3, "bar"}},
         {"menu \"A\"", "  menu \"B\"", "item 3 \"bar\""},
         {"host: the menu bar of dialog 5: finished with 2 menus still open"}},
        {"flush clears",
         {{Begin, 0, "A"}, {Add, 1, "one"}, {Flush}, {Begin, 0, "B"}, {End}, {Finish}},
         {"menu \"B\""},
         {}},
        {"marks",
         {{Begin, 0, "A"},
          {Add, 1, "one"},
          {Add, 2, "quoted \"two\""},
          {End},
          {Finish},
          {Init, 1, "", false, true},
          {Init, 2, "", true, true},
          {Init, 2, "", true, false},
          {Init, 77, "", false, true}},
         {"menu \"A\"", "  item 1 \"one\" checked disabled", "  item 2 \"quoted \\\"two\\\"\""},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_->ClearOutput();
        Stub& s = Opened();
        for (const Step& st : c.steps) {
            // Made and freed for every step, used or not: the menu keeps its captions after the
            // strings are gone, as the tree below shows.
            TsString* text = Str(st.text);
            switch (st.op) {
                case Begin: T().menu_sub_begin(&T(), s.d, text); break;
                case Add: T().menu_add_string(&T(), s.d, st.id, text); break;
                case Sep: T().menu_add_separator(&T(), s.d, text); break;
                case End: T().menu_sub_end(&T(), s.d); break;
                case Finish: T().menu_finished(&T(), s.d); break;
                case Flush: T().menu_flush_all(&T(), s.d); break;
                case Init: T().menu_init_string(&T(), s.d, st.id, st.enabled, st.checked); break;
            }
            T().string_free(&T(), text);
        }
        EXPECT_EQ(DescribeMenu(host_->dialogs), c.menu);
        EXPECT_EQ(host_->Console(), c.console);
        // Each console line here stands for one violation. The violation text lacks the leading
        // "host: ", which is six characters, hence substr(6). With an empty list the condition
        // keeps console[0] from being read.
        ExpectViolations(*host_, long(c.console.size()), c.console.empty() ? "" : c.console[0].substr(6));
        // The next case opens a new dialog under the same plug-in ID and sub-ID, which is refused
        // while this window is open.
        EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::Closed);
    }
}

TEST_F(HostDialogs, KeyboardStateHoldsTheQualifiers) {
    Stub& s = NewStub();  // no window needed
    TsContainer* state = T().container_new(&T());
    // Two qualifier bits at once: 1 | 4 = 5, the number read back below.
    host_->SetQualifiers(1 | 4);
    // A device other than the keyboard is refused and the container stays as it was, so the read
    // gives its default, -1.
    EXPECT_FALSE(T().dialog_get_input_state(&T(), s.d, TS_FOURCC('m', 'o', 'u', 's'), TS_INPUT_CHANNEL, state));
    EXPECT_EQ(T().container_get_int32(&T(), state, TS_INPUT_QUALIFIER, -1), -1);
    EXPECT_TRUE(T().dialog_get_input_state(&T(), s.d, TS_INPUT_KEYBOARD, TS_INPUT_CHANNEL, state));
    EXPECT_EQ(T().container_get_int32(&T(), state, TS_INPUT_QUALIFIER, -1), 5);
    // The journal holds the refused call as well, with both codes written as their four
    // characters.
    EXPECT_EQ(CallsOf(*host_, {"GeDialog::GetInputState"}),
              (std::vector<std::string>{"GeDialog::GetInputState mous ipca", "GeDialog::GetInputState keyb ipca"}));
    T().container_free(&T(), state);
}

TEST_F(HostDialogs, WindowsOpenOnceUnderTheirKey) {
    Stub& a = NewStub();
    // Refused for its type before any window exists, so the stub is not asked for a layout.
    EXPECT_FALSE(T().dialog_open(&T(), a.d, 10, 5, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ(host_->Console(),
              std::vector<std::string>{
                  "host: GeDialog::Open: this host opens dialogs of type 20 (asynchronous) only, not 10"});
    EXPECT_TRUE(a.got.empty());

    EXPECT_TRUE(T().dialog_open(&T(), a.d, 20, 5, -1, -1, 0, 0, 0, 0));
    using Got = std::vector<std::pair<int32_t, int32_t>>;
    // Layout first, values second: the gadgets have to exist before the dialog can fill them.
    EXPECT_EQ(a.got, (Got{{TS_DLG_CREATE_LAYOUT, 0}, {TS_DLG_INIT_VALUES, 0}}));
    // Opening again under the same key answers true for the dialog that already has the window.
    EXPECT_TRUE(T().dialog_open(&T(), a.d, 20, 5, -1, -1, 0, 0, 0, 0));
    EXPECT_TRUE(T().dialog_restore_layout(&T(), a.d, 5, 0, &a));
    EXPECT_EQ(a.got.size(), 2u);  // open already: nothing built again

    Stub& b = NewStub();
    host_->ClearOutput();
    // Plug-in ID 5 with sub-ID 0 belongs to the first dialog. This refusal gives a console line
    // but is not one of the three violations counted at the end.
    EXPECT_FALSE(T().dialog_open(&T(), b.d, 20, 5, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ(host_->Console(),
              std::vector<std::string>{"host: a window of another dialog is open under plug-in ID 5, sub-ID 0"});
    // Refused because the last argument is null. The next restore passes one and uses sub-ID 1,
    // which is a key of its own, so both windows are open side by side and the newer one is
    // active.
    EXPECT_FALSE(T().dialog_restore_layout(&T(), b.d, 6, 0, nullptr));
    EXPECT_TRUE(b.got.empty());
    EXPECT_TRUE(T().dialog_restore_layout(&T(), b.d, 5, 1, &b));
    EXPECT_EQ(host_->dialogs.Active(), b.d);
    EXPECT_EQ(host_->dialogs.FindWindow(5, 0), a.d);

    // Freed with its window open: no message, and the other window is the active one again.
    a.got.clear();
    T().dialog_free(&T(), a.d);
    // Set to null so that TearDown does not free the dialog a second time; the same goes for the
    // other stub below.
    a.d = nullptr;
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(host_->live.dialogs, 1);
    T().dialog_free(&T(), b.d);
    // Clears the output between the two releases, so the one console line expected belongs to the
    // second.
    host_->ClearOutput();
    T().dialog_free(&T(), b.d);
    b.d = nullptr;
    EXPECT_EQ(host_->Console(), std::vector<std::string>{"host: a dialog was released twice or was never made"});
    EXPECT_EQ(host_->dialogs.Active(), nullptr);
    // The wrong type, the restore without its data, the second release.
    ExpectViolations(*host_, 3, "GeDialog::Open: this host opens dialogs of type 20 (asynchronous) only, not 10");
}

TEST_F(HostDialogs, ArtistClicksSetsAndCloses) {
    Stub& s = Opened();
    std::string error;
    using Got = std::pair<int32_t, int32_t>;
    // Any ID reaches the dialog, also one of no gadget and one of a disabled gadget.
    ASSERT_TRUE(T().dialog_enable(&T(), s.d, 14, 0));
    // Click on this level passes any ID on without looking at the gadgets.
    for (int32_t id : {4242, 14}) {
        s.got.clear();
        EXPECT_TRUE(host_->dialogs.Click(id, error));
        EXPECT_EQ(s.got, (std::vector<Got>{{TS_DLG_COMMAND, id}}));
    }

    // The value is stored as the gadget takes it before the dialog hears of it.
    const struct {
        int32_t id;
        double value;
        // The range of the layout applies to the artist too: float 10 runs from 0 to 5, so 9 is
        // held as 5 and -0.5 as 0, and int 11 ends at 9, so 100 is held as 9.
        double held;
    } sets[] = {{10, 9, 5}, {10, -0.5, 0}, {11, 4, 4}, {11, 100, 9}, {12, 1, 1}};
    for (const auto& c : sets) {
        s.got.clear();
        ASSERT_TRUE(host_->dialogs.Set(c.id, c.value, error)) << error;
        EXPECT_EQ(G(c.id).value, c.held);
        EXPECT_EQ(s.got, (std::vector<Got>{{TS_DLG_COMMAND, c.id}}));
    }
    ASSERT_TRUE(host_->dialogs.Set(13, 1, error));
    EXPECT_TRUE(G(13).on);

    // Button 14 is still disabled from the start of this test, so both kinds of gadget are covered
    // below.
    ASSERT_TRUE(T().dialog_enable(&T(), s.d, 11, 0));
    const struct {
        int32_t id;
        double value;
        const char* error;
    } refused[] = {
        {99, 1, "the dialog has no gadget 99"}, {14, 1, "button 14 is disabled"},
        {15, 1, "text 15 takes no value"},      {12, 5, "5 is not an entry of chooser 12 (entries: 1 2)"},
        {11, 2, "int 11 is disabled"},
    };
    for (const auto& c : refused) {
        s.got.clear();
        EXPECT_FALSE(host_->dialogs.Set(c.id, c.value, error));
        EXPECT_EQ(error, c.error);
        // A refused value sends no message, so the dialog does not react to a change that never
        // happened.
        EXPECT_TRUE(s.got.empty());
    }
    ASSERT_TRUE(T().dialog_enable(&T(), s.d, 11, 1));
    // A value out of range is clamped, but a fraction for an int field is refused, not rounded.
    EXPECT_FALSE(host_->dialogs.Set(11, 2.5, error));
    EXPECT_EQ(error, "int 11 takes a whole Int32, not 2.5");
    ASSERT_TRUE(T().dialog_enable(&T(), s.d, 14, 1));
    EXPECT_FALSE(host_->dialogs.Set(14, 1, error));
    EXPECT_EQ(error, "button 14 takes no value: click it");

    // A dialog that refuses keeps its window.
    s.refuseClose = true;
    host_->ClearOutput();
    s.got.clear();
    EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::Refused);
    // The dialog is asked and hears nothing more, because it said no.
    EXPECT_EQ(s.got, (std::vector<Got>{{TS_DLG_ASK_CLOSE, 0}}));
    EXPECT_EQ(host_->Console(), std::vector<std::string>{"host: the dialog refused to close"});
    EXPECT_NE(host_->dialogs.ActiveWindow(), nullptr);
    s.refuseClose = false;
    EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::Closed);
    // With the window gone, a further Close has nothing to act on and answers NoWindow.
    EXPECT_EQ(host_->dialogs.Close(), DialogHost::CloseResult::NoWindow);
    EXPECT_FALSE(host_->dialogs.Click(1, error));
    EXPECT_EQ(error, "no dialog window is open");
}

TEST_F(HostDialogs, JournalNamesFormatsAndTexts) {
    Stub& s = Opened();
    // Opening the window has already filled the journal, with a load of the layout among the
    // calls. Cleared here, it holds just the four calls that follow.
    host_->journal.Clear();
    TsString* caption = Str("Tap X");
    T().dialog_set_float(&T(), s.d, 10, 0.1, -1, 1, 0.5, TS_FORMAT_DEGREE, 0, 0, 0, 1);
    // A format of four readable characters is written as text, as fdgr is; 12345 is not one and is
    // written as a number. This call and the one before swap their last two arguments, which shows
    // that the journal keeps the two flags in order.
    T().dialog_set_float(&T(), s.d, 10, 0.1, -1, 1, 0.5, 12345, 0, 0, 1, 0);
    T().dialog_set_string(&T(), s.d, 14, caption, 0, 0);
    // A null resource is written as the word null in the journal.
    T().dialog_load_resource(&T(), s.d, 1, nullptr, 0);
    T().string_free(&T(), caption);
    EXPECT_EQ(CallsOf(*host_, {"GeDialog::SetFloat", "GeDialog::SetString", "GeDialog::LoadDialogResource"}),
              (std::vector<std::string>{"GeDialog::SetFloat 10 0.1 -1 1 0.5 fdgr 0 0 false true",
                                        "GeDialog::SetFloat 10 0.1 -1 1 0.5 12345 0 0 true false",
                                        "GeDialog::SetString 14 \"Tap X\" false 0",
                                        "GeDialog::LoadDialogResource 1 null 0"}));
}

}  // namespace
}  // namespace tstest
