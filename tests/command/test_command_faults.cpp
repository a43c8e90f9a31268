// The built plug-in's dialog commands when the host answers badly: no document, no object list,
// gadget reads without an answer, a multiplier below 1 from the stored preferences.
#include <cmath>

#include "command_fixture.h"

namespace tstest {
namespace {

using tshost::Fault;

class CommandFaults : public CommandFixture {
protected:
    TsObject* Cube() {
        scene().Clear();
        TsObject* c = scene().AddObject("Cube");
        scene().SetActive({c});
        return c;
    }
    std::vector<std::string> DocumentCalls() {
        std::vector<std::string> v;
        for (const auto& e : host().journal.Entries())
            if (e.op.rfind("BaseDocument::", 0) == 0 || e.op.rfind("AtomArray::", 0) == 0) v.push_back(e.Line());
        return v;
    }
};

TEST_F(CommandFaults, AMultiplierBelowOneLeavesTheStepAsItIs) {
    const struct {
        int32_t keys;
        double step;
    } presses[] = {{kShift, 0.1}, {kCtrl, 0.1}, {kShift | kCtrl, 0.1}, {kCtrl | kAlt, -0.1}};
    for (int32_t stored : {0, -5}) {
        tshost::Container prefs;
        prefs.Set(5120, tshost::Value::Int32(stored));
        ASSERT_TRUE(host().StoreWorldData(kCommandId, prefs));
        Restart();
        // The field keeps to its limits; when its read fails, the stored setting itself is used.
        EXPECT_EQ(G(10009).value, 1);
        for (bool readFails : {false, true}) {
            for (const auto& p : presses) {
                SCOPED_TRACE(testing::Message() << "stored " << stored << (readFails ? ", read fails" : "") << ", keys "
                                                << p.keys);
                TsObject* cube = Cube();
                host().SetFault(Fault::GadgetReadFails, readFails);
                Press(10011, p.keys);
                host().SetFault(Fault::GadgetReadFails, false);
                EXPECT_EQ(cube->pos.x, p.step);
                EXPECT_TRUE(std::isfinite(cube->pos.x));
            }
        }
    }
}

TEST_F(CommandFaults, WithoutADocumentAPressTouchesNothingAndMenusStillWork) {
    TsObject* cube = Cube();
    host().SetCommandChecked(12425, true);
    host().SetFault(Fault::NoActiveDocument, true);
    Fresh();
    Press(10011, kShift);
    EXPECT_EQ(DocumentCalls(), (std::vector<std::string>{"AtomArray::Alloc", "AtomArray::Free"}));
    EXPECT_EQ(cube->pos.x, 0.0);
    EXPECT_EQ(scene().HandOvers().size(), 0u);
    EXPECT_EQ(host().EventCount(), 1);
    EXPECT_TRUE(host().Console().empty());

    Click(5057);
    EXPECT_FALSE(Checked(5057));
    Click(5060);
    EXPECT_TRUE(G(10010).on);
    EXPECT_TRUE(Checked(5060));
    Click(5084);
    EXPECT_EQ(G(10006).value, 0.1);
    Click(5086);
    EXPECT_EQ(G(10006).value, 0.5);
    Set(10002, 10004);
    EXPECT_EQ(G(10011).text, "Scale X");
    EXPECT_EQ(CommandAnswers(), std::vector<bool>(6, true));
    EXPECT_EQ(scene().OpenUndoGroups(), 0);

    // Once the document is back, the settings made meanwhile apply.
    host().SetFault(Fault::NoActiveDocument, false);
    Set(10002, 10003);
    cube = Cube();
    Press(10011, kNoKey);
    EXPECT_EQ(cube->pos.x, 0.5);
    EXPECT_EQ(scene().UndoSteps(), 1u);
}

TEST_F(CommandFaults, WithoutAnObjectListAPressTouchesNothing) {
    TsObject* cube = Cube();
    TsObject* mesh = scene().AddPointObject("Mesh", {{0, 0, 0}}, {{0, 0}});
    scene().SetActive({cube, mesh});
    host().SetCommandChecked(12425, true);
    host().SetFault(Fault::NoAtomArray, true);
    for (int32_t docMode : {11, 5}) {
        SCOPED_TRACE(docMode);
        scene().SetMode(docMode);
        Fresh();
        Press(10011, kShift);
        EXPECT_EQ(Count("BaseDocument::GetActiveObjects"), 0u);
        EXPECT_EQ(Count("BaseDocument::StartUndo"), 1u);
        EXPECT_EQ(Count("BaseDocument::EndUndo"), 1u);
        EXPECT_EQ(Count("AtomArray::GetCount"), 0u);
        EXPECT_EQ(cube->pos.x, 0.0);
        EXPECT_EQ(mesh->points[0].x, 0.0);
        EXPECT_EQ(scene().HandOvers().size(), 0u);
        EXPECT_EQ(CommandAnswers(), std::vector<bool>{true});
    }
    Click(5060);
    EXPECT_TRUE(Checked(5060));
}

TEST_F(CommandFaults, AnEditWhoseReadGetsNoAnswerKeepsTheSetting) {
    // Each field is edited while it is enabled, then its read fails.
    const struct {
        int32_t mode, gadget;
        double value;
    } edits[] = {{10003, 10006, 0.5}, {10004, 10007, 0.5}, {10005, 10008, 0.5}, {10005, 10009, 3}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.gadget);
        Set(10002, e.mode);
        host().SetFault(Fault::GadgetReadFails, true);
        Set(e.gadget, e.value);
        host().SetFault(Fault::GadgetReadFails, false);
        EXPECT_EQ(G(e.gadget).value, e.value);  // the field shows the edit
    }
    // The box is set back to the setting, and the mark with it.
    host().SetFault(Fault::GadgetReadFails, true);
    Set(10010, 1);
    EXPECT_FALSE(G(10010).on);
    EXPECT_FALSE(Checked(5060));
    // The chooser: the mode stays rotate, and so do captions and the enabled field.
    Set(10002, 10003);
    EXPECT_EQ(G(10011).text, "Rotate H");
    EXPECT_TRUE(G(10008).enabled);
    EXPECT_FALSE(G(10006).enabled);

    // Saving while reads fail stores the settings, which are still the defaults.
    Click(5050);
    host().SetFault(Fault::GadgetReadFails, false);
    const tshost::Container* stored = host().WorldData(kCommandId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetFloat(5100, 0), 0.1);
    EXPECT_EQ(stored->GetFloat(5105, 0), 0.1);
    EXPECT_EQ(stored->GetFloat(5110, 0), 0.0017453292519943296);
    EXPECT_EQ(stored->GetInt32(5120, 0), 10);
    EXPECT_FALSE(stored->GetBool(5130, true));
    // And a press in move mode uses the position setting, not the edited field.
    Set(10002, 10003);
    TsObject* cube = Cube();
    Press(10011, kNoKey);
    EXPECT_EQ(cube->pos.x, 0.1);
}

}  // namespace
}  // namespace tstest
