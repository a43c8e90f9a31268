// The fixture base of the tests: a host with the plug-in linked into the test program (the table
// still between them), started on a plug-in folder, with its preferences in a temporary folder;
// and the one set of helpers every fixture uses: the journal readers, the folders, the bits.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bits.h"
#include "folders.h"
#include "host.h"
#include "journal.h"
#include "tapstep.h"

extern "C" int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3);
extern "C" const TsModuleRecord g_maxon;

namespace tstest {

constexpr int32_t kCommandId = 1026699;

// Every fixture ends with this: a plug-in that broke the table's contract fails the test.
void ExpectNoViolations(const tshost::Host& host);
// For a test that breaks the contract on purpose: exactly COUNT violations, the first being FIRST
// (its console line without "host: "); then none are left for the fixture's end.
void ExpectViolations(tshost::Host& host, long count, const std::string& first);

// The gadget of the open window; fails the test when there is none.
const tshost::Gadget& GadgetOf(tshost::Host& h, int32_t id);

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a host on FOLDER with the linked plug-in; a running one is quit first.
    void StartHost(const std::string& pluginFolder = TAPSTEP_PLUGIN_DIR);
    // Quits and starts again on the same folder and preferences, as tapstep-host's restart does.
    void Restart();
    // Quits and checks that the plug-in let go of every handle it was given.
    virtual void QuitAndCheckHandles();

    tshost::Host& host() { return *host_; }
    TapStep* command();  // null when no command is registered
    TapStepDialog& dialog() { return command()->dialog; }

    // Journal lines, all or of the operations named, in order, since the last Clear.
    std::vector<std::string> Calls(const std::vector<std::string>& ops = {}) const { return CallsOf(*host_, ops); }
    std::vector<std::string> Calls(const char* op) const { return CallsOf(*host_, {op}); }
    size_t Count(const std::string& op) const { return host_->journal.Count(op); }
    // Forgets what was recorded so far: journal, output, messages sent.
    void Fresh();

    // The artist's edits and clicks in the open window.
    void Click(int32_t id);
    void Set(int32_t id, double value);
    const tshost::Gadget& G(int32_t id) { return GadgetOf(*host_, id); }
    bool Checked(int32_t menuId);
    // The answers to the messages of one kind sent since the last Fresh.
    std::vector<bool> Answers(int32_t message) const;
    std::vector<bool> CommandAnswers() const { return Answers(TS_DLG_COMMAND); }

    // Faults to switch on before the plug-in starts (at every StartHost).
    std::vector<tshost::Fault> startFaults;

    std::unique_ptr<tshost::Host> host_;
    std::unique_ptr<TempDir> prefs_;
    std::string pluginFolder_;
};

}  // namespace tstest
