// Steps one component of the position, scale or rotation of every active object.
#include "ids.h"
#include "modes.h"
#include "tapstep_dialog.h"

using namespace tapstep;

namespace {
// The component a button changes: X (or H), Y (or P), Z (or B); -1 for any other ID.
Int32 ComponentOf(Int32 buttonId) {
    switch (buttonId) {
        case IDC_BUTTON_X: return 0;
        case IDC_BUTTON_Y: return 1;
        case IDC_BUTTON_Z: return 2;
        default: return -1;
    }
}
Float& Component(Vector& v, Int32 c) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); }
}  // namespace

// The clone shows the object before the step, op shows it after. The record toggles are read anew
// at each call, so a change between two presses counts at once. The host's call takes parameters
// ahead of points, the reverse of the order read here; both are Bool, so a swap would still
// compile.
void TapStepDialog::AutoKeyObject(BaseDocument* doc, C4DAtom* clone, BaseObject* op) {
    const Bool pos = IsCommandChecked(CMD_RECORD_POSITION);
    const Bool scale = IsCommandChecked(CMD_RECORD_SCALE);
    const Bool rot = IsCommandChecked(CMD_RECORD_ROTATION);
    const Bool points = IsCommandChecked(CMD_RECORD_POINTS);
    const Bool parameters = IsCommandChecked(CMD_RECORD_PARAMETERS);
    // The host takes the clone over with the call.
    doc->AutoKey(static_cast<BaseList2D*>(clone), op, false, pos, scale, rot, parameters, points);
}

void TapStepDialog::StepObjects(BaseDocument* doc, Int32 buttonId, AtomArray* objects, Int32 mode, Float step,
                                Bool addUndo, Bool autokey) {
    const Int32 count = objects->GetCount();
    if (count <= 0) return;
    const Int32 component = ComponentOf(buttonId);
    // A button and a mode that are no pair leave every object unread and unchanged.
    const Mode* const entry = component >= 0 ? FindMode(mode) : nullptr;

    for (Int32 i = 0; i < count; ++i) {
        BaseObject* op = static_cast<BaseObject*>(objects->GetIndex(i));
        if (!op) continue;

        C4DAtom* clone = nullptr;
        if (autokey) clone = op->GetClone(COPYFLAGS::NO_HIERARCHY, nullptr);

        if (entry) {
            Vector changed = (op->*entry->get)();
            Component(changed, component) = step + Component(changed, component);
            if (addUndo) doc->AddUndo(UNDOTYPE::CHANGE, op, false);
            (op->*entry->set)(changed);
            op->Message(MSG_UPDATE, nullptr);
        }

        if (autokey && clone) AutoKeyObject(doc, clone, op);
    }
}
