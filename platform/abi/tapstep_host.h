/* The one table between the host and a plug-in library.
 *
 * The host hands a TsHostTable to the plug-in's c4d_main (action 1, first pointer). The plug-in
 * reaches the host through these function pointers alone: it imports no host symbol. Every handle
 * is opaque; beside each entry stands who owns what it returns. All strings crossing the table are
 * host strings (TsString); text that enters the host is UTF-8.
 *
 * Plain C: both sides are built by the same compiler for one system, but not from the same
 * sources, so only C types cross.
 */
#ifndef TAPSTEP_HOST_H
#define TAPSTEP_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TS_API_VERSION 2023000

/* ---- entry protocol --------------------------------------------------------------------------
 * int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3)
 *   TS_ACTION_INIT     p1 = const TsHostTable*, p3 = const TsFilename* (the plug-in folder)
 *   TS_ACTION_START    no pointers
 *   TS_ACTION_END      no pointers
 *   TS_ACTION_QUERY    no pointers
 *   TS_ACTION_MESSAGE  p1 = the message ID as an intptr_t, p2 = the message's data
 */
enum {
    TS_ACTION_INIT = 1,
    TS_ACTION_START = 2,
    TS_ACTION_END = 3,
    TS_ACTION_QUERY = 4,
    TS_ACTION_MESSAGE = 6
};
typedef int32_t (*TsMainFn)(int32_t action, void* p1, void* p2, void* p3);

/* ---- module record: exported data g_maxon ---------------------------------------------------- */
#define TS_MODULE_MAGIC 0x4d4f4431u /* 'MOD1' */
typedef struct TsModuleRecord {
    uint32_t magic;                    /* TS_MODULE_MAGIC */
    int32_t api_version;               /* TS_API_VERSION the module was built for */
    const char* module_id;             /* reverse-domain identifier */
    int32_t dependency_count;
    const char* const* dependencies;   /* framework identifiers, in load order */
} TsModuleRecord;

/* exported data g_CpuYieldDelegate: the platform's yield hook, set by the entry code. */
typedef struct TsCpuYieldDelegate {
    void (*yield)(void);
} TsCpuYieldDelegate;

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

typedef struct TsVector {
    double x, y, z;
} TsVector;

/* ---- command registration ---------------------------------------------------------------------- */
#define TS_PLUGINTYPE_COMMAND 4

/* Routes from the host's calls to the command object's operations. `object` is the plug-in's. */
typedef struct TsCommandRoutes {
    void (*destroy)(void* object);                                  /* the host is done with it */
    uint8_t (*execute)(void* object, TsDocument* doc);
    uint8_t (*execute_sub_id)(void* object, TsDocument* doc, int32_t sub_id);
    uint8_t (*execute_option_id)(void* object, TsDocument* doc, int32_t plugin_id, int32_t sub_id);
    int32_t (*get_state)(void* object, TsDocument* doc);
    uint8_t (*get_sub_container)(void* object, TsDocument* doc, TsContainer* submenu);
    uint8_t (*restore_layout)(void* object, void* secret);
    TsString* (*get_script_name)(void* object);                    /* host frees the result */
    uint8_t (*message)(void* object, int32_t type, void* data);
} TsCommandRoutes;

/* The registration record (COMMANDPLUGIN). The host copies name, help and icon at registration. */
typedef struct TsCommandPlugin {
    int32_t plugin_type;     /* TS_PLUGINTYPE_COMMAND */
    int32_t api_version;     /* TS_API_VERSION */
    int32_t id;
    int32_t info;
    const TsString* name;
    const TsString* help;
    const TsBitmap* icon;    /* may be null */
    void* object;
    TsCommandRoutes routes;
} TsCommandPlugin;

/* ---- dialogs ----------------------------------------------------------------------------------- */
enum {
    TS_DLG_CREATE_LAYOUT = 1, /* answer: layout built */
    TS_DLG_INIT_VALUES = 2,   /* answer: values set */
    TS_DLG_COMMAND = 3,       /* id = gadget or menu ID, data = the command message */
    TS_DLG_ASK_CLOSE = 4,     /* answer: true refuses to close */
    TS_DLG_DESTROY_WINDOW = 5,/* the window is gone; answer ignored */
    TS_DLG_CORE_MESSAGE = 6,
    TS_DLG_TIMER = 7
};
/* The host's dialog messages reach the plug-in's dispatcher through this. */
typedef uint8_t (*TsDialogMessageFn)(void* user, int32_t message, int32_t id, const TsContainer* data);

/* ---- the table ----------------------------------------------------------------------------------- */
typedef struct TsHostTable {
    int32_t api_version; /* TS_API_VERSION or later */
    int32_t size;        /* sizeof(TsHostTable) as the host built it */

    /* memory */
    void* (*alloc_clear)(size_t size, const char* file, int32_t line); /* zero-filled; null when none */
    void (*mem_free)(void* block);                                     /* block from alloc_clear */
    void (*cpu_yield)(void);

    /* strings: every TsString* returned is the caller's, freed with string_free; null reads as "" */
    TsString* (*string_from_utf8)(const char* text, int32_t length); /* null when no memory */
    TsString* (*string_copy)(const TsString* s);
    void (*string_free)(TsString* s);

    /* file names: returned ones are the caller's, freed with filename_free; null reads as empty */
    TsFilename* (*filename_new)(const TsString* path);                 /* path may be null: empty */
    TsFilename* (*filename_copy)(const TsFilename* f);
    TsFilename* (*filename_join)(const TsFilename* folder, const TsFilename* name);
    TsString* (*filename_get_string)(const TsFilename* f);
    void (*filename_free)(TsFilename* f);

    /* containers: container_new's result is the caller's, freed with container_free */
    TsContainer* (*container_new)(void);
    void (*container_free)(TsContainer* c);
    uint8_t (*container_get_bool)(const TsContainer* c, int32_t key, uint8_t def);
    int32_t (*container_get_int32)(const TsContainer* c, int32_t key, int32_t def);
    double (*container_get_float)(const TsContainer* c, int32_t key, double def);
    void (*container_set_bool)(TsContainer* c, int32_t key, uint8_t v);
    void (*container_set_int32)(TsContainer* c, int32_t key, int32_t v);
    void (*container_set_float)(TsContainer* c, int32_t key, double v);

    /* resources: resource_open's result is the caller's, freed with resource_free */
    TsResource* (*resource_open)(const TsFilename* folder);            /* null: folder unreadable */
    void (*resource_free)(TsResource* r);
    TsString* (*resource_load_string)(const TsResource* r, int32_t id); /* r may be null: the host's default */

    /* bitmaps: bitmap_alloc's result is the caller's, freed with bitmap_free */
    TsBitmap* (*bitmap_alloc)(void);
    int32_t (*bitmap_init)(TsBitmap* b, const TsFilename* path);       /* IMAGERESULT, 1 = OK */
    void (*bitmap_free)(TsBitmap* b);

    /* console and message boxes */
    void (*print)(const TsString* line);
    int32_t (*message_dialog)(const TsString* text, int32_t flags);

    /* world preferences: the returned container stays the host's; set copies it */
    const TsContainer* (*world_plugin_data_get)(int32_t plugin_id);
    uint8_t (*world_plugin_data_set)(int32_t plugin_id, const TsContainer* data, uint8_t add);

    /* commands */
    uint8_t (*register_command)(const TsCommandPlugin* record); /* false: refused, object not kept */
    uint8_t (*is_command_enabled)(int32_t id);
    uint8_t (*is_command_checked)(int32_t id);
    void (*event_add)(int32_t flags);
    uint8_t (*execute_file)(const TsFilename* path);

    /* dialogs: dialog_new's result is the caller's, freed with dialog_free */
    TsDialog* (*dialog_new)(TsDialogMessageFn message, void* user);
    void (*dialog_free)(TsDialog* d);
    uint8_t (*dialog_open)(TsDialog* d, int32_t type, int32_t plugin_id, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t sub_id, int32_t flags);
    uint8_t (*dialog_restore_layout)(TsDialog* d, int32_t plugin_id, int32_t sub_id, void* secret);
    uint8_t (*dialog_init_values)(TsDialog* d);                         /* the base's answer: values may be set */
    uint8_t (*dialog_load_resource)(TsDialog* d, int32_t id, const TsResource* r, int32_t flags);
    uint8_t (*dialog_set_float)(TsDialog* d, int32_t id, double value, double min, double max,
                                double step, int32_t format, double min2, double max2,
                                uint8_t quadscale, uint8_t tristate);
    uint8_t (*dialog_set_int32)(TsDialog* d, int32_t id, int32_t value, int32_t min, int32_t max,
                                int32_t step, uint8_t tristate, int32_t min2, int32_t max2);
    uint8_t (*dialog_set_bool)(TsDialog* d, int32_t id, uint8_t value, uint8_t tristate);
    uint8_t (*dialog_set_string)(TsDialog* d, int32_t id, const TsString* text, uint8_t tristate,
                                 int32_t flags);
    uint8_t (*dialog_enable)(TsDialog* d, int32_t id, uint8_t on);
    uint8_t (*dialog_get_float)(TsDialog* d, int32_t id, double* out);  /* false: out untouched */
    uint8_t (*dialog_get_int32)(TsDialog* d, int32_t id, int32_t* out);
    uint8_t (*dialog_get_bool)(TsDialog* d, int32_t id, uint8_t* out);
    void (*menu_flush_all)(TsDialog* d);
    void (*menu_sub_begin)(TsDialog* d, const TsString* title);
    void (*menu_add_string)(TsDialog* d, int32_t id, const TsString* text);
    void (*menu_add_separator)(TsDialog* d, const TsString* text);
    void (*menu_sub_end)(TsDialog* d);
    void (*menu_finished)(TsDialog* d);
    void (*menu_init_string)(TsDialog* d, int32_t id, uint8_t enabled, uint8_t checked);
    uint8_t (*dialog_get_input_state)(TsDialog* d, int32_t device, int32_t channel, TsContainer* out);

    /* documents and objects: none of these hands ownership over, but atom_get_clone's result is
     * the caller's until given to doc_autokey, which takes it over */
    TsDocument* (*get_active_document)(void);                           /* null: none */
    uint8_t (*doc_get_mode)(const TsDocument* doc, int32_t* out);      /* false: unreadable */
    void (*doc_get_active_objects)(TsDocument* doc, TsAtomArray* out, int32_t flags);
    uint8_t (*doc_start_undo)(TsDocument* doc);
    uint8_t (*doc_end_undo)(TsDocument* doc);
    uint8_t (*doc_add_undo)(TsDocument* doc, int32_t type, TsObject* obj, uint8_t dirty);
    uint8_t (*doc_autokey)(TsDocument* doc, TsObject* clone, TsObject* obj, uint8_t recursive,
                           uint8_t pos, uint8_t scale, uint8_t rot, uint8_t param, uint8_t pla);

    TsAtomArray* (*atomarray_alloc)(void);                              /* caller's: atomarray_free */
    void (*atomarray_free)(TsAtomArray* a);
    int32_t (*atomarray_get_count)(const TsAtomArray* a);
    TsObject* (*atomarray_get_index)(const TsAtomArray* a, int32_t index); /* null outside */

    TsObject* (*atom_get_clone)(const TsObject* obj, int32_t flags, void* alias_translate);
    uint8_t (*atom_message)(TsObject* obj, int32_t type, void* data);
    void (*object_get_pos)(const TsObject* obj, TsVector* out);
    void (*object_get_scale)(const TsObject* obj, TsVector* out);
    void (*object_get_rot)(const TsObject* obj, TsVector* out);
    void (*object_set_pos)(TsObject* obj, const TsVector* v);
    void (*object_set_scale)(TsObject* obj, const TsVector* v);
    void (*object_set_rot)(TsObject* obj, const TsVector* v);

    TsVector* (*point_get_w)(TsObject* obj, int32_t tag_type, int32_t flags); /* null: no points */
    int32_t (*point_get_count)(const TsObject* obj, int32_t tag_type);
    TsSelect* (*point_get_s)(TsObject* obj);                            /* null: no selection */
    int32_t (*select_get_count)(const TsSelect* s);
    uint8_t (*select_get_range)(const TsSelect* s, int32_t segment, int32_t max_elements,
                                int32_t* first, int32_t* last);
} TsHostTable;

#ifdef __cplusplus
}
#endif

#endif
