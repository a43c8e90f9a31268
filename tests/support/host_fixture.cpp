/*
 * Gives each test its own plug-in host and turns what the host recorded into test failures. SetUp
 * makes just the preferences folder; StartHost must run before the helpers that reach through
 * host_. Both TearDown and a second StartHost end a running host through QuitAndCheckHandles, so
 * its leak and contract checks cover each host started.
 */
#include "host_fixture.h"

#include <sstream>

namespace tstest {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        // getline cuts at \n alone, so the \r of a \r\n end is still here: "a\r\n\r\nb" gives "a",
        // "" and "b".
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

void ExpectNoViolations(const tshost::Host& host) {
    EXPECT_EQ(host.Violations().count, 0) << "contract violations; the first: " << host.Violations().first;
}

void ExpectViolations(tshost::Host& host, long count, const std::string& first) {
    const tshost::ContractViolations v = host.TakeViolations();
    EXPECT_EQ(v.count, count) << "the first: " << v.first;
    if (count > 0) EXPECT_EQ(v.first, first);
}

const tshost::Gadget& GadgetOf(tshost::Host& h, int32_t id) {
    // EXPECT_NE lets the test run on, so a missing gadget still needs an object to refer to;
    // static keeps it alive after the return.
    static const tshost::Gadget none;
    const tshost::Gadget* g = h.dialogs.FindGadget(id);
    EXPECT_NE(g, nullptr) << "no gadget " << id;
    return g ? *g : none;
}

void HostFixture::SetUp() { prefs_ = std::make_unique<TempDir>(); }

void HostFixture::TearDown() {
    if (host_) QuitAndCheckHandles();
}

void HostFixture::StartHost(const std::string& pluginFolder) {
    if (host_) QuitAndCheckHandles();
    pluginFolder_ = pluginFolder;
    tshost::Host::Options o;
    // The folder belongs to the fixture, not the host, so preferences outlast a Restart.
    o.prefsFolder = prefs_->path();
    host_ = std::make_unique<tshost::Host>(o);
    // Switched on before the load, so that the plug-in's start already meets the faults.
    for (auto f : startFaults) host_->SetFault(f, true);
    std::string error;
    ASSERT_TRUE(host_->LoadLinkedPlugin(pluginFolder, c4d_main, &g_maxon, error)) << error;
}

void HostFixture::Restart() {
    const std::string folder = pluginFolder_;
    StartHost(folder);
}

void HostFixture::QuitAndCheckHandles() {
    host_->Quit();
    // Counted after Quit, when the plug-in has had its chance to release, and before reset
    // destroys the counters.
    EXPECT_EQ(host_->live.Total(), 0) << "still held: " << host_->live.Describe();
    ExpectNoViolations(*host_);
    host_.reset();
}

TapStep* HostFixture::command() {
    tshost::Command* c = host_->FindCommand(kCommandId);
    return c ? static_cast<TapStep*>(static_cast<CommandData*>(c->object)) : nullptr;
}

void HostFixture::Fresh() {
    host_->journal.Clear();
    host_->ClearOutput();
    host_->dialogs.ClearSent();
}

void HostFixture::Click(int32_t id) {
    std::string error;
    ASSERT_TRUE(host_->dialogs.Click(id, error)) << error;
}

void HostFixture::Set(int32_t id, double value) {
    std::string error;
    ASSERT_TRUE(host_->dialogs.Set(id, value, error)) << error;
}

bool HostFixture::Checked(int32_t menuId) {
    const tshost::MenuEntry* e = host_->dialogs.FindMenuItem(menuId);
    EXPECT_NE(e, nullptr) << "no menu item " << menuId;
    return e && e->checked;
}

std::vector<bool> HostFixture::Answers(int32_t message) const {
    std::vector<bool> v;
    for (const auto& s : host_->dialogs.SentMessages())
        if (s.message == message) v.push_back(s.answer);
    return v;
}

}  // namespace tstest
