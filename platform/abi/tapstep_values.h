/* Values both sides must agree on: the numbers that travel through the table as arguments and
 * answers. Each is defined here only; the plug-in's classes and the host name them from here. */
#ifndef TAPSTEP_VALUES_H
#define TAPSTEP_VALUES_H

#include <stdint.h>

/* A four-character code as one Int32, first letter in the high byte. */
#define TS_FOURCC(a, b, c, d)                                                                                    \
    ((int32_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | ((uint32_t)(uint8_t)(c) << 8) | \
               (uint32_t)(uint8_t)(d)))

/* registration */
#define TS_PLUGINTYPE_COMMAND 4
#define TS_CMD_ENABLED 0x40000000 /* a command's state: enabled */

/* document modes (doc_get_mode) */
#define TS_DOCUMENT_MODE_POINTS 5
#define TS_DOCUMENT_MODE_EDGES 6
#define TS_DOCUMENT_MODE_POLYGONS 7
#define TS_DOCUMENT_MODE_OBJECTS 11

/* the host's own commands (is_command_enabled, is_command_checked) */
#define TS_CMD_AUTOKEY 12425
#define TS_CMD_RECORD_POSITION 12417
#define TS_CMD_RECORD_SCALE 12418
#define TS_CMD_RECORD_ROTATION 12419
#define TS_CMD_RECORD_POINTS 12421
#define TS_CMD_RECORD_PARAMETERS 12422

/* documents and objects */
#define TS_GETACTIVEOBJECTFLAGS_NONE 0
#define TS_UNDOTYPE_CHANGE 40 /* the one undo type the host records */
#define TS_COPYFLAGS_NONE 0
#define TS_COPYFLAGS_NO_HIERARCHY 4
#define TS_MSG_UPDATE 5
#define TS_TPOINT 5600 /* the point tag: point_get_w, point_get_count */
#define TS_EVENT_NONE 0

/* bitmap_init's answers (IMAGERESULT) */
#define TS_IMAGERESULT_OK 1
#define TS_IMAGERESULT_NOTEXISTING (-1)
#define TS_IMAGERESULT_WRONGTYPE 2
#define TS_IMAGERESULT_OUTOFMEMORY 3
#define TS_IMAGERESULT_FILEERROR 4

/* message_dialog's flags (GEMB) */
#define TS_GEMB_OK 0
#define TS_GEMB_ICONEXCLAMATION 48

/* dialogs */
#define TS_DLG_TYPE_ASYNC 20 /* the one type dialog_open takes */
#define TS_OPENDIALOGFLAGS_NONE 0
#define TS_FORMAT_METER TS_FOURCC('f', 'm', 'e', 't')
#define TS_FORMAT_FLOAT TS_FOURCC('f', 'r', 'e', 'a')
#define TS_FORMAT_DEGREE TS_FOURCC('f', 'd', 'g', 'r')
#define TS_FORMAT_INT TS_FOURCC('f', 'l', 'n', 'g')

/* the keyboard (dialog_get_input_state): QUALIFIER bits under TS_INPUT_QUALIFIER */
#define TS_INPUT_KEYBOARD TS_FOURCC('k', 'e', 'y', 'b')
#define TS_INPUT_CHANNEL TS_FOURCC('i', 'p', 'c', 'a')
#define TS_INPUT_QUALIFIER TS_FOURCC('i', 'p', 'q', 'a')
#define TS_QUALIFIER_NONE 0
#define TS_QUALIFIER_SHIFT 1
#define TS_QUALIFIER_CTRL 2
#define TS_QUALIFIER_ALT 4

#endif
