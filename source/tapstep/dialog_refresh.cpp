// Shows every setting in the gadgets and menu marks in one pass.
#include "ids.h"
#include "tapstep_dialog.h"

using namespace tapstep;

// Pushes the fields out to the window and reads nothing back, so edits not yet stored in a field
// are overwritten. It runs after the first values are initialised and after a reset.
void TapStepDialog::RefreshGadgets() {
    SetFloat(IDC_POSITION_STEP, positionStep, -1000.0, 1000.0, 0.1, FORMAT_METER, 0.0, 0.0, false, false);
    SetFloat(IDC_SCALE_STEP, scaleStep, -1000.0, 1000.0, 0.1, FORMAT_FLOAT, 0.0, 0.0, false, false);
    SetFloat(IDC_ROTATION_STEP, rotationStep, -1000.0, 1000.0, DEFAULT_ROTATION_STEP, FORMAT_DEGREE, 0.0, 0.0, false,
             false);
    // The lower limit of 1 keeps the multiplier in the range that Command accepts for scaling a
    // step.
    SetInt32(IDC_MULTIPLIER, stepMultiplier, 1, 10000, 1, false, LIMITMININT32, LIMITMAXINT32);
    SetBool(IDC_ADD_UNDOS, addUndos, false);
    MenuInitString(IDM_ADD_UNDOS, true, addUndos);
    MenuInitString(IDM_AUTOKEY, true, supportAutokey);
    SetInt32(IDC_MODE, stepMode, LIMITMININT32, LIMITMAXINT32, 1, false, LIMITMININT32, LIMITMAXINT32);
    // All three are disabled first, so at most one is enabled afterwards and an unknown mode
    // leaves none.
    Enable(IDC_POSITION_STEP, false);
    Enable(IDC_SCALE_STEP, false);
    Enable(IDC_ROTATION_STEP, false);
    if (stepMode == MODE_MOVE)
        Enable(IDC_POSITION_STEP, true);
    else if (stepMode == MODE_SCALE)
        Enable(IDC_SCALE_STEP, true);
    else if (stepMode == MODE_ROTATE)
        Enable(IDC_ROTATION_STEP, true);
}
