// The window's layout and menu bar, its first values, and the close query.
#include "ids.h"
#include "tapstep_dialog.h"

using namespace tapstep;

// Builds the window in two parts, gadgets from a layout resource and the menu bar in code, and
// later fills in the first values. Message calls CreateLayout before InitValues, and
// RefreshGadgets needs both parts, as it sets gadgets and menu marks alike. Choices made in the
// menu arrive in Command under the ids given here.
Bool TapStepDialog::CreateLayout() {
    GeDialog::CreateLayout();

    // The layout lives beside the library, not in the resource folder of g_resource.
    GeResource layout;
    {
        Filename folder = GeGetPluginPath();
        layout.Init(folder, true);
    }
    // The result is kept for the end, so the menu bar is built even if the layout fails to load.
    const Bool loaded = LoadDialogResource(DLG_TAPSTEP, &layout, 0);

    MenuFlushAll();
    MenuSubBegin(String("File"));
    MenuAddString(IDM_SAVE, String("Save Settings"));
    MenuAddString(IDM_RESET, String("Reset settings"));
    MenuAddSeparator(String(""));
    MenuSubEnd();
    MenuSubBegin(String("Options"));
    MenuSubBegin(String("Position increment"));
    // These ids must run from IDM_POSITION_FIRST to IDM_POSITION_LAST in the order of the preset
    // values, since Command uses the offset as index: 5084 is offset 3, which is 0.1.
    MenuAddString(5081, String("0.01 units"));
    MenuAddString(5082, String("0.02 units"));
    MenuAddString(5083, String("0.05 units"));
    MenuAddString(5084, String("0.1 units"));
    MenuAddString(5085, String("0.2 units"));
    MenuAddString(5086, String("0.5 units"));
    MenuSubEnd();
    MenuSubBegin(String("Scale increment"));
    // The same rule ties these items to IDM_SCALE_FIRST and the scale presets.
    MenuAddString(5091, String("0.01"));
    MenuAddString(5092, String("0.02"));
    MenuAddString(5093, String("0.05"));
    MenuAddString(5094, String("0.1"));
    MenuAddString(5095, String("0.2"));
    MenuAddString(5096, String("0.5"));
    MenuSubEnd();
    MenuSubBegin(String("Rotation increment"));
    // The labels are in degrees, while the presets behind them are in radians.
    MenuAddString(5101, String("0.01 degrees"));
    MenuAddString(5102, String("0.02 degrees"));
    MenuAddString(5103, String("0.05 degrees"));
    MenuAddString(5104, String("0.1 degrees"));
    MenuAddString(5105, String("0.2 degrees"));
    MenuAddString(5106, String("0.5 degrees"));
    MenuSubEnd();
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
    // Released only after LoadDialogResource has used its handle.
    layout.Free();
    return loaded;
}

Bool TapStepDialog::InitValues() {
    // The base goes first: if it fails, no gadget is touched and the failure is passed on.
    if (!GeDialog::InitValues()) return false;
    RefreshGadgets();
    return true;
}

Bool TapStepDialog::AskClose() { return false; }
