// Every gadget and menu command of the dialog, inside one undo group and one update event.
#include "ids.h"
#include "modes.h"
#include "tapstep_dialog.h"

using namespace tapstep;

namespace {

// The mode whose increment submenu holds this menu ID, and the preset's index there; null for any other ID.
const Mode* PresetOf(Int32 id, Int32& index) {
    for (const Mode& m : MODES) {
        if (id >= m.presets.firstId && id < m.presets.firstId + PRESET_COUNT) {
            index = id - m.presets.firstId;
            return &m;
        }
    }
    return nullptr;
}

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
    if (doc && objects) doc->GetActiveObjects(*objects, GETACTIVEOBJECTFLAGS::NONE);

    // A read that gets no answer leaves the setting's own value.
    Int32 multiplier = stepMultiplier;
    GetInt32(IDC_MULTIPLIER, multiplier);
    Int32 chooserMode = stepMode;
    GetInt32(IDC_MODE, chooserMode);

    const Mode* const chosen = FindMode(chooserMode);
    Float step = chosen ? this->*chosen->setting : 0.1;

    GetInputState(INPUT_KEYBOARD, INPUT_CHANNEL, inputState);
    // A multiplier below 1 never reaches the step: dividing by 0 would write inf or NaN into the scene.
    if (HasBit(inputState, QUALIFIER::SHIFT) && multiplier >= 1) step = step * Float(multiplier);
    if (HasBit(inputState, QUALIFIER::CTRL) && multiplier >= 1) step = step / Float(multiplier);
    if (HasBit(inputState, QUALIFIER::ALT)) step = -step;

    if (doc) doc->StartUndo();

    Int32 presetIndex = 0;
    if (const Mode* preset = PresetOf(id, presetIndex)) {
        const Presets& p = preset->presets;
        const Float value = p.values[presetIndex];
        SetFloat(preset->field, value, p.min, p.max, p.arrowStep, preset->format, 0.0, 0.0, false, false);
        this->*preset->setting = value;
    } else {
        switch (id) {
            case IDM_SAVE: SavePreferences(); break;
            case IDM_RESET:
                LoadPreferences();
                RefreshGadgets();
                break;
            case IDM_AUTOKEY:
                supportAutokey = !supportAutokey;
                MenuInitString(IDM_AUTOKEY, true, supportAutokey);
                break;
            case IDM_ADD_UNDOS:
                addUndos = !addUndos;
                SetBool(IDC_ADD_UNDOS, addUndos, false);
                MenuInitString(IDM_ADD_UNDOS, true, addUndos);
                break;
            case IDM_ABOUT: MessageDialog(IDS_ABOUT); break;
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
                Int32 mode = stepMode;
                GetInt32(IDC_MODE, mode);
                stepMode = mode;
                // A value that is no mode keeps the captions and enabled field it had.
                if (const Mode* next = FindMode(mode)) {
                    SetString(IDC_BUTTON_X, String(next->captions[0]), false, 0);
                    SetString(IDC_BUTTON_Y, String(next->captions[1]), false, 0);
                    SetString(IDC_BUTTON_Z, String(next->captions[2]), false, 0);
                    for (const Mode& m : MODES) Enable(m.field, &m == next);
                }
                break;
            }
            case IDC_POSITION_STEP:
            case IDC_SCALE_STEP:
            case IDC_ROTATION_STEP: {
                const Mode* edited = FindModeOfField(id);
                if (!edited) break;
                Float v = this->*edited->setting;
                GetFloat(id, v);
                this->*edited->setting = v;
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
                const Bool autokey =
                    IsCommandEnabled(AUTOKEY_COMMAND) && IsCommandChecked(AUTOKEY_COMMAND) && supportAutokey;
                if (doc && objects) {
                    if (docMode == DOCUMENT_MODE_POINTS)
                        StepPoints(doc, id, objects, chooserMode, step, addUndos, autokey);
                    else if (docMode == DOCUMENT_MODE_OBJECTS)
                        StepObjects(doc, id, objects, chooserMode, step, addUndos, autokey);
                }
                break;
            }
            default: break;
        }
    }

    EventAdd(EVENT::NONE);
    if (doc) doc->EndUndo();
    AtomArray::Free(objects);
    // helpPath, then inputState, end here in reverse order of declaration.
    return true;
}
