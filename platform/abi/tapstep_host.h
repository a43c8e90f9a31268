/* The one table between the host and a plug-in library: TsHostTable.
 *
 * The host hands it to the plug-in's c4d_main (TS_ACTION_INIT, first pointer); the plug-in reaches
 * the host through these function pointers alone and imports no host symbol. The other headers
 * hold the rest of the contract: tapstep_entry.h (entry, module record, versioning),
 * tapstep_values.h (the numbers both sides agree on), tapstep_command.h (registration) and
 * tapstep_dialog_messages.h (dialog messages).
 *
 * Reading an entry:
 *   [main-thread]  may be called only on the host's main thread, from inside a call the host made
 *                  into the plug-in (c4d_main, a command route, a dialog message); [thread-safe]
 *                  from any thread.
 *   [calls back]   the entry may call into the plug-in before it returns (which messages, below).
 *   Ownership      "caller's: X_free" means the plug-in owns the result and frees it once with
 *                  X_free; "host's" means the plug-in must not free it, and for how long it stays
 *                  valid is said. Arguments are borrowed for the call unless an entry says it
 *                  takes one over.
 *   Handles        are opaque. Handing the host a handle it did not make, one already freed, one
 *                  of another kind, or one of its own that the plug-in must not free, is a contract
 *                  violation: the host reports and counts it, and the entry answers as for null.
 *   Context        every entry takes first, as HOST, the table it is called through, and the host
 *                  finds itself from it (host_data): neither side needs a global to find the
 *                  other. The plug-in passes the table the host handed it at TS_ACTION_INIT.
 * Strings crossing the table are host strings (TsString); text entering the host is UTF-8.
 *
 * Versioning: see tapstep_entry.h. Fields are only appended; `size` grows with them. A plug-in
 * refuses a table for which ts_table_is_compatible is false.
 *
 * Plain C: both sides are built by the same compiler for one system, but not from the same
 * sources, so only C types cross.
 */
#ifndef TAPSTEP_HOST_H
#define TAPSTEP_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "tapstep_command.h"
#include "tapstep_dialog_messages.h"
#include "tapstep_entry.h"
#include "tapstep_values.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- opaque handles ---------------------------------------------------------------------------- */
typedef struct TsString TsString;
typedef struct TsFilename TsFilename;
typedef struct TsContainer TsContainer;
typedef struct TsResource TsResource;
typedef struct TsBitmap TsBitmap;
typedef struct TsDialog TsDialog;
typedef struct TsDocument TsDocument;
typedef struct TsObject TsObject;
typedef struct TsSelect TsSelect;
typedef struct TsAtomArray TsAtomArray;
typedef struct TsHostTable TsHostTable;

typedef struct TsVector {
    double x, y, z;
} TsVector;

/* ---- the table ----------------------------------------------------------------------------------- */
struct TsHostTable {
    int32_t api_version; /* TS_API_VERSION or later */
    int32_t size;        /* sizeof(TsHostTable) as the host built it */

    /* ---- core: memory */
    /* [main-thread] Zero-filled block of SIZE bytes; caller's: mem_free. Null when there is none.
     * FILE and LINE (borrowed) name the caller for the host's records. */
    void* (*alloc_clear)(const TsHostTable* host, size_t size, const char* file, int32_t line);
    /* [main-thread] Frees a block from alloc_clear; null is ignored. */
    void (*mem_free)(const TsHostTable* host, void* block);
    /* [thread-safe] Lets the host breathe during a long loop. Never null. */
    void (*cpu_yield)(const TsHostTable* host);

    /* ---- core: strings. A null TsString argument reads as "". */
    /* [main-thread] LENGTH bytes of UTF-8 TEXT (borrowed); caller's: string_free. Null when no memory. */
    TsString* (*string_from_utf8)(const TsHostTable* host, const char* text, int32_t length);
    /* [main-thread] A copy of S; caller's: string_free. Null when no memory. */
    TsString* (*string_copy)(const TsHostTable* host, const TsString* s);
    /* [main-thread] Frees a string the plug-in owns; null is ignored. */
    void (*string_free)(const TsHostTable* host, TsString* s);

    /* ---- core: file names. A null TsFilename argument reads as the empty path. */
    /* [main-thread] A path from PATH (may be null: empty); caller's: filename_free. */
    TsFilename* (*filename_new)(const TsHostTable* host, const TsString* path);
    /* [main-thread] A copy of F; caller's: filename_free. */
    TsFilename* (*filename_copy)(const TsHostTable* host, const TsFilename* f);
    /* [main-thread] FOLDER with NAME appended; caller's: filename_free. */
    TsFilename* (*filename_join)(const TsHostTable* host, const TsFilename* folder, const TsFilename* name);
    /* [main-thread] The path's text; caller's: string_free. Null when no memory. */
    TsString* (*filename_get_string)(const TsHostTable* host, const TsFilename* f);
    /* [main-thread] Frees a file name the plug-in owns; null is ignored. */
    void (*filename_free)(const TsHostTable* host, TsFilename* f);

    /* ---- core: containers of typed values under Int32 keys */
    /* [main-thread] An empty container; caller's: container_free. */
    TsContainer* (*container_new)(const TsHostTable* host);
    /* [main-thread] Frees a container from container_new; null is ignored. Never one the host
     * handed out as its own (world_plugin_data_get, a dialog message's data). */
    void (*container_free)(const TsHostTable* host, TsContainer* c);
    /* [main-thread] The value under KEY, or DEF when there is none or it has another type.
     * C may be one of the host's own containers, while it is valid. */
    uint8_t (*container_get_bool)(const TsHostTable* host, const TsContainer* c, int32_t key, uint8_t def);
    int32_t (*container_get_int32)(const TsHostTable* host, const TsContainer* c, int32_t key, int32_t def);
    double (*container_get_float)(const TsHostTable* host, const TsContainer* c, int32_t key, double def);
    /* [main-thread] Stores V under KEY in a container the plug-in owns. */
    void (*container_set_bool)(const TsHostTable* host, TsContainer* c, int32_t key, uint8_t v);
    void (*container_set_int32)(const TsHostTable* host, TsContainer* c, int32_t key, int32_t v);
    void (*container_set_float)(const TsHostTable* host, TsContainer* c, int32_t key, double v);

    /* ---- core: resources */
    /* [main-thread] A resource on FOLDER (its string table, its dialog layouts); caller's:
     * resource_free. Null when the folder is unreadable. */
    TsResource* (*resource_open)(const TsHostTable* host, const TsFilename* folder);
    /* [main-thread] Frees a resource; null is ignored. */
    void (*resource_free)(const TsHostTable* host, TsResource* r);
    /* [main-thread] String ID of R (null: the host's default, the empty string); caller's:
     * string_free. Null when no memory. */
    TsString* (*resource_load_string)(const TsHostTable* host, const TsResource* r, int32_t id);

    /* ---- core: bitmaps */
    /* [main-thread] An empty bitmap; caller's: bitmap_free. Null when no memory. */
    TsBitmap* (*bitmap_alloc)(const TsHostTable* host);
    /* [main-thread] Loads the image at PATH into B; answers a TS_IMAGERESULT_ value, OK only for a
     * file that decoded. */
    int32_t (*bitmap_init)(const TsHostTable* host, TsBitmap* b, const TsFilename* path);
    /* [main-thread] Frees a bitmap; null is ignored. */
    void (*bitmap_free)(const TsHostTable* host, TsBitmap* b);

    /* ---- core: console and message boxes */
    /* [main-thread] One console line; the host copies it. */
    void (*print)(const TsHostTable* host, const TsString* line);
    /* [main-thread] A message box with TEXT (copied) and TS_GEMB_ FLAGS; answers the button. */
    int32_t (*message_dialog)(const TsHostTable* host, const TsString* text, int32_t flags);

    /* ---- core: world preferences */
    /* [main-thread] The container stored for PLUGIN_ID, or null; host's, read-only, valid until
     * the next world_plugin_data_get or world_plugin_data_set. */
    const TsContainer* (*world_plugin_data_get)(const TsHostTable* host, int32_t plugin_id);
    /* [main-thread] Stores a copy of DATA for PLUGIN_ID; false: not stored, the old one stays. */
    uint8_t (*world_plugin_data_set)(const TsHostTable* host, int32_t plugin_id, const TsContainer* data, uint8_t add);

    /* ---- core: commands */
    /* [main-thread] Registers a command (see tapstep_command.h). True: the host owns the record's
     * object from now on and frees it through its destroy route. False: refused, nothing kept. */
    uint8_t (*register_command)(const TsHostTable* host, const TsCommandPlugin* record);
    /* [main-thread] A host command's states (TS_CMD_AUTOKEY, TS_CMD_RECORD_...). */
    uint8_t (*is_command_enabled)(const TsHostTable* host, int32_t id);
    uint8_t (*is_command_checked)(const TsHostTable* host, int32_t id);
    /* [main-thread] Asks the host to update its views once the current call is done (TS_EVENT_). */
    void (*event_add)(const TsHostTable* host, int32_t flags);
    /* [main-thread] Opens PATH with the system's associated application; true when it exists. */
    uint8_t (*execute_file)(const TsHostTable* host, const TsFilename* path);

    /* ---- dialogs. A dialog is the plug-in's; its window is the host's, open from dialog_open or
     * dialog_restore_layout until the artist closes it. Gadget and menu entries act on the open
     * window; the gadget entries answer false for a closed window or an unknown gadget ID. */
    /* [main-thread] A host dialog whose messages go to MESSAGE with USER (both kept until
     * dialog_free); caller's: dialog_free. */
    TsDialog* (*dialog_new)(const TsHostTable* host, TsDialogMessageFn message, void* user);
    /* [main-thread] Frees a dialog and discards its window without a message; null is ignored. */
    void (*dialog_free)(const TsHostTable* host, TsDialog* d);
    /* [main-thread][calls back] Opens the window of D under (PLUGIN_ID, SUB_ID); TYPE must be
     * TS_DLG_TYPE_ASYNC. Sends TS_DLG_CREATE_LAYOUT, then TS_DLG_INIT_VALUES, before it returns;
     * an open window stays as it is and gets no message. */
    uint8_t (*dialog_open)(const TsHostTable* host, TsDialog* d, int32_t type, int32_t plugin_id, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t sub_id, int32_t flags);
    /* [main-thread][calls back] Re-opens the window of D into a restored layout; SECRET is the
     * one the host gave the restore_layout route. Sends as dialog_open does. */
    uint8_t (*dialog_restore_layout)(const TsHostTable* host, TsDialog* d, int32_t plugin_id, int32_t sub_id,
                                     void* secret);
    /* [main-thread] The base's init-values answer: true while the window is open. */
    uint8_t (*dialog_init_values)(const TsHostTable* host, TsDialog* d);
    /* [main-thread] Fills the open window with layout ID from R's folder. Call it while building
     * the layout (TS_DLG_CREATE_LAYOUT). False: no such layout, or no window. */
    uint8_t (*dialog_load_resource)(const TsHostTable* host, TsDialog* d, int32_t id, const TsResource* r,
                                    int32_t flags);
    /* [main-thread] Sets a Float field's value, limits, arrow step and TS_FORMAT_. */
    uint8_t (*dialog_set_float)(const TsHostTable* host, TsDialog* d, int32_t id, double value, double min, double max,
                                double step, int32_t format, double min2, double max2, uint8_t quadscale,
                                uint8_t tristate);
    /* [main-thread] Sets an Int32 field's or a chooser's value, limits and arrow step. */
    uint8_t (*dialog_set_int32)(const TsHostTable* host, TsDialog* d, int32_t id, int32_t value, int32_t min,
                                int32_t max, int32_t step, uint8_t tristate, int32_t min2, int32_t max2);
    /* [main-thread] Sets a check box. */
    uint8_t (*dialog_set_bool)(const TsHostTable* host, TsDialog* d, int32_t id, uint8_t value, uint8_t tristate);
    /* [main-thread] Sets a gadget's caption; the host copies TEXT. */
    uint8_t (*dialog_set_string)(const TsHostTable* host, TsDialog* d, int32_t id, const TsString* text,
                                 uint8_t tristate, int32_t flags);
    /* [main-thread] Enables or disables a gadget. */
    uint8_t (*dialog_enable)(const TsHostTable* host, TsDialog* d, int32_t id, uint8_t on);
    /* [main-thread] A gadget's value into OUT (the caller's); false: OUT untouched. */
    uint8_t (*dialog_get_float)(const TsHostTable* host, TsDialog* d, int32_t id, double* out);
    uint8_t (*dialog_get_int32)(const TsHostTable* host, TsDialog* d, int32_t id, int32_t* out);
    uint8_t (*dialog_get_bool)(const TsHostTable* host, TsDialog* d, int32_t id, uint8_t* out);
    /* [main-thread] Builds the open window's menu bar: flush, then sub-menus begun and ended in
     * pairs, then finished. Texts are copied. Called without a window, or with a sub-menu ended
     * that was not begun or left open at menu_finished, is a contract violation. */
    void (*menu_flush_all)(const TsHostTable* host, TsDialog* d);
    void (*menu_sub_begin)(const TsHostTable* host, TsDialog* d, const TsString* title);
    void (*menu_add_string)(const TsHostTable* host, TsDialog* d, int32_t id, const TsString* text);
    void (*menu_add_separator)(const TsHostTable* host, TsDialog* d, const TsString* text);
    void (*menu_sub_end)(const TsHostTable* host, TsDialog* d);
    void (*menu_finished)(const TsHostTable* host, TsDialog* d);
    /* [main-thread] Sets a menu item's enabled state and check mark. */
    void (*menu_init_string)(const TsHostTable* host, TsDialog* d, int32_t id, uint8_t enabled, uint8_t checked);
    /* [main-thread] The state of DEVICE (TS_INPUT_KEYBOARD: the modifier keys held now, as
     * TS_QUALIFIER_ bits under TS_INPUT_QUALIFIER) into OUT, a container the plug-in owns. */
    uint8_t (*dialog_get_input_state)(const TsHostTable* host, TsDialog* d, int32_t device, int32_t channel,
                                      TsContainer* out);

    /* ---- scene: the document. Documents, objects, selections and point arrays are the host's:
     * the plug-in frees none of them. */
    /* [main-thread] The active document; host's, valid for the current call into the plug-in.
     * Null: none. */
    TsDocument* (*get_active_document)(const TsHostTable* host);
    /* [main-thread] The document's mode (TS_DOCUMENT_MODE_) into OUT; false: unreadable. */
    uint8_t (*doc_get_mode)(const TsHostTable* host, const TsDocument* doc, int32_t* out);
    /* [main-thread] Fills OUT (an atom array the plug-in owns) with the selected objects. */
    void (*doc_get_active_objects)(const TsHostTable* host, TsDocument* doc, TsAtomArray* out, int32_t flags);
    /* [main-thread] Opens an undo group, or nests in the open one. Every group opened must be
     * closed before the call into the plug-in returns: one left open is a contract violation. */
    uint8_t (*doc_start_undo)(const TsHostTable* host, TsDocument* doc);
    /* [main-thread] Closes the innermost group; one without an open group is a contract violation. */
    uint8_t (*doc_end_undo)(const TsHostTable* host, TsDocument* doc);
    /* [main-thread] Records OBJ as it is now into the open group; TYPE is TS_UNDOTYPE_CHANGE.
     * Outside a group it is a contract violation. ALLOW_FROM_THREAD changes nothing here. */
    uint8_t (*doc_add_undo)(const TsHostTable* host, TsDocument* doc, int32_t type, TsObject* obj,
                            uint8_t allow_from_thread);
    /* [main-thread] Keys what differs between CLONE and OBJ for each flag set. Takes CLONE over
     * (it must come from atom_get_clone and not have been handed over already). */
    uint8_t (*doc_autokey)(const TsHostTable* host, TsDocument* doc, TsObject* clone, TsObject* obj, uint8_t recursive,
                           uint8_t pos, uint8_t scale, uint8_t rot, uint8_t param, uint8_t pla);

    /* ---- scene: atom arrays */
    /* [main-thread] An empty array; caller's: atomarray_free. Null when no memory. */
    TsAtomArray* (*atomarray_alloc)(const TsHostTable* host);
    /* [main-thread] Frees an array; null is ignored. The objects in it stay the host's. */
    void (*atomarray_free)(const TsHostTable* host, TsAtomArray* a);
    /* [main-thread] The number of entries. */
    int32_t (*atomarray_get_count)(const TsHostTable* host, const TsAtomArray* a);
    /* [main-thread] Entry INDEX (host's; may be null); null outside the array. Valid while the
     * object is in the document: for the current call into the plug-in. */
    TsObject* (*atomarray_get_index)(const TsHostTable* host, const TsAtomArray* a, int32_t index);

    /* ---- scene: objects */
    /* [main-thread] A copy of OBJ (TS_COPYFLAGS_NO_HIERARCHY); caller's until handed to
     * doc_autokey, which takes it over. Null when no memory. */
    TsObject* (*atom_get_clone)(const TsHostTable* host, const TsObject* obj, int32_t flags, void* alias_translate);
    /* [main-thread] Sends OBJ a message (TS_MSG_UPDATE: its data changed; DATA null). */
    uint8_t (*atom_message)(const TsHostTable* host, TsObject* obj, int32_t type, void* data);
    /* [main-thread] An object's position, scale and rotation (radians) into OUT, or from V. */
    void (*object_get_pos)(const TsHostTable* host, const TsObject* obj, TsVector* out);
    void (*object_get_scale)(const TsHostTable* host, const TsObject* obj, TsVector* out);
    void (*object_get_rot)(const TsHostTable* host, const TsObject* obj, TsVector* out);
    void (*object_set_pos)(const TsHostTable* host, TsObject* obj, const TsVector* v);
    void (*object_set_scale)(const TsHostTable* host, TsObject* obj, const TsVector* v);
    void (*object_set_rot)(const TsHostTable* host, TsObject* obj, const TsVector* v);

    /* ---- scene: points and point selections */
    /* [main-thread] The point array of a point object (TAG_TYPE TS_TPOINT), writable in place;
     * host's, point_get_count points long, valid until the call into the plug-in returns or the
     * object is handed to doc_autokey. Null: not a point object. */
    TsVector* (*point_get_w)(const TsHostTable* host, TsObject* obj, int32_t tag_type, int32_t flags);
    /* [main-thread] The number of points; 0 for an object that has none. */
    int32_t (*point_get_count)(const TsHostTable* host, const TsObject* obj, int32_t tag_type);
    /* [main-thread] The point selection; host's, valid as long as point_get_w's array. Null: none. */
    TsSelect* (*point_get_s)(const TsHostTable* host, TsObject* obj);
    /* [main-thread] The number of distinct selected indices. */
    int32_t (*select_get_count)(const TsHostTable* host, const TsSelect* s);
    /* [main-thread] Segment SEGMENT of S into FIRST..LAST (both included, LAST cut at
     * MAX_ELEMENTS - 1); false past the last segment. Indices may lie outside the point array. */
    uint8_t (*select_get_range)(const TsHostTable* host, const TsSelect* s, int32_t segment, int32_t max_elements,
                                int32_t* first, int32_t* last);

    /* ---- the host's own */
    /* Set by the host before it hands the table out; the plug-in neither reads nor writes it. */
    void* host_data;
};

/* The versioning rule for the table: the plug-in refuses a table for which this is false, and
 * the host builds none for which it is. */
static inline int ts_table_is_compatible(const TsHostTable* t) {
    return t && ts_api_is_compatible(t->api_version) && t->size >= (int32_t)sizeof(TsHostTable);
}

#ifdef __cplusplus
}
#endif

#endif
