// The floating dialog and the holder of every setting.
#pragma once
#include "c4d.h"

class TapStepDialog : public GeDialog {
public:
    TapStepDialog();
    ~TapStepDialog() override;

    Bool CreateLayout() override;
    Bool InitValues() override;
    Bool Command(Int32 id, const BaseContainer& msg) override;
    Bool AskClose() override;

    Bool LoadPreferences();
    Bool SavePreferences();
    void RefreshGadgets();

    void StepObjects(BaseDocument* doc, Int32 buttonId, AtomArray* objects, Int32 mode, Float step, Bool addUndo,
                     Bool autokey);
    void StepPoints(BaseDocument* doc, Int32 buttonId, AtomArray* objects, Int32 mode, Float step, Bool addUndo,
                    Bool autokey);
    // Static because it needs nothing from the dialog: its inputs are the arguments and the host's
    // record toggles.
    static void AutoKeyObject(BaseDocument* doc, C4DAtom* clone, BaseObject* op);

    Float positionStep;
    Float scaleStep;
    // In radians: a step of 0.1 degree is held as 0.0017453292519943296.
    Float rotationStep;
    Int32 stepMultiplier;
    Bool addUndos;
    Bool supportAutokey;
    // Stands in when the chooser cannot be read. It can hold a value that matches no mode; a press
    // then steps nothing.
    Int32 stepMode;
};
