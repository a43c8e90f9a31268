// Every gadget and menu command of the dialog, inside one undo group and one update event.
#include "ids.h"
#include "tapstep_dialog.h"

using namespace tapstep;

namespace {

// Handles each gadget or menu id in one pass: it gathers the selection, mode and modifier keys,
// works out a signed step, and then either applies a preset, changes a setting or steps the
// selection. A preset ties a run of six menu ids to six values and to the gadget that shows them.
// The settings live in the dialog's fields, and the branches that change one keep its gadget or
// menu mark in line. The work sits between StartUndo and EndUndo, so a new branch must not return
// early.
struct Preset {
    Int32 field;
    Float min, max, step;
    Int32 format;
    Float values[6];
};

// values follows the order of the menu items, because the index is computed from the item's id.
const Preset POSITION_PRESETS = {IDC_POSITION_STEP, -1000.0, 1000.0, 0.1, FORMAT_METER,
                                 {0.01, 0.02, 0.05, 0.1, 0.2, 0.5}};
const Preset SCALE_PRESETS = {IDC_SCALE_STEP, -1e18, 1e18, 1.0, FORMAT_FLOAT, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5}};
// Angles are in radians although the menu names degrees: the first entry is 0.01 degree, 0.01 * pi
// / 180 = 0.000174533.
const Preset ROTATION_PRESETS = {IDC_ROTATION_STEP, -1000.0, 1000.0, DEFAULT_ROTATION_STEP, FORMAT_DEGREE,
                                 {0.00017453292519943296, 0.00034906585039886593, 0.0008726646259971648,
                                  0.0017453292519943296, 0.003490658503988659, 0.008726646259971648}};

Bool HasBit(const BaseContainer& state, QUALIFIER bit) {
    // A container without the qualifier entry reads as NONE, so no key counts as held.
    return (state.GetInt32(INPUT_QUALIFIER, Int32(QUALIFIER::NONE)) & Int32(bit)) != 0;
}

}  // namespace

Bool TapStepDialog::Command(Int32 id, const BaseContainer& msg) {
    (void)msg;
    BaseContainer inputState;
    Filename helpPath;
    AtomArray* objects = AtomArray::Alloc();
    BaseDocument* doc = GetActiveDocument();
    // Without a document there is nothing to ask it, and nothing to step.
    const Int32 docMode = doc ? doc->GetMode() : 0;
    // Fetched for every command, though only the three step buttons use it.
    if (doc && objects) doc->GetActiveObjects(*objects, GETACTIVEOBJECTFLAGS::NONE);

    // A read that gets no answer leaves the setting's own value.
    Int32 multiplier = stepMultiplier;
    GetInt32(IDC_MULTIPLIER, multiplier);
    Int32 chooserMode = stepMode;
    // The mode is read from the gadget and not just from stepMode, so a button press follows what
    // the window shows.
    GetInt32(IDC_MODE, chooserMode);

    // Holds only when the mode is none of the three known ones; otherwise the matching setting
    // replaces it.
    Float step = 0.1;
    if (chooserMode == MODE_MOVE)
        step = positionStep;
    else if (chooserMode == MODE_SCALE)
        step = scaleStep;
    else if (chooserMode == MODE_ROTATE)
        step = rotationStep;

    // The result is not tested: if the host cannot answer, inputState stays empty and the plain
    // step is used.
    GetInputState(INPUT_KEYBOARD, INPUT_CHANNEL, inputState);
    // A multiplier below 1 never reaches the step: dividing by 0 would write inf or NaN into the scene.
    if (HasBit(inputState, QUALIFIER::SHIFT) && multiplier >= 1) step = step * Float(multiplier);
    // With a step of 0.1 and a multiplier of 10, Shift gives 1.0 and Ctrl gives 0.01. Both
    // together cancel out to about 0.1.
    if (HasBit(inputState, QUALIFIER::CTRL) && multiplier >= 1) step = step / Float(multiplier);
    // Alt reverses the direction and combines with the other two keys: Ctrl and Alt turn 0.1 into
    // -0.01.
    if (HasBit(inputState, QUALIFIER::ALT)) step = -step;

    // Opened before the id is looked at, so settings commands also run inside a group, and closed
    // again near the end under the same test of doc.
    if (doc) doc->StartUndo();

    const Preset* preset = nullptr;
    Int32 presetIndex = 0;
    if (id >= IDM_POSITION_FIRST && id <= IDM_POSITION_LAST) {
        preset = &POSITION_PRESETS;
        // The range test keeps the index within 0 to 5. Item 5083 gives 5083 - 5081 = 2, which
        // selects 0.05.
        presetIndex = id - IDM_POSITION_FIRST;
    } else if (id >= IDM_SCALE_FIRST && id <= IDM_SCALE_LAST) {
        preset = &SCALE_PRESETS;
        presetIndex = id - IDM_SCALE_FIRST;
    } else if (id >= IDM_ROTATION_FIRST && id <= IDM_ROTATION_LAST) {
        preset = &ROTATION_PRESETS;
        presetIndex = id - IDM_ROTATION_FIRST;
    }

    if (preset) {
        const Float value = preset->values[presetIndex];
        // Only the gadget is changed by this call, so the matching field is assigned separately
        // below. Without that the next button press would still use the old step.
        SetFloat(preset->field, value, preset->min, preset->max, preset->step, preset->format, 0.0, 0.0, false, false);
        if (preset == &POSITION_PRESETS)
            positionStep = value;
        else if (preset == &SCALE_PRESETS)
            scaleStep = value;
        else
            rotationStep = value;
    } else {
        switch (id) {
            case IDM_SAVE:
                SavePreferences();
                break;
            case IDM_RESET:
                // Goes back to the last saved settings; defaults stand in only for entries missing
                // from them. The gadgets are refreshed afterwards because loading changes just the
                // fields.
                LoadPreferences();
                RefreshGadgets();
                break;
            case IDM_AUTOKEY:
                supportAutokey = !supportAutokey;
                MenuInitString(IDM_AUTOKEY, true, supportAutokey);
                break;
            case IDM_ADD_UNDOS:
                addUndos = !addUndos;
                // This setting shows in two places, a checkbox and a menu mark, and both are
                // updated whichever one was used.
                SetBool(IDC_ADD_UNDOS, addUndos, false);
                MenuInitString(IDM_ADD_UNDOS, true, addUndos);
                break;
            case IDM_ABOUT:
                MessageDialog(IDS_ABOUT);
                break;
            case IDM_HELP: {
                String name("TapStep.pdf");
                Filename file(name);
                Filename folder = GeGetPluginPath();
                helpPath = folder + file;
                Filename target(helpPath.GetString());
                GeExecuteFile(target);
                break;
            }
            case IDC_MODE: {
                // Starts from the current mode, so a failed read leaves stepMode as it was.
                Int32 mode = stepMode;
                GetInt32(IDC_MODE, mode);
                stepMode = mode;
                const char* captions[3] = {nullptr, nullptr, nullptr};
                // Stays 0 for an unknown mode. The block below is then skipped, which keeps the
                // null captions out of String and leaves the gadgets alone.
                Int32 enabled = 0;
                if (mode == MODE_MOVE) {
                    captions[0] = "Tap X"; captions[1] = "Tap Y"; captions[2] = "Tap Z";
                    enabled = IDC_POSITION_STEP;
                } else if (mode == MODE_SCALE) {
                    captions[0] = "Scale X"; captions[1] = "Scale Y"; captions[2] = "Scale Z";
                    enabled = IDC_SCALE_STEP;
                } else if (mode == MODE_ROTATE) {
                    captions[0] = "Rotate H"; captions[1] = "Rotate P"; captions[2] = "Rotate B";
                    enabled = IDC_ROTATION_STEP;
                }
                if (enabled) {
                    SetString(IDC_BUTTON_X, String(captions[0]), false, 0);
                    SetString(IDC_BUTTON_Y, String(captions[1]), false, 0);
                    SetString(IDC_BUTTON_Z, String(captions[2]), false, 0);
                    // Exactly one of the three comparisons is true, so only the step field of the
                    // chosen mode can be edited.
                    Enable(IDC_POSITION_STEP, enabled == IDC_POSITION_STEP);
                    Enable(IDC_SCALE_STEP, enabled == IDC_SCALE_STEP);
                    Enable(IDC_ROTATION_STEP, enabled == IDC_ROTATION_STEP);
                }
                break;
            }
            case IDC_POSITION_STEP: {
                Float v = positionStep;
                GetFloat(IDC_POSITION_STEP, v);
                positionStep = v;
                break;
            }
            case IDC_SCALE_STEP: {
                Float v = scaleStep;
                GetFloat(IDC_SCALE_STEP, v);
                scaleStep = v;
                break;
            }
            case IDC_ROTATION_STEP: {
                Float v = rotationStep;
                GetFloat(IDC_ROTATION_STEP, v);
                rotationStep = v;
                break;
            }
            case IDC_MULTIPLIER: {
                Int32 v = stepMultiplier;
                GetInt32(IDC_MULTIPLIER, v);
                stepMultiplier = v;
                break;
            }
            case IDC_ADD_UNDOS: {
                Bool v = addUndos;
                GetBool(IDC_ADD_UNDOS, v);
                addUndos = v;
                SetBool(IDC_ADD_UNDOS, addUndos, false);
                MenuInitString(IDM_ADD_UNDOS, true, addUndos);
                break;
            }
            case IDC_BUTTON_X:
            case IDC_BUTTON_Y:
            case IDC_BUTTON_Z: {
                // All three must hold: the host's autokey command is available, it is switched on,
                // and the plug-in's own option allows it.
                const Bool autokey =
                    IsCommandEnabled(AUTOKEY_COMMAND) && IsCommandChecked(AUTOKEY_COMMAND) && supportAutokey;
                if (doc && objects) {
                    // The document's mode decides whether points or whole objects are stepped. In
                    // other modes a button press changes nothing.
                    if (docMode == DOCUMENT_MODE_POINTS)
                        StepPoints(doc, id, objects, chooserMode, step, addUndos, autokey);
                    else if (docMode == DOCUMENT_MODE_OBJECTS)
                        StepObjects(doc, id, objects, chooserMode, step, addUndos, autokey);
                }
                break;
            }
            default:
                break;
        }
    }

    EventAdd(EVENT::NONE);
    // Closes the group opened above. The steps must be finished by now, or their undo entries
    // would fall outside it.
    if (doc) doc->EndUndo();
    // Also right when Alloc returned null, since Free accepts that.
    AtomArray::Free(objects);
    // helpPath, then inputState, end here in reverse order of declaration.
    return true;
}
