// The built plug-in library loaded as the host loads it (tapstep.so here, tapstep.xdl64 under
// Wine), its dialog open, a scene to fill, and the artist's presses and edits through the host.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace tstest {

enum Keys : int32_t { kNoKey = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

class CommandFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Start();
    }

    // A host on the preferences folder with the built plug-in from FOLDER; the dialog is open.
    void Start(const std::string& folder = TAPSTEP_PLUGIN_DIR, const std::vector<tshost::Fault>& faults = {}) {
        if (host_) Quit();
        pluginFolder_ = folder;
        host_ = std::make_unique<tshost::Host>(tshost::Host::Options{prefs_->path(), true});
        for (auto f : faults) host_->SetFault(f, true);
        std::string error;
        ASSERT_TRUE(host_->LoadPluginFolder(folder, error)) << error;
        ASSERT_NE(host_->FindCommand(kCommandId), nullptr);
        ASSERT_TRUE(host_->RunCommand(kCommandId));
        ASSERT_NE(host_->dialogs.ActiveWindow(), nullptr);
        Fresh();
    }
    void Restart() { Start(pluginFolder_); }
    // No undo group is left open and no clone unhanded, besides the base's checks.
    void QuitAndCheckHandles() override {
        EXPECT_EQ(host_->scene.OpenUndoGroups(), 0);
        EXPECT_EQ(host_->scene.LiveClones(), 0u);
        HostFixture::QuitAndCheckHandles();
    }
    void Quit() { QuitAndCheckHandles(); }

    tshost::Scene& scene() { return host_->scene; }

    // A press of ID with these keys held.
    void Press(int32_t id, int32_t keys) {
        host_->SetQualifiers(keys);
        Click(id);
        host_->SetQualifiers(kNoKey);
    }

    // The calls of the case alone: between the frame's StartUndo and its EventAdd.
    std::vector<std::string> CaseCalls() {
        auto all = Calls();
        const auto start = std::find(all.begin(), all.end(), "BaseDocument::StartUndo");
        const auto end = std::find(all.begin(), all.end(), "EventAdd 0");
        if (start == all.end() || end == all.end() || end < start) return {"(no frame)"};
        return {start + 1, end};
    }
};

}  // namespace tstest
