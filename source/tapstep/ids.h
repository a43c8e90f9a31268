// IDs of the plug-in: command, gadgets, menu items, preference keys, strings.
#pragma once
#include "c4d.h"

namespace tapstep {

// Holds the numbers that tie the code to the host and to the layout resource, so a value changed
// here must change there too. Gadget and menu ids arrive at the same switch in Command and must
// not overlap, while strings, layouts and preference keys are looked up separately and may repeat
// them.
constexpr Int32 PLUGIN_ID = 1026699;

// strings and layouts
constexpr Int32 IDS_NAME = 10000;
constexpr Int32 IDS_HELP = 10001;
constexpr Int32 IDS_ABOUT = 10002;
// Equal to IDS_HELP without a clash, since one names a layout and the other a string.
constexpr Int32 DLG_TAPSTEP = 10001;

// gadgets
constexpr Int32 IDC_MODE = 10002;
// The three modes are values of the IDC_MODE gadget, compared with what GetInt32 reads from it.
constexpr Int32 MODE_MOVE = 10003;
constexpr Int32 MODE_SCALE = 10004;
constexpr Int32 MODE_ROTATE = 10005;
constexpr Int32 IDC_POSITION_STEP = 10006;
constexpr Int32 IDC_SCALE_STEP = 10007;
constexpr Int32 IDC_ROTATION_STEP = 10008;
constexpr Int32 IDC_MULTIPLIER = 10009;
constexpr Int32 IDC_ADD_UNDOS = 10010;
constexpr Int32 IDC_BUTTON_X = 10011;
constexpr Int32 IDC_BUTTON_Y = 10012;
constexpr Int32 IDC_BUTTON_Z = 10013;

// menu items
constexpr Int32 IDM_SAVE = 5050;
constexpr Int32 IDM_RESET = 5055;
constexpr Int32 IDM_AUTOKEY = 5057;
constexpr Int32 IDM_ADD_UNDOS = 5060;
constexpr Int32 IDM_ABOUT = 5070;
constexpr Int32 IDM_HELP = 5080;
constexpr Int32 IDM_POSITION_FIRST = 5081;
constexpr Int32 IDM_POSITION_LAST = 5086;
constexpr Int32 IDM_SCALE_FIRST = 5091;
constexpr Int32 IDM_SCALE_LAST = 5096;
constexpr Int32 IDM_ROTATION_FIRST = 5101;
constexpr Int32 IDM_ROTATION_LAST = 5106;
// each increment submenu holds this many presets, one ID apart
constexpr Int32 PRESET_COUNT = 6;
static_assert(IDM_POSITION_LAST - IDM_POSITION_FIRST + 1 == PRESET_COUNT, "position presets");
static_assert(IDM_SCALE_LAST - IDM_SCALE_FIRST + 1 == PRESET_COUNT, "scale presets");
static_assert(IDM_ROTATION_LAST - IDM_ROTATION_FIRST + 1 == PRESET_COUNT, "rotation presets");

// preference keys
constexpr Int32 PREF_POSITION_STEP = 5100;
// Repeats the number of a rotation menu item, which is harmless because it is only a key inside
// the preferences container.
constexpr Int32 PREF_SCALE_STEP = 5105;
constexpr Int32 PREF_ROTATION_STEP = 5110;
constexpr Int32 PREF_MULTIPLIER = 5120;
constexpr Int32 PREF_ADD_UNDOS = 5130;
constexpr Int32 PREF_AUTOKEY = 5140;

// the host's record commands whose checked states go with every autokey hand-over
constexpr Int32 CMD_RECORD_POSITION = TS_CMD_RECORD_POSITION;
constexpr Int32 CMD_RECORD_SCALE = TS_CMD_RECORD_SCALE;
constexpr Int32 CMD_RECORD_ROTATION = TS_CMD_RECORD_ROTATION;
constexpr Int32 CMD_RECORD_POINTS = TS_CMD_RECORD_POINTS;
constexpr Int32 CMD_RECORD_PARAMETERS = TS_CMD_RECORD_PARAMETERS;

// defaults
constexpr Float DEFAULT_POSITION_STEP = 0.1;
constexpr Float DEFAULT_SCALE_STEP = 0.1;
constexpr Float DEFAULT_ROTATION_STEP = 0.0017453292519943296;  // 0.1 degree
constexpr Int32 DEFAULT_MULTIPLIER = 10;

}  // namespace tapstep
