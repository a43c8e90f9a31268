// The three step modes and everything that goes with each: the one place that maps a mode
// to its setting, field, object vector, button captions and menu presets.
#pragma once
#include "ids.h"
#include "tapstep_dialog.h"

namespace tapstep {

// The increment submenu of a mode: each item sets the mode's field and setting to its value.
struct Presets {
    const char* submenu;
    Int32 firstId;  // item i has the ID firstId + i
    const char* labels[PRESET_COUNT];
    Float values[PRESET_COUNT];
    // The limits and arrow step a preset gives the field; the scale presets widen them.
    Float min, max, arrowStep;
};

struct Mode {
    Int32 mode;                         // the chooser's value
    Float TapStepDialog::*setting;      // the step taken in this mode
    Int32 field;                        // shows the setting; the one step field enabled in this mode
    Int32 format;                       // how the field shows it
    Float arrowStep;                    // the field's arrow step after a refresh
    Vector (BaseObject::*get)() const;  // the object vector the buttons step
    void (BaseObject::*set)(const Vector& v);
    const char* captions[3];  // the X, Y and Z buttons
    Presets presets;
};

// The refresh gives every step field these limits.
constexpr Float FIELD_MIN = -1000.0;
constexpr Float FIELD_MAX = 1000.0;

// In the order of their fields, which is the order the dialog sets and enables them in.
constexpr Int32 MODE_COUNT = 3;
extern const Mode MODES[MODE_COUNT];

// The entry of a chooser value, or null for a value that is no mode.
const Mode* FindMode(Int32 mode);
// The entry whose field is this gadget, or null.
const Mode* FindModeOfField(Int32 field);

}  // namespace tapstep
