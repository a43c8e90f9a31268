// The dialog's settings: defaults, what is read back from the host's preferences, saving.
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "host_fixture.h"
#include "readers/prefs_file.h"
#include "window_fixture.h"

namespace tstest {
namespace {

using tshost::Fault;

class Prefs : public HostFixture {
protected:
    // Has to run before StartHost, since the settings are expected in the dialog right after the
    // start. A failed ASSERT in here leaves only this helper; the calling test goes on and fails
    // on its own checks.
    void Store(const tshost::Container& c) {
        std::string error;
        ASSERT_TRUE(tshost::WritePrefsFile(prefs_->path() + "/world.prefs", {{1026699, c}}, error)) << error;
    }
};

TEST_F(Prefs, DefaultsWithNothingStored) {
    StartHost();
    const TapStepDialog& d = dialog();
    EXPECT_EQ(d.positionStep, 0.1);
    EXPECT_EQ(d.scaleStep, 0.1);
    // This is 0.1 degree in radians, 0.1 * pi / 180. The bits are compared so that a default
    // computed with another rounding does not pass.
    EXPECT_EQ(Bits(d.rotationStep), Bits(0.0017453292519943296));
    EXPECT_EQ(d.stepMultiplier, 10);
    EXPECT_FALSE(d.addUndos);
    EXPECT_TRUE(d.supportAutokey);
    EXPECT_EQ(d.stepMode, 10003);
    // False says that nothing was stored. It is no error: no message box appears, and the dialog
    // simply runs on its defaults.
    EXPECT_FALSE(dialog().LoadPreferences());
    EXPECT_TRUE(host().MessageBoxes().empty());
}

TEST_F(Prefs, MissingKeysTakeTheirDefaultsNotTheFieldsValues) {
    tshost::Container c;
    c.Set(5100, tshost::Value::Float(-0.25));  // a negative step comes back negative
    c.Set(5140, tshost::Value::Bool(false));
    Store(c);
    StartHost();
    TapStepDialog& d = dialog();
    EXPECT_EQ(d.positionStep, -0.25);
    EXPECT_FALSE(d.supportAutokey);

    // These fields are moved off their defaults before a second load. A load that kept the current
    // value for a missing key would leave 7.0 in scaleStep, but 0.1 is expected.
    d.scaleStep = 7.0;
    d.stepMultiplier = 3;
    d.addUndos = true;
    d.stepMode = 10005;
    // True although only two of the six keys are stored: it is enough that the container exists.
    EXPECT_TRUE(d.LoadPreferences());
    EXPECT_EQ(d.scaleStep, 0.1);
    EXPECT_EQ(d.stepMultiplier, 10);
    EXPECT_FALSE(d.addUndos);
    EXPECT_EQ(Bits(d.rotationStep), Bits(0.0017453292519943296));
    EXPECT_EQ(d.stepMode, 10005) << "the mode is never read from the preferences";
}

// The limits of the window's fields, such as -1000 to 1000 for a step and 1 to 10000 for the
// multiplier, play no part in loading. A multiplier of 0 therefore reaches the dialog as 0.
TEST_F(Prefs, StoredValuesAreTakenAsTheyAreWithoutClamping) {
    tshost::Container c;
    c.Set(5105, tshost::Value::Float(-1e300));
    c.Set(5110, tshost::Value::Float(-0.5));
    c.Set(5120, tshost::Value::Int32(0));
    c.Set(5130, tshost::Value::Bool(true));
    Store(c);
    StartHost();
    EXPECT_EQ(dialog().scaleStep, -1e300);
    EXPECT_EQ(dialog().rotationStep, -0.5);
    EXPECT_EQ(dialog().stepMultiplier, 0);
    EXPECT_TRUE(dialog().addUndos);
}

TEST_F(Prefs, SavedSettingsComeBackBitForBitAfterARestart) {
    StartHost();
    TapStepDialog& d = dialog();
    // No window is open, so no gadget answers: each key stores its field's value.
    d.positionStep = 0.1 + 0.2;
    // Negative zero compares equal to zero, and the next value is the smallest double above zero.
    // Only a store that keeps each bit, checked through Bits, brings both back.
    d.scaleStep = -0.0;
    d.rotationStep = std::nextafter(0.0, 1.0);
    d.stepMultiplier = 10000;
    d.addUndos = true;
    d.supportAutokey = false;
    d.stepMode = 10004;
    EXPECT_TRUE(d.SavePreferences());
    EXPECT_TRUE(host().MessageBoxes().empty());
    EXPECT_EQ(d.stepMode, 10004) << "saving changes no field";

    Restart();
    const TapStepDialog& again = dialog();
    EXPECT_EQ(Bits(again.positionStep), Bits(0.1 + 0.2));
    EXPECT_EQ(Bits(again.scaleStep), Bits(-0.0));
    EXPECT_EQ(Bits(again.rotationStep), Bits(std::nextafter(0.0, 1.0)));
    EXPECT_EQ(again.stepMultiplier, 10000);
    EXPECT_TRUE(again.addUndos);
    EXPECT_FALSE(again.supportAutokey);
    EXPECT_EQ(again.stepMode, 10003) << "the next start is in move mode";
}

// Saving enters the six keys, and loading reads them, in one order: 5130, 5100, 5105, 5110,
// 5120, 5140.
TEST_F(Prefs, TheSixKeysGoInOrder) {
    // The two lists mirror each other: saving fills the container and then hands it over, while
    // loading fetches it first and then reads. Each read also carries the key's default, which is
    // why the load lines end in the same values.
    const struct {
        const char* what;
        std::function<void(TapStepDialog&)> run;
        std::vector<std::string> expected;
    } cases[] = {
        {"save",
         [](TapStepDialog& d) { EXPECT_TRUE(d.SavePreferences()); },
         {"BaseContainer::SetBool 5130 false", "BaseContainer::SetFloat 5100 0.1", "BaseContainer::SetFloat 5105 0.1",
          "BaseContainer::SetFloat 5110 0.0017453292519943296", "BaseContainer::SetInt32 5120 10",
          "BaseContainer::SetBool 5140 true", "SetWorldPluginData 1026699 false"}},
        {"load",
         [](TapStepDialog& d) { EXPECT_TRUE(d.LoadPreferences()); },
         {"GetWorldPluginData 1026699", "BaseContainer::GetBool 5130 false", "BaseContainer::GetFloat 5100 0.1",
          "BaseContainer::GetFloat 5105 0.1", "BaseContainer::GetFloat 5110 0.0017453292519943296",
          "BaseContainer::GetInt32 5120 10", "BaseContainer::GetBool 5140 true"}},
    };
    StartHost();
    // Saving must come first, because it leaves the container that the load case needs in order to
    // return true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what came before, such as the calls of the start, so that only the case's own
        // calls are compared.
        host().journal.Clear();
        c.run(dialog());
        std::vector<std::string> calls;
        for (const auto& e : host().journal.Entries())
            if (e.op.rfind("BaseContainer::Set", 0) == 0 || e.op.rfind("BaseContainer::Get", 0) == 0 ||
                e.op.find("WorldPluginData") != std::string::npos)
                calls.push_back(e.Line());
        EXPECT_EQ(calls, c.expected);
    }
    const tshost::Container* stored = host().WorldData(1026699);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Entries().size(), 6u);
}

TEST_F(Prefs, ARefusedSaveShowsOneMessageAndChangesNothing) {
    StartHost();
    host().SetFault(tshost::Fault::PrefsNotStored, true);
    // Differs from the default, so a refused save that reset the fields would be noticed below.
    dialog().positionStep = 0.5;
    EXPECT_FALSE(dialog().SavePreferences());
    ASSERT_EQ(host().MessageBoxes().size(), 1u);
    EXPECT_EQ(host().MessageBoxes()[0].text, "TapStep: failed to save the plugin preferences correctly.");
    EXPECT_EQ(host().MessageBoxes()[0].flags, 48);
    EXPECT_EQ(dialog().positionStep, 0.5);
    // Null, and not an empty container: the refused settings are not kept in the host's memory
    // either.
    EXPECT_EQ(host().WorldData(1026699), nullptr);
}

TEST_F(Prefs, AnUnwritablePreferencesFolderIsARefusedSave) {
    StartHost();
    WriteFile(prefs_->path() + "/world.prefs.tmp", "");  // harmless leftovers do not matter
    prefs_.reset(new TempDir);
    // Point the store at a file where its folder should be.
    host_.reset();
    const std::string blocker = prefs_->path() + "/blocked";
    WriteFile(blocker, "not a folder");
    host_ = std::make_unique<tshost::Host>(tshost::Host::Options{blocker, true});
    std::string error;
    // The plug-in is loaded by hand here because the host was built with its own options. A
    // refused load stops the test before the dialog is used.
    ASSERT_TRUE(host_->LoadLinkedPlugin(TAPSTEP_PLUGIN_DIR, c4d_main, &g_maxon, error)) << error;
    EXPECT_FALSE(dialog().SavePreferences());
    EXPECT_EQ(host().MessageBoxes().size(), 1u);
    EXPECT_EQ(ReadFileText(blocker), "not a folder") << "nothing is lost";
}

TEST_F(Prefs, AMalformedPreferencesFileReadsAsNothingStored) {
    // In order: an empty file, one without its end line, one with an unknown value type but a
    // proper end line, and bytes that are no preferences text at all.
    const std::string files[] = {
        "",
        "tapstep-host preferences 1\n1026699 5100 float 0x3fb999999999999a\n",  // cut before its end line
        "tapstep-host preferences 1\n1026699 5100 dbl 1\nend 1\n",
        "garbage\x01\x02",
    };
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        WriteFile(prefs_->path() + "/world.prefs", f);
        StartHost();
        EXPECT_EQ(dialog().positionStep, 0.1);
        // A fatal check, because front() on an empty vector is undefined.
        ASSERT_FALSE(host().Console().empty());
        EXPECT_EQ(host().Console().front().rfind("host: preferences not read: ", 0), 0u) << host().Console().front();
        EXPECT_EQ(ReadFileText(prefs_->path() + "/world.prefs"), f) << "the file is left as it was";
        // The host is shut down inside the loop so that the next file meets a new start.
        QuitAndCheckHandles();
    }
}

// ---- saving what the gadgets show

class WindowSave : public Window, public ::testing::WithParamInterface<bool> {};

// The gadgets and the fields are given different values, so the stored number tells where it came
// from. The multiplier goes in as 20000, shows as 10000, and its field then becomes 5: 10000 is
// stored when the gadgets answer, 5 when they do not.
TEST_P(WindowSave, StoresTheGadgetsOrTheFieldsWhenReadsFail) {
    const bool readsFail = GetParam();
    StartHost();
    TapStepDialog& d = dialog();
    d.positionStep = 0.25;
    d.rotationStep = 0.003490658503988659;
    d.stepMultiplier = 20000;  // the field shows 10000
    d.addUndos = true;
    d.supportAutokey = false;
    Run();
    // The fields move on without the gadgets being told.
    d.positionStep = 0.7;
    d.scaleStep = 0.30000000000000004;
    d.rotationStep = 0.9;
    d.stepMultiplier = 5;
    d.addUndos = false;
    // The fault is set after the window has opened and filled its gadgets, so it affects the reads
    // of the save alone.
    if (readsFail) host().SetFault(Fault::GadgetReadFails, true);
    Click(5050);
    EXPECT_EQ(host().MessageBoxes().size(), 0u);
    // Saving leaves the fields alone.
    EXPECT_EQ(d.positionStep, 0.7);
    EXPECT_EQ(d.stepMultiplier, 5);

    const tshost::Container* stored = host().WorldData(kCommandId);
    ASSERT_NE(stored, nullptr);
    std::vector<int32_t> keys;
    for (const auto& e : stored->Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<int32_t>{5130, 5100, 5105, 5110, 5120, 5140}));
    const double position = readsFail ? 0.7 : 0.25;
    // scaleStep was not touched before the window opened, so its gadget still shows the default
    // 0.1.
    const double scale = readsFail ? 0.30000000000000004 : 0.1;
    const double rotation = readsFail ? 0.9 : 0.003490658503988659;
    const int32_t multiplier = readsFail ? 5 : 10000;
    const bool undos = !readsFail;
    // The fallback is the opposite of the expected value, so a missing key fails the check and
    // cannot pass by its default. The calls below do the same with 0 and true.
    EXPECT_EQ(stored->GetBool(5130, !undos), undos);
    EXPECT_EQ(stored->GetFloat(5100, 0), position);
    EXPECT_EQ(stored->GetFloat(5105, 0), scale);
    EXPECT_EQ(stored->GetFloat(5110, 0), rotation);
    EXPECT_EQ(stored->GetInt32(5120, 0), multiplier);
    EXPECT_FALSE(stored->GetBool(5140, true));

    // After a restart the fields hold what was stored, not what they held when the save was made.
    Restart();
    EXPECT_EQ(dialog().positionStep, position);
    EXPECT_EQ(dialog().scaleStep, scale);
    EXPECT_EQ(dialog().rotationStep, rotation);
    EXPECT_EQ(dialog().stepMultiplier, multiplier);
    EXPECT_EQ(dialog().addUndos, undos);
    EXPECT_FALSE(dialog().supportAutokey);
}

INSTANTIATE_TEST_SUITE_P(Reads, WindowSave, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "GadgetReadsFail" : "GadgetsRead"; });

}  // namespace
}  // namespace tstest
