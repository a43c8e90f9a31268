// Shows every setting in the gadgets and menu marks in one pass.
#include "ids.h"
#include "modes.h"
#include "tapstep_dialog.h"

using namespace tapstep;

// Writes settings to the gadgets and reads none back, so an edit not yet stored in a setting is
// overwritten.
void TapStepDialog::RefreshGadgets() {
    for (const Mode& m : MODES)
        SetFloat(m.field, this->*m.setting, FIELD_MIN, FIELD_MAX, m.arrowStep, m.format, 0.0, 0.0, false, false);
    SetInt32(IDC_MULTIPLIER, stepMultiplier, 1, 10000, 1, false, LIMITMININT32, LIMITMAXINT32);
    SetBool(IDC_ADD_UNDOS, addUndos, false);
    MenuInitString(IDM_ADD_UNDOS, true, addUndos);
    MenuInitString(IDM_AUTOKEY, true, supportAutokey);
    SetInt32(IDC_MODE, stepMode, LIMITMININT32, LIMITMAXINT32, 1, false, LIMITMININT32, LIMITMAXINT32);
    // Disabling all the fields first means that a stepMode unknown to FindMode leaves none of them
    // enabled.
    for (const Mode& m : MODES) Enable(m.field, false);
    if (const Mode* current = FindMode(stepMode)) Enable(current->field, true);
}
