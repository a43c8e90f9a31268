// The entry code behind c4d_main: keeps the host's table, drives the plug-in's three hooks.
#include "c4d.h"
#include "export.h"

Bool PluginStart();
void PluginEnd();
Bool PluginMessage(Int32 id, void* data);

const TsHostTable* g_tsHost = nullptr;
const TsHostTable* KeptTable() { return g_tsHost; }
TsSelectGetRangeFn KeptSelectGetRange() { return g_tsHost->select_get_range; }
GeResource g_resource;

namespace {
TsFilename* s_pluginFolder = nullptr;
Int32 s_initCount = 0;  // init actions answered 1 and not yet ended
void NoYield() {}
// The delegate takes no arguments; the table's entry takes the table.
void TableYield() { g_tsHost->cpu_yield(g_tsHost); }
}  // namespace

extern "C" {
TS_EXPORT TsCpuYieldDelegate g_CpuYieldDelegate = {NoYield};
}

const TsFilename* TsPluginFolder() { return s_pluginFolder; }

extern "C" TS_EXPORT int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3) {
    switch (action) {
        case TS_ACTION_INIT: {
            if (s_initCount > 0) {
                ++s_initCount;
                return 1;
            }
            const TsHostTable* table = static_cast<const TsHostTable*>(p1);
            if (!ts_table_is_compatible(table) || !p3) return -3;
            g_tsHost = table;
            s_pluginFolder = table->filename_copy(table, static_cast<const TsFilename*>(p3));
            g_CpuYieldDelegate.yield = table->cpu_yield ? TableYield : NoYield;
            s_initCount = 1;
            return 1;
        }
        case TS_ACTION_START:
            if (!g_tsHost) return 0;  // no table yet: nothing can start
            return PluginStart() ? 1 : 0;
        case TS_ACTION_END:
            if (s_initCount == 0) return 1;
            if (--s_initCount > 0) return 1;
            PluginEnd();
            g_resource.Free();
            g_tsHost->filename_free(g_tsHost, s_pluginFolder);
            s_pluginFolder = nullptr;
            // The table stays: the host destroys its command objects after the end action.
            return 1;
        case TS_ACTION_QUERY: return 5;
        case TS_ACTION_MESSAGE: {
            const Int32 id = Int32(reinterpret_cast<intptr_t>(p1));
            // Message 1 opens the resource through the host; without a table it cannot.
            if (!g_tsHost && id == 1) return -1;
            return PluginMessage(id, p2) ? 1 : -1;
        }
        default: (void)p2; return -1;
    }
}
