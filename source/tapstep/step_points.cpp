// Steps one coordinate of the selected points of every active point object.
#include "ids.h"
#include "tapstep_dialog.h"

using namespace tapstep;

namespace {
// A pointer to member lets the loop add to the chosen coordinate without a switch per point. It is
// null for any other button, which the caller tests before use.
Float Vector::*CoordinateOf(Int32 buttonId) {
    switch (buttonId) {
        case IDC_BUTTON_X: return &Vector::x;
        case IDC_BUTTON_Y: return &Vector::y;
        case IDC_BUTTON_Z: return &Vector::z;
        default: return nullptr;
    }
}
}  // namespace

void TapStepDialog::StepPoints(BaseDocument* doc, Int32 buttonId, AtomArray* objects, Int32 mode, Float step,
                               Bool addUndo, Bool autokey) {
    const Int32 count = objects->GetCount();
    if (count <= 0) return;
    Float Vector::*const coordinate = CoordinateOf(buttonId);

    for (Int32 i = 0; i < count; ++i) {
        PointObject* op = static_cast<PointObject*>(objects->GetIndex(i));
        if (!op) continue;
        Vector* points = op->GetPointW();
        if (!points) continue;
        const Int32 pointCount = op->GetPointCount();
        if (pointCount == 0) continue;
        BaseSelect* selection = op->GetPointS();
        if (!selection) continue;
        // An object with nothing selected is passed over before the clone is made, so it is not
        // handed over for autokeying either.
        if (selection->GetCount() == 0) continue;

        C4DAtom* clone = nullptr;
        if (autokey) clone = op->GetClone(COPYFLAGS::NO_HIERARCHY, nullptr);

        if (mode == MODE_MOVE && coordinate) {
            // Recorded before the points move, so that the host's undo brings them back.
            if (addUndo) doc->AddUndo(UNDOTYPE::CHANGE, op, false);
            Int32 first = 0, last = 0;
            // Segments are walked until GetRange reports none; first and last both belong to the
            // range.
            for (Int32 segment = 0; selection->GetRange(segment, LIMITMAXINT32, &first, &last); ++segment) {
                // Indices outside the array name no point.
                const Int32 from = first < 0 ? 0 : first;
                // With 4 points, a selected range of 2 to 9 is cut to 2 to 3; a range of 5 to 9
                // becomes 5 to 3 and the loop does not run.
                const Int32 to = last >= pointCount ? pointCount - 1 : last;
                for (Int32 j = from; j <= to; ++j) points[j].*coordinate += step;
            }
            op->Message(MSG_UPDATE, nullptr);
        }

        if (autokey && clone) AutoKeyObject(doc, clone, op);
    }
}
