// The GeDialog base: one host dialog per object, and the dispatcher of its messages.
#include "c4d.h"

// Wraps one host dialog handle per object and turns the host's callbacks into overridable C++
// calls. The constructor gives the host Dispatch together with this; Dispatch wraps the data and
// passes it to Message, which picks CreateLayout, InitValues, Command, AskClose or DestroyWindow.
// Calls in the other direction go through the table in g_tsHost with _dlg. An object built before
// that table is kept has a null _dlg, so the methods that call the host test it first and answer
// false or do nothing.
GeDialog::GeDialog() : _dlg(g_tsHost ? g_tsHost->dialog_new(g_tsHost, &GeDialog::Dispatch, this) : nullptr) {}
GeDialog::~GeDialog() {
    if (_dlg) g_tsHost->dialog_free(g_tsHost, _dlg);
}

Bool GeDialog::CreateLayout() { return true; }
// Nonzero from the host becomes true. TapStepDialog::InitValues calls this first and stops on
// false, so without a host dialog no gadget is filled.
Bool GeDialog::InitValues() { return _dlg ? g_tsHost->dialog_init_values(g_tsHost, _dlg) != 0 : false; }
Bool GeDialog::Command(Int32, const BaseContainer&) { return true; }
Bool GeDialog::AskClose() { return false; }
void GeDialog::DestroyWindow() {}

// The cast back is exact because the constructor passed a GeDialog*; a derived pointer put through
// void* would not be adjusted to its base.
uint8_t GeDialog::Dispatch(void* user, int32_t message, int32_t id, const TsContainer* data) {
    GeDialog* dlg = static_cast<GeDialog*>(user);
    if (!data) return dlg->Message(message, id, nullptr);
    // This view lives on the stack for one call, so a handler must copy what it wants to keep from
    // the container.
    BaseContainer view(BaseContainer::View(), data);
    return dlg->Message(message, id, &view);
}

// Returns the chosen handler's answer, which Dispatch passes on to the host. _layoutCreated links
// the cases: values are filled only after a layout request, and destroying the window clears it.
// The messages create, create, destroy, create therefore run CreateLayout twice, not three times.
Bool GeDialog::Message(Int32 message, Int32 id, const BaseContainer* data) {
    switch (message) {
        case TS_DLG_CREATE_LAYOUT:
            // One layout per window: later requests for it are answered without building again.
            if (_layoutCreated) return true;
            // Set before the call, so a request that arrives while CreateLayout is still running
            // does not start a second build.
            _layoutCreated = true;
            return CreateLayout();
        case TS_DLG_INIT_VALUES:
            if (!_layoutCreated) return true;
            return InitValues();
        case TS_DLG_COMMAND: {
            // Command takes a reference, so a message without data needs the empty container
            // below.
            if (data) return Command(id, *data);
            BaseContainer empty;
            return Command(id, empty);
        }
        case TS_DLG_ASK_CLOSE: return AskClose();
        case TS_DLG_DESTROY_WINDOW:
            // Cleared before the hook, so an override of DestroyWindow already runs in the state
            // without a layout.
            _layoutCreated = false;
            DestroyWindow();
            return true;
        default: return false;
    }
}

Bool GeDialog::Open(DLG_TYPE dlgtype, Int32 pluginid, Int32 xpos, Int32 ypos, Int32 defaultw, Int32 defaulth,
                    Int32 subid, OPENDIALOGFLAGS flags) {
    if (!_dlg) return false;
    return g_tsHost->dialog_open(g_tsHost, _dlg, Int32(dlgtype), pluginid, xpos, ypos, defaultw, defaulth, subid,
                                 Int32(flags)) != 0;
}
Bool GeDialog::RestoreLayout(Int32 pluginid, Int32 subid, void* secret) {
    if (!_dlg) return false;
    return g_tsHost->dialog_restore_layout(g_tsHost, _dlg, pluginid, subid, secret) != 0;
}
Bool GeDialog::LoadDialogResource(Int32 id, GeResource* lr, Int32 flags) {
    if (!_dlg) return false;
    return g_tsHost->dialog_load_resource(g_tsHost, _dlg, id, lr ? lr->Handle() : nullptr, flags) != 0;
}

Bool GeDialog::SetFloat(const GadgetReference& g, Float value, Float min, Float max, Float step, Int32 format,
                        Float min2, Float max2, Bool quadscale, Bool tristate) {
    if (!_dlg) return false;
    return g_tsHost->dialog_set_float(g_tsHost, _dlg, g.id, value, min, max, step, format, min2, max2, quadscale,
                                      tristate) != 0;
}
Bool GeDialog::SetInt32(const GadgetReference& g, Int32 value, Int32 min, Int32 max, Int32 step, Bool tristate,
                        Int32 min2, Int32 max2) {
    if (!_dlg) return false;
    return g_tsHost->dialog_set_int32(g_tsHost, _dlg, g.id, value, min, max, step, tristate, min2, max2) != 0;
}
Bool GeDialog::SetBool(const GadgetReference& g, Bool value, Bool tristate) {
    if (!_dlg) return false;
    return g_tsHost->dialog_set_bool(g_tsHost, _dlg, g.id, value, tristate) != 0;
}
Bool GeDialog::SetString(const GadgetReference& g, const String& text, Bool tristate, Int32 flags) {
    if (!_dlg) return false;
    return g_tsHost->dialog_set_string(g_tsHost, _dlg, g.id, text.Handle(), tristate, flags) != 0;
}
Bool GeDialog::Enable(const GadgetReference& g, Bool enabled) {
    if (!_dlg) return false;
    return g_tsHost->dialog_enable(g_tsHost, _dlg, g.id, enabled) != 0;
}
Bool GeDialog::GetFloat(const GadgetReference& g, Float& value) const {
    if (!_dlg) return false;
    return g_tsHost->dialog_get_float(g_tsHost, _dlg, g.id, &value) != 0;
}
Bool GeDialog::GetInt32(const GadgetReference& g, Int32& value) const {
    if (!_dlg) return false;
    return g_tsHost->dialog_get_int32(g_tsHost, _dlg, g.id, &value) != 0;
}
Bool GeDialog::GetBool(const GadgetReference& g, Bool& value) const {
    if (!_dlg) return false;
    // The host writes a byte, and value changes only after a successful read.
    // TapStepDialog::Command relies on this when it preloads its variable with addUndos.
    uint8_t b = 0;
    if (!g_tsHost->dialog_get_bool(g_tsHost, _dlg, g.id, &b)) return false;
    value = b != 0;
    return true;
}

void GeDialog::MenuFlushAll() {
    if (_dlg) g_tsHost->menu_flush_all(g_tsHost, _dlg);
}
void GeDialog::MenuSubBegin(const String& title) {
    if (_dlg) g_tsHost->menu_sub_begin(g_tsHost, _dlg, title.Handle());
}
void GeDialog::MenuAddString(Int32 id, const String& text) {
    if (_dlg) g_tsHost->menu_add_string(g_tsHost, _dlg, id, text.Handle());
}
void GeDialog::MenuAddSeparator(const String& text) {
    if (_dlg) g_tsHost->menu_add_separator(g_tsHost, _dlg, text.Handle());
}
void GeDialog::MenuSubEnd() {
    if (_dlg) g_tsHost->menu_sub_end(g_tsHost, _dlg);
}
void GeDialog::MenuFinished() {
    if (_dlg) g_tsHost->menu_finished(g_tsHost, _dlg);
}
void GeDialog::MenuInitString(Int32 id, Bool enabled, Bool checked) {
    if (_dlg) g_tsHost->menu_init_string(g_tsHost, _dlg, id, enabled, checked);
}

Bool GeDialog::GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res) {
    if (!_dlg) return false;
    return g_tsHost->dialog_get_input_state(g_tsHost, _dlg, askdevice, askchannel, res.Handle()) != 0;
}
