// Construction of the dialog's settings and their round trip through the host's preferences.
#include "ids.h"
#include "tapstep_dialog.h"

using namespace tapstep;

// Gives the settings their defaults, then lets stored preferences replace them, so a first run
// without any still has usable values. Loading fills only the fields, while saving prefers what
// the gadgets show. stepMode takes no part in the round trip and starts as MODE_MOVE in each new
// dialog.
TapStepDialog::TapStepDialog()
    : positionStep(DEFAULT_POSITION_STEP),
      scaleStep(DEFAULT_SCALE_STEP),
      rotationStep(DEFAULT_ROTATION_STEP),
      stepMultiplier(DEFAULT_MULTIPLIER),
      addUndos(false),
      supportAutokey(true),
      stepMode(MODE_MOVE) {
    LoadPreferences();
}

TapStepDialog::~TapStepDialog() {}

Bool TapStepDialog::LoadPreferences() {
    BaseContainer* bc = GetWorldPluginData(PLUGIN_ID);
    // With nothing stored the fields stay as they are: defaults during construction, current
    // values on a reset.
    if (!bc) return false;
    // Each key has its own default, so preferences that lack an entry still load.
    addUndos = bc->GetBool(PREF_ADD_UNDOS, false);
    positionStep = bc->GetFloat(PREF_POSITION_STEP, DEFAULT_POSITION_STEP);
    scaleStep = bc->GetFloat(PREF_SCALE_STEP, DEFAULT_SCALE_STEP);
    rotationStep = bc->GetFloat(PREF_ROTATION_STEP, DEFAULT_ROTATION_STEP);
    stepMultiplier = bc->GetInt32(PREF_MULTIPLIER, DEFAULT_MULTIPLIER);
    supportAutokey = bc->GetBool(PREF_AUTOKEY, true);
    return true;
}

Bool TapStepDialog::SavePreferences() {
    BaseContainer bc;
    // A gadget that cannot be read stores what its field holds.
    Bool undos = addUndos;
    // Reads into a local copy, so saving does not change the fields.
    GetBool(IDC_ADD_UNDOS, undos);
    bc.SetBool(PREF_ADD_UNDOS, undos);
    Float position = positionStep;
    GetFloat(IDC_POSITION_STEP, position);
    bc.SetFloat(PREF_POSITION_STEP, position);
    Float scale = scaleStep;
    GetFloat(IDC_SCALE_STEP, scale);
    bc.SetFloat(PREF_SCALE_STEP, scale);
    Float rotation = rotationStep;
    GetFloat(IDC_ROTATION_STEP, rotation);
    bc.SetFloat(PREF_ROTATION_STEP, rotation);
    Int32 multiplier = stepMultiplier;
    GetInt32(IDC_MULTIPLIER, multiplier);
    bc.SetInt32(PREF_MULTIPLIER, multiplier);
    // Taken from the field, because this option is toggled only through the menu and has no gadget
    // to read.
    bc.SetBool(PREF_AUTOKEY, supportAutokey);

    if (SetWorldPluginData(PLUGIN_ID, bc, false)) return true;
    MessageDialog(String("TapStep: failed to save the plugin preferences correctly."));
    return false;
}
