// The mode table: constant data, set up at load with no code run.
#include "modes.h"

namespace tapstep {

// Initialisers are positional and must follow the member order of Mode and Presets. Labels and
// values pair by index, so both lists change together; for rotation the value is degrees times pi
// / 180, as in 0.5 degrees = 0.0087266. The extern declaration in modes.h gives the table external
// linkage, which constexpr alone would not.
constexpr Mode MODES[MODE_COUNT] = {
    {MODE_MOVE,
     &TapStepDialog::positionStep,
     IDC_POSITION_STEP,
     FORMAT_METER,
     0.1,
     &BaseObject::GetPos,
     &BaseObject::SetPos,
     {"Tap X", "Tap Y", "Tap Z"},
     {"Position increment",
      IDM_POSITION_FIRST,
      {"0.01 units", "0.02 units", "0.05 units", "0.1 units", "0.2 units", "0.5 units"},
      {0.01, 0.02, 0.05, 0.1, 0.2, 0.5},
      FIELD_MIN,
      FIELD_MAX,
      0.1}},
    {MODE_SCALE,
     &TapStepDialog::scaleStep,
     IDC_SCALE_STEP,
     FORMAT_FLOAT,
     0.1,
     &BaseObject::GetScale,
     &BaseObject::SetScale,
     {"Scale X", "Scale Y", "Scale Z"},
     {"Scale increment",
      IDM_SCALE_FIRST,
      {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5"},
      {0.01, 0.02, 0.05, 0.1, 0.2, 0.5},
      -1e18,
      1e18,
      1.0}},
    {MODE_ROTATE,
     &TapStepDialog::rotationStep,
     IDC_ROTATION_STEP,
     FORMAT_DEGREE,
     DEFAULT_ROTATION_STEP,
     &BaseObject::GetRot,
     &BaseObject::SetRot,
     {"Rotate H", "Rotate P", "Rotate B"},
     {"Rotation increment",
      IDM_ROTATION_FIRST,
      {"0.01 degrees", "0.02 degrees", "0.05 degrees", "0.1 degrees", "0.2 degrees", "0.5 degrees"},
      // 0.01 to 0.5 degrees in radians
      {0.00017453292519943296, 0.00034906585039886593, 0.0008726646259971648, 0.0017453292519943296,
       0.003490658503988659, 0.008726646259971648},
      FIELD_MIN,
      FIELD_MAX,
      DEFAULT_ROTATION_STEP}},
};

// Returns a pointer into MODES itself, so entries can be compared by address, as Command does to
// enable one field. For example, 10004 finds the scale entry.
const Mode* FindMode(Int32 mode) {
    for (const Mode& m : MODES)
        if (m.mode == mode) return &m;
    return nullptr;
}

const Mode* FindModeOfField(Int32 field) {
    for (const Mode& m : MODES)
        if (m.field == field) return &m;
    return nullptr;
}

}  // namespace tapstep
