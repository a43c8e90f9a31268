// A host with the plug-in linked into the test program (the table still between them), started
// on a plug-in folder, with its preferences in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "tapstep.h"

extern "C" int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3);
extern "C" const TsModuleRecord g_maxon;

namespace tstest {

// A folder of its own under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Copies the installed plug-in folder (library left out) to DEST, for a test to change.
void CopyPluginFolder(const std::string& dest);
void WriteFile(const std::string& path, const std::string& content);
// TEXT cut into its lines, without their line ends (\n or \r\n).
std::vector<std::string> Lines(const std::string& text);
std::string ReadFileText(const std::string& path);

// Every fixture ends with this: a plug-in that broke the table's contract fails the test.
void ExpectNoViolations(const tshost::Host& host);
// For a test that breaks the contract on purpose: exactly COUNT violations, the first being FIRST
// (its console line without "host: "); then none are left for the fixture's end.
void ExpectViolations(tshost::Host& host, long count, const std::string& first);

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a host on FOLDER with the linked plug-in; a running one is quit first.
    void StartHost(const std::string& pluginFolder = TAPSTEP_PLUGIN_DIR);
    // Quits and starts again on the same folder and preferences, as tapstep-host's restart does.
    void Restart();
    // Quits and checks that the plug-in let go of every handle it was given.
    void QuitAndCheckHandles();

    tshost::Host& host() { return *host_; }
    TapStep* command();          // null when no command is registered
    TapStepDialog& dialog() { return command()->dialog; }
    // The journal lines whose operation is OP (or all lines), since the last Clear.
    std::vector<std::string> Calls(const std::string& op = "") const;

    // Faults to switch on before the plug-in starts (at every StartHost).
    std::vector<tshost::Fault> startFaults;

    std::unique_ptr<tshost::Host> host_;
    std::unique_ptr<TempDir> prefs_;
    std::string pluginFolder_;
};

}  // namespace tstest
