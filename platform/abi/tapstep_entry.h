/* How a host meets a plug-in library: the entry point, the exported module record, the yield hook,
 * and the rule by which the two sides decide that their tables fit.
 *
 * Threads: the host makes every call on its main thread, one at a time; the plug-in starts no
 * threads. Tags below: [main-thread] may be called on the host's main thread only;
 * [thread-safe] from any thread.
 */
#ifndef TAPSTEP_ENTRY_H
#define TAPSTEP_ENTRY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- versioning ---------------------------------------------------------------------------------
 * Every record that crosses starts with the API version it was built for. A later version only
 * appends fields: nothing is removed, reordered or retyped, so a record grows and its `size` (where
 * it has one) grows with it. A reader refuses a record of an older version or a smaller size than
 * its own; a newer or larger one serves it. Both sides decide through ts_api_is_compatible and
 * ts_table_is_compatible, nowhere else.
 */
#define TS_API_VERSION 2023000

/* True when a record built for API_VERSION serves a reader built for TS_API_VERSION. Records with
 * a size check it too (ts_table_is_compatible in tapstep_host.h). */
static inline int ts_api_is_compatible(int32_t api_version) { return api_version >= TS_API_VERSION; }

/* ---- entry protocol -----------------------------------------------------------------------------
 * int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3)            [main-thread]
 *   TS_ACTION_INIT     p1 = const TsHostTable* (stays the host's and valid until the library is
 *                      unloaded), p3 = const TsFilename* (the plug-in folder; the host's, valid
 *                      for this call only: the plug-in copies it). Answers 1, or -3 when the table
 *                      is not compatible or p3 is null. Counted: each answered 1 wants one END.
 *   TS_ACTION_MESSAGE  p1 = the message ID as an intptr_t, p2 = the message's data (the host's,
 *                      valid for this call). Answers 1 when handled, else -1.
 *   TS_ACTION_START    no pointers. Answers 1 when started, else 0.
 *   TS_ACTION_QUERY    no pointers. Answers 5.
 *   TS_ACTION_END      no pointers. The last counted END releases what INIT kept; the table stays
 *                      usable, since the host destroys the command objects after it. Answers 1.
 * The host drives INIT, then MESSAGE 1, then START; at quit END, then each command's destroy route.
 * Any call may call back into the host through the table.
 */
enum { TS_ACTION_INIT = 1, TS_ACTION_START = 2, TS_ACTION_END = 3, TS_ACTION_QUERY = 4, TS_ACTION_MESSAGE = 6 };
typedef int32_t (*TsMainFn)(int32_t action, void* p1, void* p2, void* p3);

/* ---- module record: exported data g_maxon -------------------------------------------------------
 * The plug-in's, read by the host at load, before any call; it must stay valid while the library
 * is loaded. The host refuses a module that needs a framework it does not provide. */
#define TS_MODULE_MAGIC 0x4d4f4431u /* 'MOD1' */
typedef struct TsModuleRecord {
    uint32_t magic;        /* TS_MODULE_MAGIC */
    int32_t api_version;   /* TS_API_VERSION the module was built for */
    const char* module_id; /* reverse-domain identifier */
    int32_t dependency_count;
    const char* const* dependencies; /* framework identifiers, in load order */
} TsModuleRecord;

/* ---- exported data g_CpuYieldDelegate -----------------------------------------------------------
 * The plug-in's; from INIT on, its entry code points `yield` at a function that calls the
 * table's cpu_yield with the table. */
typedef struct TsCpuYieldDelegate {
    void (*yield)(void); /* [thread-safe] never null */
} TsCpuYieldDelegate;

#ifdef __cplusplus
}
#endif

#endif
