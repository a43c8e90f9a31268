// The window's layout and menu bar, its first values, and the close query.
#include "ids.h"
#include "modes.h"
#include "tapstep_dialog.h"

using namespace tapstep;

// Loads the gadgets, then builds the menu bar whether or not that worked; the load result goes
// back to the host through Message. Check marks are not set here but by RefreshGadgets.
Bool TapStepDialog::CreateLayout() {
    GeDialog::CreateLayout();

    // The layout lives beside the library, not in the resource folder of g_resource.
    GeResource layout;
    {
        Filename folder = GeGetPluginPath();
        layout.Init(folder, true);
    }
    const Bool loaded = LoadDialogResource(DLG_TAPSTEP, &layout, 0);

    MenuFlushAll();
    MenuSubBegin(String("File"));
    MenuAddString(IDM_SAVE, String("Save Settings"));
    MenuAddString(IDM_RESET, String("Reset settings"));
    MenuAddSeparator(String(""));
    MenuSubEnd();
    MenuSubBegin(String("Options"));
    for (const Mode& m : MODES) {
        MenuSubBegin(String(m.presets.submenu));
        // Command turns the ID back into this index: the third position item is 5081 + 2 = 5083
        // and selects 0.05.
        for (Int32 i = 0; i < PRESET_COUNT; ++i) MenuAddString(m.presets.firstId + i, String(m.presets.labels[i]));
        MenuSubEnd();
    }
    MenuAddSeparator(String(""));
    MenuAddString(IDM_AUTOKEY, String("Support Autokeying"));
    MenuAddString(IDM_ADD_UNDOS, String("Add undos"));
    MenuSubEnd();
    MenuSubBegin(String("Help"));
    MenuAddString(IDM_ABOUT, String("About Tap-Step..."));
    MenuAddString(IDM_HELP, String("Show Help File (.PDF)..."));
    MenuSubEnd();
    MenuFinished();

    if (!loaded) GePrint(String("Tap-Step: could not load the resource file."));
    // The handle has to stay open through LoadDialogResource, which passes it to the host.
    layout.Free();
    return loaded;
}

Bool TapStepDialog::InitValues() {
    if (!GeDialog::InitValues()) return false;
    RefreshGadgets();
    return true;
}

Bool TapStepDialog::AskClose() { return false; }
