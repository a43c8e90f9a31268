/* Command registration: the record a plug-in hands to register_command, and the routes through
 * which the host then calls the command object. */
#ifndef TAPSTEP_COMMAND_H
#define TAPSTEP_COMMAND_H

#include <stdint.h>

#include "tapstep_entry.h"
#include "tapstep_values.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TsString TsString;
typedef struct TsBitmap TsBitmap;
typedef struct TsDocument TsDocument;

/* The host's calls on a registered command. `object` is the record's; `doc` is the host's active
 * document (null when there is none), valid for the call. All [main-thread]. */
typedef struct TsCommandRoutes {
    /* The host is done with the object: the plug-in frees it. Called once, at quit, after the
     * END action, while the table still serves. Required. */
    void (*destroy)(void* object);
    /* The artist runs the command. May call back: dialog_open sends dialog messages. */
    uint8_t (*execute)(void* object, TsDocument* doc);
    /* The command's state for the host's menus: TS_CMD_ENABLED or 0. */
    int32_t (*get_state)(void* object, TsDocument* doc);
    /* A saved layout that holds the command's window is restored. `secret` is the host's, opaque,
     * valid for the call. May call back: dialog_restore_layout sends dialog messages. */
    uint8_t (*restore_layout)(void* object, void* secret);
} TsCommandRoutes;

/* The registration record (COMMANDPLUGIN): the plug-in's, valid for the register_command call
 * only; the host copies name, help and icon there, and keeps `object` and the routes. */
typedef struct TsCommandPlugin {
    int32_t plugin_type; /* TS_PLUGINTYPE_COMMAND */
    int32_t api_version; /* TS_API_VERSION; checked with ts_api_is_compatible */
    int32_t id;
    int32_t info;
    const TsString* name;
    const TsString* help;
    const TsBitmap* icon; /* may be null */
    void* object;         /* the command object; the host's from a registration that succeeds */
    TsCommandRoutes routes;
} TsCommandPlugin;

#ifdef __cplusplus
}
#endif

#endif
