// Host dialogs: one per GeDialog of a plug-in; its window, opened under (plug-in ID, sub-ID), holds
// the gadgets of a layout and a menu bar, and lives from opening to closing. The artist's side
// (click, set, close) is here too; what the session shows of a window is cli/views.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "readers/dialog_layout.h"
#include "model/handles.h"
#include "tapstep_host.h"

namespace tshost {

class Host;

struct MenuEntry {
    enum class Kind { Menu, Item, Separator };
    Kind kind = Kind::Item;
    int depth = 0;  // 0: on the menu bar
    int32_t id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
};

struct Window {
    int32_t pluginId = 0;
    int32_t subId = 0;
    int32_t layoutId = 0;  // 0: no layout loaded
    std::string title;
    std::vector<Gadget> gadgets;
    std::vector<MenuEntry> menu;    // the bar in order; a menu's entries follow it one level deeper
    std::vector<size_t> openMenus;  // menus being built, innermost last

    Gadget* Find(int32_t id);
    const Gadget* Find(int32_t id) const;
};

}  // namespace tshost

struct TsDialog {
    TsDialogMessageFn message = nullptr;
    void* user = nullptr;
    std::unique_ptr<tshost::Window> window;  // null while closed
    uint64_t openedAt = 0;                   // the open window opened last is the active one
};

namespace tshost {

class DialogHost {
public:
    // HOST is the one whose plug-ins these dialogs are: messages go into them through it.
    explicit DialogHost(Host& host);
    ~DialogHost();
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    // ---- the table's side (table/table_dialog.cpp)
    TsDialog* New(TsDialogMessageFn message, void* user);
    // Discards an open window without a message: the plug-in's object is being destroyed.
    void Free(TsDialog* d);
    bool Knows(const TsDialog* d) const;
    // Opens the window and sends create-layout, then init-values; an open window stays as it is.
    bool Open(TsDialog* d, int32_t pluginId, int32_t subId);
    // Fills the open window with layout ID from R's folder; a malformed file is one "host: ..."
    // line. The table has checked D's window and R.
    bool LoadLayout(TsDialog* d, int32_t layoutId, const TsResource* r);

    // ---- the windows
    TsDialog* Active() const;  // the window opened last that is still open, or null
    const Window* ActiveWindow() const;
    TsDialog* FindWindow(int32_t pluginId, int32_t subId) const;
    const Gadget* FindGadget(int32_t id) const;       // in the active window
    const MenuEntry* FindMenuItem(int32_t id) const;  // in the active window

    // ---- the artist, on the active window
    // Sends a command with ID: any ID, also one of no gadget or menu item, or of a disabled one.
    bool Click(int32_t id, std::string& error);
    // Stores VALUE as gadget ID would take it (clamped to its limits), then sends the command.
    // Check box: 0 off, else on. Int field: a whole Int32. Chooser: one of its entries' values.
    bool Set(int32_t id, double value, std::string& error);
    enum class CloseResult { Closed, Refused, NoWindow };
    // Asks the dialog; unless it refuses, destroys the window (gadgets and menu bar).
    CloseResult Close();

    // The messages sent to dialogs and what they answered, for tests.
    struct Sent {
        int32_t message;
        int32_t id;
        bool answer;
    };
    const std::vector<Sent>& SentMessages() const { return sent_; }
    void ClearSent() { sent_.clear(); }

    // Value stores shared by the table and the artist.
    static double ClampFloat(double v, double min, double max);
    static double ClampInt(double v, double min, double max);

private:
    bool Send(TsDialog* d, int32_t message, int32_t id);
    void DestroyWindow(TsDialog* d);

    Host& host_;
    std::vector<std::unique_ptr<TsDialog>> dialogs_;
    uint64_t opened_ = 0;
    std::vector<Sent> sent_;
    TsContainer commandMessage_;  // the message that goes with a command; the plug-in only reads it
};

}  // namespace tshost
