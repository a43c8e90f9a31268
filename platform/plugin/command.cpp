// CommandData's inherited answers and the command registration record.
#include "c4d.h"

Bool CommandData::Execute(BaseDocument*, GeDialog*) { return false; }
Int32 CommandData::GetState(BaseDocument*, GeDialog*) { return CMD_ENABLED; }
Bool CommandData::RestoreLayout(void*) { return false; }

namespace {
// Valid because rec.object is filled from a CommandData*; the void pointer must come back as that
// same type.
CommandData* C(void* o) { return static_cast<CommandData*>(o); }
BaseDocument* Doc(TsDocument* d) { return reinterpret_cast<BaseDocument*>(d); }

void RouteDestroy(void* o) { PrivateFreeWithDestructor(C(o)); }
uint8_t RouteExecute(void* o, TsDocument* d) { return C(o)->Execute(Doc(d), nullptr); }
int32_t RouteGetState(void* o, TsDocument* d) { return C(o)->GetState(Doc(d), nullptr); }
uint8_t RouteRestoreLayout(void* o, void* secret) { return C(o)->RestoreLayout(secret); }
}  // namespace

Bool RegisterCommandPlugin(Int32 id, const String& str, Int32 info, BaseBitmap* icon, const String& help,
                           CommandData* dat) {
    if (!dat) return false;
    TsCommandPlugin rec;
    rec.plugin_type = Int32(PLUGINTYPE::COMMAND);
    rec.api_version = API_VERSION;
    rec.id = id;
    rec.info = info;
    rec.name = str.Handle();
    rec.help = help.Handle();
    rec.icon = icon ? icon->Handle() : nullptr;
    rec.object = dat;
    rec.routes.destroy = RouteDestroy;
    rec.routes.execute = RouteExecute;
    rec.routes.get_state = RouteGetState;
    rec.routes.restore_layout = RouteRestoreLayout;
    if (g_tsHost->register_command(g_tsHost, &rec)) return true;
    // Refused: the host keeps nothing, so the object goes here, once.
    PrivateFreeWithDestructor(dat);
    return false;
}
