// The built plug-in library loaded as the host loads it (tapstep.so here, tapstep.xdl64 under
// Wine), its dialog open, a scene to fill, and the artist's presses and edits through the host.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "host_fixture.h"

namespace tstest {

constexpr int32_t kCommandId = 1026699;

enum Keys : int32_t { kNoKey = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

inline bool SameValue(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SamePoints(const std::vector<TsVector>& a, const std::vector<TsVector>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TsVector)) == 0);
}

// Copies the installed plug-in folder, library included, leaving out the files named.
inline void CopyInstalledPlugin(const std::string& dest, const std::vector<std::string>& leaveOut = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(dest);
    for (const auto& e : fs::directory_iterator(TAPSTEP_PLUGIN_DIR)) {
        const std::string name = e.path().filename().string();
        bool skip = false;
        for (const auto& l : leaveOut) skip = skip || l == name;
        if (!skip) fs::copy(e.path(), fs::path(dest) / name, fs::copy_options::recursive);
    }
}

class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = std::make_unique<TempDir>();
        Start();
    }
    void TearDown() override {
        if (host_) Quit();
    }

    // A host on the preferences folder with the built plug-in from FOLDER; the dialog is open.
    void Start(const std::string& folder = TAPSTEP_PLUGIN_DIR, const std::vector<tshost::Fault>& faults = {}) {
        if (host_) Quit();
        folder_ = folder;
        host_ = std::make_unique<tshost::Host>(tshost::Host::Options{prefs_->path(), true});
        for (auto f : faults) host_->SetFault(f, true);
        std::string error;
        ASSERT_TRUE(host_->LoadPluginFolder(folder, error)) << error;
        ASSERT_NE(host_->FindCommand(kCommandId), nullptr);
        ASSERT_TRUE(host_->RunCommand(kCommandId));
        ASSERT_NE(host_->dialogs.ActiveWindow(), nullptr);
        Fresh();
    }
    void Restart() { Start(folder_); }
    void Quit() {
        EXPECT_EQ(host_->scene.OpenUndoGroups(), 0);
        EXPECT_EQ(host_->scene.LiveClones(), 0u);
        host_->Quit();
        EXPECT_EQ(host_->live.Total(), 0) << "still held: " << host_->live.Describe();
        ExpectNoViolations(*host_);
        host_.reset();
    }

    tshost::Host& host() { return *host_; }
    tshost::Scene& scene() { return host_->scene; }

    // Forgets what was recorded so far: journal, output, messages sent.
    void Fresh() {
        host_->journal.Clear();
        host_->ClearOutput();
        host_->dialogs.ClearSent();
    }

    void Click(int32_t id) {
        std::string error;
        ASSERT_TRUE(host_->dialogs.Click(id, error)) << error;
    }
    void Set(int32_t id, double value) {
        std::string error;
        ASSERT_TRUE(host_->dialogs.Set(id, value, error)) << error;
    }
    // A press of ID with these keys held.
    void Press(int32_t id, int32_t keys) {
        host_->SetQualifiers(keys);
        Click(id);
        host_->SetQualifiers(kNoKey);
    }

    const tshost::Gadget& G(int32_t id) {
        static const tshost::Gadget none;
        const tshost::Gadget* g = host_->dialogs.FindGadget(id);
        EXPECT_NE(g, nullptr) << "no gadget " << id;
        return g ? *g : none;
    }
    bool Checked(int32_t menuId) {
        const tshost::MenuEntry* e = host_->dialogs.FindMenuItem(menuId);
        EXPECT_NE(e, nullptr) << "no menu item " << menuId;
        return e && e->checked;
    }

    // Journal lines, all or of the operations named, in order.
    std::vector<std::string> Calls(const std::vector<std::string>& ops = {}) const {
        std::vector<std::string> v;
        for (const auto& e : host_->journal.Entries()) {
            bool take = ops.empty();
            for (const auto& op : ops) take = take || e.op == op;
            if (take) v.push_back(e.Line());
        }
        return v;
    }
    // The calls of the case alone: between the frame's StartUndo and its EventAdd.
    std::vector<std::string> CaseCalls() {
        auto all = Calls();
        const auto start = std::find(all.begin(), all.end(), "BaseDocument::StartUndo");
        const auto end = std::find(all.begin(), all.end(), "EventAdd 0");
        if (start == all.end() || end == all.end() || end < start) return {"(no frame)"};
        return {start + 1, end};
    }
    size_t Count(const std::string& op) const { return host_->journal.Count(op); }
    // The answers to the command messages sent since the last Fresh.
    std::vector<bool> CommandAnswers() const {
        std::vector<bool> v;
        for (const auto& s : host_->dialogs.SentMessages())
            if (s.message == TS_DLG_COMMAND) v.push_back(s.answer);
        return v;
    }

    std::unique_ptr<TempDir> prefs_;
    std::unique_ptr<tshost::Host> host_;
    std::string folder_;
};

}  // namespace tstest
