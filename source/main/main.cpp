// The plug-in's three entry hooks.
#include "c4d.h"
#include "tapstep.h"

// Registers the command at start, opens g_resource on message 1 and prints the outcome to the
// console. c4d_main calls these hooks and turns a false from PluginStart into 0 and one from
// PluginMessage into -1.
Bool PluginStart() {
    const Bool registered = RegisterTapStep();
#if defined(__APPLE__) || defined(TAPSTEP_MACOS_LINES)
    if (!registered) GePrint(String("Failed to register the Tap-Step plugin."));
#else
    if (registered)
        GePrint(String("Quorvane Software: Tap-Step successfully loaded."));
    else
        GePrint(String("Quorvane Software: Failed to load Tap-Step"));
#endif
    return registered;
}

void PluginEnd() {}

Bool PluginMessage(Int32 id, void* data) {
    (void)data;
    switch (id) {
        case 0: return true;
        case 1:
            if (g_resource.Init()) return true;
            GePrint(String("Tap-Step: failed to load resource file."));
            return false;
        default: return false;
    }
}
