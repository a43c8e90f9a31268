// CommandData's inherited answers and the command registration record.
#include "c4d.h"

// Connects the host's command callbacks to a plug-in's CommandData object. RegisterCommandPlugin
// hands the host a record holding the object and a set of Route functions; the host calls a route
// with that object pointer, and the route casts it back, converts the handles and makes the
// virtual call, with null for the parent dialog. The inherited methods answer for whatever a
// plug-in does not override: the command is enabled and messages are accepted, the rest is
// declined or empty.
Bool CommandData::Execute(BaseDocument*, GeDialog*) { return false; }
Bool CommandData::ExecuteSubID(BaseDocument*, Int32, GeDialog*) { return false; }
Bool CommandData::ExecuteOptionID(BaseDocument*, Int32, Int32, GeDialog*) { return false; }
Int32 CommandData::GetState(BaseDocument*, GeDialog*) { return CMD_ENABLED; }
Bool CommandData::GetSubContainer(BaseDocument*, BaseContainer&, GeDialog*) { return false; }
Bool CommandData::RestoreLayout(void*) { return false; }
String CommandData::GetScriptName() { return String(); }
Bool CommandData::Message(Int32, void*) { return true; }

namespace {
// Valid because rec.object is filled from a CommandData*; the void pointer must come back as that
// same type.
CommandData* C(void* o) { return static_cast<CommandData*>(o); }
BaseDocument* Doc(TsDocument* d) { return reinterpret_cast<BaseDocument*>(d); }

// The virtual destructor runs the plug-in's own one first; the memory then goes back to the host,
// so the object must have been allocated from it.
void RouteDestroy(void* o) { PrivateFreeWithDestructor(C(o)); }
uint8_t RouteExecute(void* o, TsDocument* d) { return C(o)->Execute(Doc(d), nullptr); }
uint8_t RouteExecuteSubID(void* o, TsDocument* d, int32_t sub) { return C(o)->ExecuteSubID(Doc(d), sub, nullptr); }
uint8_t RouteExecuteOptionID(void* o, TsDocument* d, int32_t plug, int32_t sub) {
    return C(o)->ExecuteOptionID(Doc(d), plug, sub, nullptr);
}
int32_t RouteGetState(void* o, TsDocument* d) { return C(o)->GetState(Doc(d), nullptr); }
uint8_t RouteGetSubContainer(void* o, TsDocument* d, TsContainer* sub) {
    // The view does not own the host's container, so its destruction on return leaves the
    // container alone.
    BaseContainer view(BaseContainer::View(), sub);
    return C(o)->GetSubContainer(Doc(d), view, nullptr);
}
uint8_t RouteRestoreLayout(void* o, void* secret) { return C(o)->RestoreLayout(secret); }
// Release empties the temporary String, so its destructor cannot free the handle being returned.
// An empty String gives null.
TsString* RouteGetScriptName(void* o) { return C(o)->GetScriptName().Release(); }
uint8_t RouteMessage(void* o, int32_t type, void* data) { return C(o)->Message(type, data); }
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
    rec.routes.execute_sub_id = RouteExecuteSubID;
    rec.routes.execute_option_id = RouteExecuteOptionID;
    rec.routes.get_state = RouteGetState;
    rec.routes.get_sub_container = RouteGetSubContainer;
    rec.routes.restore_layout = RouteRestoreLayout;
    rec.routes.get_script_name = RouteGetScriptName;
    rec.routes.message = RouteMessage;
    // On success the host keeps the object and can end it through routes.destroy, so the caller
    // must not free it.
    if (g_tsHost->register_command(&rec)) return true;
    // Refused: the host keeps nothing, so the object goes here, once.
    PrivateFreeWithDestructor(dat);
    return false;
}
