/*
 * Keeps the plug-ins' dialogs and their windows, and plays the artist's clicks, value changes and
 * closing on the active one. Messages go through Send, which calls the dialog's message function
 * and logs its answer. That function can call back into the host and free the dialog, so code that
 * goes on using the pointer afterwards asks Knows again first. Open sends create-layout, when
 * LoadLayout can fill the new window, then init-values; Close asks, announces the destruction,
 * then drops the window.
 */
#include "model/dialogs.h"

#include <algorithm>
#include <cmath>

#include "host.h"
#include "util/numfmt.h"

namespace tshost {

Gadget* Window::Find(int32_t id) {
    // ID 0 finds nothing, even if a gadget carries it; among gadgets with the same ID the first
    // wins.
    if (id == 0) return nullptr;
    for (auto& g : gadgets)
        if (g.id == id) return &g;
    return nullptr;
}
const Gadget* Window::Find(int32_t id) const { return const_cast<Window*>(this)->Find(id); }

DialogHost::DialogHost(Host& host) : host_(host) {}
DialogHost::~DialogHost() = default;

// ---- values as a field takes them

// A NaN limit is no limit on that side. min above max: min wins. A NaN value takes the minimum
// (or the maximum when only that is set), as a field that cannot show it falls back to its floor.
double DialogHost::ClampFloat(double v, double min, double max) {
    if (std::isnan(v)) {
        if (!std::isnan(min))
            v = min;
        else if (!std::isnan(max))
            v = max;
        else
            return 0.0;
    }
    // The maximum goes first so that the minimum has the last word: 5 with min 4 and max 1 drops
    // to 1, then rises to 4.
    if (!std::isnan(max) && v > max) v = max;
    if (!std::isnan(min) && v < min) v = min;
    return v;
}
double DialogHost::ClampInt(double v, double min, double max) {
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
}

// ---- dialogs and windows

TsDialog* DialogHost::New(TsDialogMessageFn message, void* user) {
    // The vector holds pointers, so a dialog keeps its address, which is its handle, when the
    // vector grows.
    dialogs_.push_back(std::make_unique<TsDialog>());
    TsDialog* d = dialogs_.back().get();
    d->message = message;
    d->user = user;
    return d;
}

void DialogHost::Free(TsDialog* d) {
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](const auto& p) { return p.get() == d; });
    if (it != dialogs_.end()) dialogs_.erase(it);
}

// Compares addresses without reading through D, so it can be asked about a dialog that a message
// may have freed.
bool DialogHost::Knows(const TsDialog* d) const {
    if (!d) return false;
    for (const auto& p : dialogs_)
        if (p.get() == d) return true;
    return false;
}

bool DialogHost::Send(TsDialog* d, int32_t message, int32_t id) {
    if (!Knows(d) || !d->message) return false;
    const TsContainer* data = nullptr;
    if (message == TS_DLG_COMMAND) {
        commandMessage_.c.Clear();
        data = &commandMessage_;
    }
    bool answer = false;
    {
        // The inner scope ends the bracket as soon as the plug-in returns, so the host's check
        // after an outermost call runs before the message is logged.
        Host::IntoPlugin into(host_);
        answer = d->message(d->user, message, id, data) != 0;
    }
    // Logged after the call: a message sent from inside the handler stands before the one that
    // caused it. D is not touched here, as it may be gone.
    sent_.push_back({message, id, answer});
    return answer;
}

bool DialogHost::Open(TsDialog* d, int32_t pluginId, int32_t subId) {
    if (!Knows(d)) return false;
    if (d->window) return true;
    if (TsDialog* other = FindWindow(pluginId, subId); other && other != d) {
        host_.Print("host: a window of another dialog is open under plug-in ID " + std::to_string(pluginId) +
                    ", sub-ID " + std::to_string(subId));
        return false;
    }
    d->window = std::make_unique<Window>();
    d->window->pluginId = pluginId;
    d->window->subId = subId;
    // Counting starts at 1, leaving 0 for a closed dialog. With windows 1, 2 and 3 open, closing 3
    // makes 2 the active one again.
    d->openedAt = ++opened_;
    // A layout that fails leaves the window open with what it built (the menu bar, say).
    Send(d, TS_DLG_CREATE_LAYOUT, 0);
    // Knows comes first, since the window can be read only while the dialog still exists.
    if (!Knows(d) || !d->window) return false;
    Send(d, TS_DLG_INIT_VALUES, 0);
    return Knows(d) && d->window;
}

bool DialogHost::LoadLayout(TsDialog* d, int32_t layoutId, const TsResource* r) {
    if (!Knows(d) || !d->window || !r) return false;
    LayoutDialog layout;
    std::string error;
    switch (FindLayout(r->folder, layoutId, layout, error)) {
        case LayoutFind::Found:
            // The window changes only when the layout is found; otherwise it keeps its earlier
            // title and gadgets. The menu bar is untouched either way. Replacing the gadgets
            // invalidates pointers got from Find.
            d->window->layoutId = layoutId;
            d->window->title = layout.title;
            d->window->gadgets = std::move(layout.gadgets);
            return true;
        case LayoutFind::Missing: return false;  // the plug-in says so itself
        case LayoutFind::Bad: host_.Print("host: " + error); return false;
    }
    return false;
}

void DialogHost::DestroyWindow(TsDialog* d) {
    d->window.reset();
    d->openedAt = 0;
}

TsDialog* DialogHost::Active() const {
    TsDialog* best = nullptr;
    for (const auto& p : dialogs_)
        if (p->window && (!best || p->openedAt > best->openedAt)) best = p.get();
    return best;
}

const Window* DialogHost::ActiveWindow() const {
    TsDialog* d = Active();
    return d ? d->window.get() : nullptr;
}

TsDialog* DialogHost::FindWindow(int32_t pluginId, int32_t subId) const {
    for (const auto& p : dialogs_)
        if (p->window && p->window->pluginId == pluginId && p->window->subId == subId) return p.get();
    return nullptr;
}

const Gadget* DialogHost::FindGadget(int32_t id) const {
    const Window* w = ActiveWindow();
    return w ? w->Find(id) : nullptr;
}

const MenuEntry* DialogHost::FindMenuItem(int32_t id) const {
    const Window* w = ActiveWindow();
    if (!w) return nullptr;
    for (const auto& e : w->menu)
        if (e.kind == MenuEntry::Kind::Item && e.id == id) return &e;
    return nullptr;
}

// ---- the artist

bool DialogHost::Click(int32_t id, std::string& error) {
    TsDialog* d = Active();
    if (!d) {
        error = "no dialog window is open";
        return false;
    }
    Send(d, TS_DLG_COMMAND, id);
    return true;
}

bool DialogHost::Set(int32_t id, double value, std::string& error) {
    TsDialog* d = Active();
    if (!d) {
        error = "no dialog window is open";
        return false;
    }
    Gadget* g = d->window->Find(id);
    if (!g) {
        error = "the dialog has no gadget " + std::to_string(id);
        return false;
    }
    const std::string name = std::string(GadgetKindName(g->kind)) + " " + std::to_string(id);
    if (!g->enabled) {
        error = name + " is disabled";
        return false;
    }
    switch (g->kind) {
        case GadgetKind::Float: g->value = ClampFloat(value, g->min, g->max); break;
        case GadgetKind::Int:
            // Refuses 2.5, and also NaN, which equals nothing, itself included; infinity passes
            // the whole-number test but fails the range.
            if (!(value == std::trunc(value)) || value < INT32_MIN || value > INT32_MAX) {
                error = name + " takes a whole Int32, not " + FormatNumber(value);
                return false;
            }
            g->value = ClampInt(value, g->min, g->max);
            break;
        case GadgetKind::Chooser: {
            bool entry = false;
            std::string values;
            // Runs through all entries even after a match, because the error text lists every
            // value. A chooser without entries refuses everything.
            for (const auto& e : g->entries) {
                entry = entry || double(e.value) == value;
                values += " " + std::to_string(e.value);
            }
            if (!entry) {
                error = FormatNumber(value) + " is not an entry of " + name + " (entries:" + values + ")";
                return false;
            }
            g->value = value;
            break;
        }
        case GadgetKind::Check: g->on = value != 0; break;
        default: error = name + " takes no value" + (g->kind == GadgetKind::Button ? ": click it" : ""); return false;
    }
    // Sent after the value is stored, so a handler that reads the gadget sees the new one. Its
    // answer does not change the result.
    Send(d, TS_DLG_COMMAND, id);
    return true;
}

DialogHost::CloseResult DialogHost::Close() {
    TsDialog* d = Active();
    if (!d) return CloseResult::NoWindow;
    // A true answer to ask-close means no: the window stays open.
    if (Send(d, TS_DLG_ASK_CLOSE, 0)) {
        host_.Print("host: the dialog refused to close");
        return CloseResult::Refused;
    }
    // The dialog was freed while being asked, so its window went with it and no destroy message
    // can be sent.
    if (!Knows(d)) return CloseResult::Closed;
    Send(d, TS_DLG_DESTROY_WINDOW, 0);
    // The window outlives the destroy message, so the handler can still find its gadgets. The
    // dialog itself stays known and can be opened again.
    if (Knows(d)) DestroyWindow(d);
    return CloseResult::Closed;
}

}  // namespace tshost
