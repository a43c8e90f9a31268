// The table's dialog entries: host dialogs, their windows' gadgets and menu bars, the keyboard.
// Each checks the dialog it is given: an unknown one is a contract violation, never a crash.
#include "host.h"

namespace tshost {
namespace {

// A null string reads as empty text, in the journal and in gadgets and menus alike. The reference
// points into the handle, so gadgets and menu entries store a copy.
const std::string& Text(const TsString* s) {
    static const std::string empty;
    return s ? s->text : empty;
}

// The gate in front of reads through d: a caller must stop on false, since the pointer may lead
// nowhere. The violation names the operation, as in "GeDialog::Open was given a null dialog the
// host does not know".
bool Known(Host& h, const char* op, const TsDialog* d) {
    if (h.dialogs.Knows(d)) return true;
    h.Violation(std::string(op) + " was given " + (d ? "a dialog" : "a null dialog") + " the host does not know");
    return false;
}

// The gadget ID of the dialog's open window, or null (no window, no such gadget).
Gadget* Find(Host& h, const char* op, TsDialog* d, int32_t id) {
    // Known has to come first, because d->window already reads through the handle. A known dialog
    // without a window gives null silently, unlike in MenuWindow, so gadget entries simply answer
    // false.
    if (!Known(h, op, d) || !d->window) return nullptr;
    return d->window->Find(id);
}

// The window whose menu bar is built; a call without one is reported.
Window* MenuWindow(Host& h, const char* op, TsDialog* d) {
    if (!Known(h, op, d)) return nullptr;
    // No return is needed after the report: get() on the empty window pointer gives the null that
    // callers test for.
    if (!d->window) h.Violation(std::string(op) + " on a dialog without a window");
    return d->window.get();
}

std::string MenuName(const Window& w) { return "the menu bar of dialog " + std::to_string(w.pluginId); }

// ---- dialogs and windows

TsDialog* DialogNew(const TsHostTable* t, TsDialogMessageFn message, void* user) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::GeDialog");
    TsDialog* d = host.dialogs.New(message, user);
    // Dialogs are registered with host.dialogs rather than through Adopt, so the live count is
    // kept by hand here and in DialogFree.
    ++host.live.dialogs;
    return d;
}

void DialogFree(const TsHostTable* t, TsDialog* d) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::~GeDialog");
    if (!d) return;
    // Asked directly instead of through Known, so that the report can speak of a release.
    // Returning here also keeps the live count from dropping twice for one dialog.
    if (!host.dialogs.Knows(d)) {
        host.Violation("a dialog was released twice or was never made");
        return;
    }
    host.dialogs.Free(d);
    --host.live.dialogs;
}

uint8_t DialogOpen(const TsHostTable* t, TsDialog* d, int32_t type, int32_t pluginId, int32_t x, int32_t y, int32_t w,
                   int32_t h, int32_t subId, int32_t flags) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::Open", type, pluginId, x, y, w, h, subId, flags);
    if (!Known(host, "GeDialog::Open", d)) return false;
    // Position, size and flags are journaled but not handed on. The type is checked because a
    // caller asking for another kind, such as one that blocks until closed, would not get that
    // behaviour from Open.
    if (type != TS_DLG_TYPE_ASYNC) {
        host.Violation("GeDialog::Open: this host opens dialogs of type 20 (asynchronous) only, not " +
                       std::to_string(type));
        return false;
    }
    return host.dialogs.Open(d, pluginId, subId);
}

uint8_t DialogRestoreLayout(const TsHostTable* t, TsDialog* d, int32_t pluginId, int32_t subId, void* secret) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::RestoreLayout", pluginId, subId, secret ? "layout" : "null");
    if (!Known(host, "GeDialog::RestoreLayout", d)) return false;
    // The saved layout's data is tested for null and not read; past that point restoring is the
    // same Open call that DialogOpen makes.
    if (!secret) {
        host.Violation("GeDialog::RestoreLayout without the saved layout's data");
        return false;
    }
    return host.dialogs.Open(d, pluginId, subId);
}

uint8_t DialogInitValues(const TsHostTable* t, TsDialog* d) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::InitValues");
    if (!Known(host, "GeDialog::InitValues", d) || host.HasFault(Fault::InitValuesRefused)) return false;
    return d->window != nullptr;
}

uint8_t DialogLoadResource(const TsHostTable* t, TsDialog* d, int32_t id, const TsResource* r, int32_t flags) {
    Host& host = Host::Of(t);
    // Worked out before the journal line, which may read r->folder only when the plug-in holds the
    // resource. Otherwise the journal says "unknown" or "null".
    const bool known = r && host.Owns(r, HandleKind::Resource);
    TS_JOURNAL(host.journal, "GeDialog::LoadDialogResource", id,
               known ? Q(r->folder) : std::string(r ? "unknown" : "null"), flags);
    if (!Known(host, "GeDialog::LoadDialogResource", d)) return false;
    // Does not return yet: a dialog that also lacks a window gets its own violation below. The
    // unknown resource is turned away by the !known test before LoadLayout could read it.
    if (r && !known) host.Violation("GeDialog::LoadDialogResource was given a resource the host does not know");
    if (!d->window) {
        host.Violation("LoadDialogResource " + std::to_string(id) + " on a dialog without a window");
        return false;
    }
    // A null resource ends here too, with false but no violation, since only a non-null unknown
    // one is reported above.
    if (host.HasFault(Fault::LayoutMissing) || !known) return false;
    return host.dialogs.LoadLayout(d, id, r);
}

// ---- gadgets

uint8_t SetFloat(const TsHostTable* t, TsDialog* d, int32_t id, double value, double min, double max, double step,
                 int32_t format, double min2, double max2, uint8_t quadscale, uint8_t tristate) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::SetFloat", id, value, min, max, step, FourCCText(format), min2, max2,
               quadscale != 0, tristate != 0);
    Gadget* g = Find(host, "GeDialog::SetFloat", d, id);
    // A gadget of another kind is answered with false and left unchanged, with no violation. The
    // same holds for the setters and getters below.
    if (!g || g->kind != GadgetKind::Float) return false;
    g->min = min;
    g->max = max;
    g->step = step;
    g->format = format;
    // What is kept is the result of ClampFloat for these limits, not the raw argument, so a later
    // GetFloat can answer a different number from the one set. The second pair of limits is
    // journaled and not kept.
    g->value = DialogHost::ClampFloat(value, min, max);
    return true;
}

uint8_t SetInt32(const TsHostTable* t, TsDialog* d, int32_t id, int32_t value, int32_t min, int32_t max, int32_t step,
                 uint8_t tristate, int32_t min2, int32_t max2) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::SetInt32", id, value, min, max, step, tristate != 0, min2, max2);
    Gadget* g = Find(host, "GeDialog::SetInt32", d, id);
    // Number fields and choosers share this entry and the same value field that SetFloat uses,
    // which is why GetInt32 casts the value back to int32_t.
    if (!g || (g->kind != GadgetKind::Int && g->kind != GadgetKind::Chooser)) return false;
    g->min = min;
    g->max = max;
    g->step = step;
    // The chooser holds a value of no entry too; it then shows none.
    g->value = DialogHost::ClampInt(value, min, max);
    return true;
}

uint8_t SetBool(const TsHostTable* t, TsDialog* d, int32_t id, uint8_t value, uint8_t tristate) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::SetBool", id, value != 0, tristate != 0);
    Gadget* g = Find(host, "GeDialog::SetBool", d, id);
    if (!g || g->kind != GadgetKind::Check) return false;
    g->on = value != 0;
    return true;
}

uint8_t SetString(const TsHostTable* t, TsDialog* d, int32_t id, const TsString* text, uint8_t tristate,
                  int32_t flags) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::SetString", id, Q(Text(text)), tristate != 0, flags);
    Gadget* g = Find(host, "GeDialog::SetString", d, id);
    if (!g || g->IsNumber()) return false;
    // Null text clears the gadget's text rather than failing.
    g->text = Text(text);
    return true;
}

uint8_t Enable(const TsHostTable* t, TsDialog* d, int32_t id, uint8_t on) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::Enable", id, on != 0);
    Gadget* g = Find(host, "GeDialog::Enable", d, id);
    // No kind is tested here: whatever gadget the ID finds can be enabled or disabled.
    if (!g) return false;
    g->enabled = on != 0;
    return true;
}

uint8_t GetFloat(const TsHostTable* t, TsDialog* d, int32_t id, double* out) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::GetFloat", id);
    Gadget* g = Find(host, "GeDialog::GetFloat", d, id);
    // On false, *out is not written, so the caller keeps whatever it had put there. GetInt32 and
    // GetBool behave the same way.
    if (!g || g->kind != GadgetKind::Float || !out || host.HasFault(Fault::GadgetReadFails)) return false;
    *out = g->value;
    return true;
}

uint8_t GetInt32(const TsHostTable* t, TsDialog* d, int32_t id, int32_t* out) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::GetInt32", id);
    Gadget* g = Find(host, "GeDialog::GetInt32", d, id);
    if (!g || (g->kind != GadgetKind::Int && g->kind != GadgetKind::Chooser) || !out ||
        host.HasFault(Fault::GadgetReadFails))
        return false;
    *out = int32_t(g->value);
    return true;
}

uint8_t GetBool(const TsHostTable* t, TsDialog* d, int32_t id, uint8_t* out) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::GetBool", id);
    Gadget* g = Find(host, "GeDialog::GetBool", d, id);
    if (!g || g->kind != GadgetKind::Check || !out || host.HasFault(Fault::GadgetReadFails)) return false;
    *out = g->on;
    return true;
}

// ---- the menu bar

void Add(Window& w, MenuEntry::Kind kind, int32_t id, const std::string& text) {
    MenuEntry e;
    e.kind = kind;
    // The menu is a flat list in which depth alone tells the nesting. With no menu open an entry
    // gets depth 0; items inside a menu get 1, and items of a submenu within it get 2.
    e.depth = int(w.openMenus.size());
    e.id = id;
    e.text = text;
    w.menu.push_back(std::move(e));
}

void MenuFlushAll(const TsHostTable* t, TsDialog* d) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuFlushAll");
    if (Window* w = MenuWindow(host, "GeDialog::MenuFlushAll", d)) {
        w->menu.clear();
        // Must be emptied together with the menu, because its elements are indices into that list.
        w->openMenus.clear();
    }
}

void MenuSubBegin(const TsHostTable* t, TsDialog* d, const TsString* title) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuSubBegin", Q(Text(title)));
    if (Window* w = MenuWindow(host, "GeDialog::MenuSubBegin", d)) {
        // The title is added before its menu counts as open, so it gets its parent's depth and
        // only what follows is one deeper. Swapping the two steps would push titles one level too
        // deep.
        Add(*w, MenuEntry::Kind::Menu, 0, Text(title));
        // Kept as an index and not a pointer, since a growing list may move its entries.
        w->openMenus.push_back(w->menu.size() - 1);
    }
}

void MenuAddString(const TsHostTable* t, TsDialog* d, int32_t id, const TsString* text) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuAddString", id, Q(Text(text)));
    if (Window* w = MenuWindow(host, "GeDialog::MenuAddString", d)) Add(*w, MenuEntry::Kind::Item, id, Text(text));
}

void MenuAddSeparator(const TsHostTable* t, TsDialog* d, const TsString* text) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuAddSeparator", Q(Text(text)));
    if (Window* w = MenuWindow(host, "GeDialog::MenuAddSeparator", d))
        Add(*w, MenuEntry::Kind::Separator, 0, Text(text));
}

void MenuSubEnd(const TsHostTable* t, TsDialog* d) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuSubEnd");
    Window* w = MenuWindow(host, "GeDialog::MenuSubEnd", d);
    if (!w) return;
    // Calling pop_back on an empty list would be undefined, so a surplus end is reported instead.
    // A matched end closes the innermost menu and leaves its entries in place.
    if (w->openMenus.empty())
        host.Violation(MenuName(*w) + ": MenuSubEnd with no menu open");
    else
        w->openMenus.pop_back();
}

void MenuFinished(const TsHostTable* t, TsDialog* d) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuFinished");
    Window* w = MenuWindow(host, "GeDialog::MenuFinished", d);
    if (!w) return;
    if (!w->openMenus.empty())
        host.Violation(MenuName(*w) + ": finished with " + std::to_string(w->openMenus.size()) +
                       (w->openMenus.size() == 1 ? " menu" : " menus") + " still open");
    // Forgets the menus left open after reporting them, so entries of a later build start at depth
    // 0 again. The entries themselves remain until MenuFlushAll.
    w->openMenus.clear();
}

void MenuInitString(const TsHostTable* t, TsDialog* d, int32_t id, uint8_t enabled, uint8_t checked) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::MenuInitString", id, enabled != 0, checked != 0);
    if (!Known(host, "GeDialog::MenuInitString", d) || !d->window) return;
    // There is no early exit: items sharing an ID, in whatever submenu, are all updated. The kind
    // test is needed because titles and separators carry ID 0 and would otherwise match an item ID
    // of 0.
    for (auto& e : d->window->menu)
        if (e.kind == MenuEntry::Kind::Item && e.id == id) {
            e.enabled = enabled != 0;
            e.checked = checked != 0;
        }
}

// ---- the keyboard

uint8_t GetInputState(const TsHostTable* t, TsDialog* d, int32_t device, int32_t channel, TsContainer* out) {
    Host& host = Host::Of(t);
    TS_JOURNAL(host.journal, "GeDialog::GetInputState", FourCCText(device), FourCCText(channel));
    if (!Known(host, "GeDialog::GetInputState", d) || device != TS_INPUT_KEYBOARD || !out) return false;
    // The container is about to be written to, so it must be one the plug-in holds; another device
    // or a null container was already answered with a silent false.
    if (!host.Owns(out, HandleKind::Container)) {
        host.Violation("GeDialog::GetInputState was given a container the plug-in does not own");
        return false;
    }
    // Any channel of the keyboard answers the modifier keys held now.
    out->c.Set(TS_INPUT_QUALIFIER, Value::Int32(host.Qualifiers()));
    return true;
}

}  // namespace

// Sets the dialog, menu and keyboard pointers and leaves the rest of the table alone. An entry
// added above stays out of the plug-in's reach until it is assigned here.
void Host::FillDialogTable(TsHostTable& t) {
    t.dialog_new = DialogNew;
    t.dialog_free = DialogFree;
    t.dialog_open = DialogOpen;
    t.dialog_restore_layout = DialogRestoreLayout;
    t.dialog_init_values = DialogInitValues;
    t.dialog_load_resource = DialogLoadResource;
    t.dialog_set_float = SetFloat;
    t.dialog_set_int32 = SetInt32;
    t.dialog_set_bool = SetBool;
    t.dialog_set_string = SetString;
    t.dialog_enable = Enable;
    t.dialog_get_float = GetFloat;
    t.dialog_get_int32 = GetInt32;
    t.dialog_get_bool = GetBool;
    t.menu_flush_all = MenuFlushAll;
    t.menu_sub_begin = MenuSubBegin;
    t.menu_add_string = MenuAddString;
    t.menu_add_separator = MenuAddSeparator;
    t.menu_sub_end = MenuSubEnd;
    t.menu_finished = MenuFinished;
    t.menu_init_string = MenuInitString;
    t.dialog_get_input_state = GetInputState;
}

}  // namespace tshost
