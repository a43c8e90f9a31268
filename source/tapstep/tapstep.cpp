#include "tapstep.h"

#include "ids.h"

using namespace tapstep;

Bool TapStep::Execute(BaseDocument*, GeDialog*) {
    return dialog.Open(DLG_TYPE::ASYNC, PLUGIN_ID, -1, -1, 0, 0, 0, OPENDIALOGFLAGS::NONE);
}

Int32 TapStep::GetState(BaseDocument*, GeDialog*) { return CMD_ENABLED; }

Bool TapStep::RestoreLayout(void* secret) { return dialog.RestoreLayout(PLUGIN_ID, 0, secret); }

Bool RegisterTapStep() {
    String name = GeLoadString(IDS_NAME);
    String help = GeLoadString(IDS_HELP);

    void* memory = AllocClear(sizeof(TapStep), __FILE__, __LINE__);
    TapStep* command = memory ? new (memory, TsPlace()) TapStep : nullptr;

    String iconName("tapstep.tif");
    AutoBitmap icon(iconName, 1.0);
    // Locals end in reverse: the bitmap first, then the icon's name, the help text, the name.
    return RegisterCommandPlugin(PLUGIN_ID, name, 0, icon, help, command);
}
