/*
 * Runs plug-ins inside a host process: it opens their libraries, checks their module records,
 * hands them the function table and drives them from init to end. Commands they register are kept
 * here and called through their routes, with an IntoPlugin guard around each call into plug-in
 * code. The same object keeps the preferences, the console, the record of handles given out, the
 * contract violations and the faults switched on. Quit must run before the plug-in code is gone,
 * so the destructor calls it.
 */
#include "host.h"

#include <algorithm>

#include "readers/prefs_file.h"

namespace tshost {

namespace {
// FaultName indexes this by the value of Fault, so the names must stand in the enum's order. The
// assert below compares the count alone: two swapped names would still compile.
const char* const kFaultNames[] = {
    "no-memory",        "no-string-memory",    "no-bitmap-memory", "no-atom-array",     "registration-refused",
    "prefs-not-stored", "resource-unreadable", "layout-missing",   "icon-unreadable",   "clone-null",
    "getrange-false",   "no-active-document",  "mode-unreadable",  "gadget-read-fails", "init-values-refused",
};
constexpr int kFaultCount = int(sizeof(kFaultNames) / sizeof(kFaultNames[0]));
static_assert(kFaultCount == int(Fault::InitValuesRefused) + 1, "a name for every fault");
// SetFault shifts an unsigned 1 by the fault's number, and that is defined for 0 to 31.
static_assert(kFaultCount <= 32, "faults are kept as bits");

const char* kPrefsFileName = "world.prefs";
}  // namespace

const char* FaultName(Fault f) { return kFaultNames[int(f)]; }

// Counts of zero are left out: two memory blocks and one string give "memory blocks 2, strings 1",
// and nothing live gives "none".
std::string LiveCounts::Describe() const {
    std::string s;
    auto add = [&](const char* n, long v) {
        if (v) s += std::string(s.empty() ? "" : ", ") + n + " " + std::to_string(v);
    };
    add("memory blocks", memory);
    add("strings", strings);
    add("file names", filenames);
    add("containers", containers);
    add("resources", resources);
    add("bitmaps", bitmaps);
    add("dialogs", dialogs);
    add("atom arrays", atomArrays);
    add("clones", clones);
    return s.empty() ? "none" : s;
}

Host::Host(Options options) : options_(std::move(options)) {
    journal.SetRecording(options_.journal);
    // Set before LoadPrefs below, whose message about an unreadable file goes through Print and
    // would otherwise reach the console list alone.
    onOutput = options_.onOutput;
    table_.api_version = TS_API_VERSION;
    table_.size = int32_t(sizeof(TsHostTable));
    // The table carries this host's address, and plug-ins get the table's own address at init, so
    // the Host must stay where it is while they are loaded.
    table_.host_data = this;
    FillCoreTable(table_);
    FillSceneTable(table_);
    FillDialogTable(table_);
    // The host's record commands as a new document has them.
    commandEnabled_[TS_CMD_AUTOKEY] = true;
    commandChecked_[TS_CMD_AUTOKEY] = false;
    // Only the check marks are set here; CommandEnabled answers true for an ID without an entry,
    // so these commands are enabled as well.
    for (int32_t id : {TS_CMD_RECORD_POSITION, TS_CMD_RECORD_SCALE, TS_CMD_RECORD_ROTATION}) commandChecked_[id] = true;
    for (int32_t id : {TS_CMD_RECORD_POINTS, TS_CMD_RECORD_PARAMETERS}) commandChecked_[id] = false;
    LoadPrefs();
}

// Harmless after an explicit Quit: the plug-in and command lists are empty by then and nothing is
// ended twice.
Host::~Host() { Quit(); }

const std::vector<std::string>& Host::ProvidedFrameworks() {
    // StartPlugin compares a module's dependencies with these names letter for letter, and one
    // that is not listed keeps the plug-in from loading.
    static const std::vector<std::string> f = {
        "net.maxon.c4d.cinema.framework", "net.maxon.command.framework",   "net.maxon.core.framework",
        "net.maxon.crypt.framework",      "net.maxon.geom.framework",      "net.maxon.image.framework",
        "net.maxon.math.framework",       "net.maxon.mesh_misc.framework", "net.maxon.python.framework",
    };
    return f;
}

// ---- plug-ins

int32_t Host::CallMain(Plugin& p, int32_t action, void* p1, void* p2, void* p3) {
    // The guard is a named local, so it lasts until main has returned and its answer is taken; an
    // unnamed temporary would be gone before the call.
    IntoPlugin into(*this);
    return p.main(action, p1, p2, p3);
}

bool Host::LoadPluginFolder(const std::string& folder, std::string& error) {
    const std::string suffix = os::PluginSuffix();
    std::vector<std::string> libraries;
    for (const std::string& name : os::ListDirectory(folder))
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            libraries.push_back(folder + "/" + name);
    if (libraries.empty()) {
        error = folder + ": no plug-in library (*" + suffix + ") in this folder";
        return false;
    }
    // A stray library beside the plug-in must not hide it: each is tried, in name order.
    size_t loaded = 0;
    for (const std::string& lib : libraries) {
        std::string why;
        // Why one library failed goes to the console at once, since error has room for the
        // folder's result only, and one library that loads is enough for true.
        if (LoadLibraryFile(folder, lib, why))
            ++loaded;
        else
            Print("host: " + why);
    }
    if (loaded == 0) {
        error = folder + ": none of its plug-in libraries loads";
        return false;
    }
    return true;
}

bool Host::LoadLibraryFile(const std::string& folder, const std::string& lib, std::string& error) {
    auto p = std::make_unique<Plugin>();
    p->folder = folder;
    p->libraryPath = lib;
    std::string why;
    p->library = os::OpenLibrary(lib, why);
    if (!p->library) {
        error = lib + ": " + why;
        return false;
    }
    // Both symbols are needed: c4d_main is the entry that CallMain uses, and g_maxon is the record
    // that StartPlugin checks before any plug-in code is called through that entry.
    p->main = reinterpret_cast<TsMainFn>(os::FindSymbol(p->library, "c4d_main"));
    p->record = static_cast<const TsModuleRecord*>(os::FindSymbol(p->library, "g_maxon"));
    if (!p->main || !p->record) {
        error = lib + ": not a plug-in (it exports no c4d_main or no g_maxon)";
        os::CloseLibrary(p->library);
        return false;
    }
    // From here StartPlugin owns the Plugin and closes its library when it refuses.
    return StartPlugin(std::move(p), error);
}

bool Host::LoadPluginsIn(const std::string& dir, std::string& error) {
    if (!os::IsDirectory(dir)) {
        error = dir + ": no such plug-ins folder";
        return false;
    }
    // One bad folder does not stop the others: the rest still load and stay loaded, and the answer
    // is false with one error per line. Loose files are passed over, and a folder with nothing in
    // it answers true with an empty error.
    bool all = true;
    std::string errors;
    for (const std::string& name : os::ListDirectory(dir)) {
        const std::string folder = dir + "/" + name;
        if (!os::IsDirectory(folder)) continue;
        std::string e;
        if (!LoadPluginFolder(folder, e)) {
            all = false;
            errors += (errors.empty() ? "" : "\n") + e;
        }
    }
    error = errors;
    return all;
}

bool Host::LoadLinkedPlugin(const std::string& folder, TsMainFn main, const TsModuleRecord* record,
                            std::string& error) {
    // For a plug-in built into the program: no library is opened, and so StartPlugin and Quit test
    // library before closing it. The record goes through the same checks as a loaded one.
    auto p = std::make_unique<Plugin>();
    p->folder = folder;
    p->libraryPath = "(linked)";
    p->main = main;
    p->record = record;
    return StartPlugin(std::move(p), error);
}

bool Host::StartPlugin(std::unique_ptr<Plugin> p, std::string& error) {
    const TsModuleRecord* r = p->record;
    // Usable only while p still owns the plug-in, that is, before the push_back below. The reason
    // is passed as a finished string because parts of it, such as the module ID, may lie in the
    // library that is closed here.
    auto refuse = [&](const std::string& why) {
        error = p->libraryPath + ": " + why;
        if (p->library) os::CloseLibrary(p->library);
        return false;
    };
    if (r->magic != TS_MODULE_MAGIC || !r->module_id) return refuse("its module record is not readable");
    // The count is checked before the loop trusts it as a bound. A null list is fine when the
    // count is 0.
    if (r->dependency_count < 0 || r->dependency_count > 64 || (r->dependency_count && !r->dependencies))
        return refuse("its module record is not readable");
    for (int32_t i = 0; i < r->dependency_count; ++i) {
        const char* dep = r->dependencies[i];
        const auto& have = ProvidedFrameworks();
        if (!dep || std::find(have.begin(), have.end(), dep) == have.end())
            return refuse(std::string("module ") + r->module_id + " needs the framework " + (dep ? dep : "(null)") +
                          ", which this host does not provide");
    }

    TsFilename* folder = new TsFilename{p->folder};
    p->folderHandle = folder;
    // p is empty after the move, so the rest works through this reference. It stays good when
    // plugins_ grows, because the vector moves the pointers and not the Plugin.
    Plugin& plugin = *p;
    // The plug-in joins the list before its init runs, because AddCommand takes the last entry as
    // the owner of a command registered during init.
    plugins_.push_back(std::move(p));
    const int32_t init = CallMain(plugin, TS_ACTION_INIT, const_cast<TsHostTable*>(&table_), nullptr, folder);
    // Init must answer exactly 1; any other value is a refusal, and the answer is put in the
    // message.
    if (init != 1) {
        error = plugin.libraryPath + ": the plug-in refused to initialise (answer " + std::to_string(init) + ")";
        if (plugin.library) os::CloseLibrary(plugin.library);
        delete plugin.folderHandle;
        plugins_.pop_back();
        return false;
    }
    // Quit sends the end action only to plug-ins with this mark, so it is set once init has
    // succeeded.
    plugin.initialised = true;
    CallMain(plugin, TS_ACTION_MESSAGE, reinterpret_cast<void*>(intptr_t(1)), nullptr, nullptr);
    // The start comes after init and the message. Its result is only recorded and does not change
    // the answer.
    plugin.started = CallMain(plugin, TS_ACTION_START, nullptr, nullptr, nullptr) == 1;
    // A plug-in whose start failed stays loaded until quit, as the host's own plug-ins do.
    return true;
}

void Host::Quit() {
    // Every plug-in gets its end action before any library is closed. The mark is cleared so that
    // the action is sent once.
    for (auto& p : plugins_)
        if (p->initialised) {
            CallMain(*p, TS_ACTION_END, nullptr, nullptr, nullptr);
            p->initialised = false;
        }
    // The host owns the command objects: they go after the end action, before the code does.
    std::vector<Command> commands;
    // Moved to a local list first, so FindCommand finds nothing while the destroy routes run, and
    // a call back into the host cannot disturb this loop.
    commands.swap(commands_);
    for (auto& c : commands)
        if (c.routes.destroy && c.object) {
            IntoPlugin into(*this);
            c.routes.destroy(c.object);
        }
    // A loop of its own, after all destroy routes: those are plug-in code and need their library
    // still open.
    for (auto& p : plugins_) {
        if (p->library) os::CloseLibrary(p->library);
        delete p->folderHandle;
    }
    plugins_.clear();
}

// ---- commands

Command* Host::FindCommand(int32_t id) {
    // The first match wins when an ID was registered twice. The pointer goes into the vector, so
    // it is good only until a command is added or the list is emptied.
    for (auto& c : commands_)
        if (c.id == id) return &c;
    return nullptr;
}

bool Host::RunCommand(int32_t id) {
    Command* c = FindCommand(id);
    // False means an unknown ID, a command without this route, or a route that answered 0; the
    // caller cannot tell them apart.
    if (!c || !c->routes.execute) return false;
    IntoPlugin into(*this);
    return c->routes.execute(c->object, PluginDocument()) != 0;
}

bool Host::RestoreCommandLayout(int32_t id) {
    Command* c = FindCommand(id);
    if (!c || !c->routes.restore_layout) return false;
    // The saved layout's data for the window: opaque to the plug-in, read back by the dialog host.
    static int layoutData = 0;
    IntoPlugin into(*this);
    return c->routes.restore_layout(c->object, &layoutData) != 0;
}

int32_t Host::CommandState(int32_t id) {
    Command* c = FindCommand(id);
    // An unknown command reads as state 0, the same as a route that answers 0.
    if (!c || !c->routes.get_state) return 0;
    IntoPlugin into(*this);
    return c->routes.get_state(c->object, PluginDocument());
}

bool Host::CommandEnabled(int32_t id) const {
    auto it = commandEnabled_.find(id);
    // Only IDs that were set have an entry. The default here is enabled, while CommandChecked
    // below defaults to unchecked. Both concern the host's own commands, not the list that
    // FindCommand searches.
    return it == commandEnabled_.end() ? true : it->second;
}
bool Host::CommandChecked(int32_t id) const {
    auto it = commandChecked_.find(id);
    return it == commandChecked_.end() ? false : it->second;
}

// ---- output

void Host::ClearOutput() {
    // Clears what was shown and counted as output; violations, preferences and plug-ins are kept.
    console_.clear();
    messageBoxes_.clear();
    openedFiles_.clear();
    events_ = 0;
}

void Host::Print(const std::string& line) {
    // Stored before the callback runs, so a callback that looks at the console finds the line
    // there.
    console_.push_back(line);
    if (onOutput) onOutput("console: " + line);
}

void Host::ShowMessageBox(const std::string& text, int32_t flags) {
    messageBoxes_.push_back({text, flags});
    if (onOutput) onOutput("message box: " + text);
}

void Host::OpenFile(const std::string& path) {
    openedFiles_.push_back(path);
    if (onOutput) onOutput("open file: " + path);
    // The path is recorded either way, so a run can be checked without the desktop opening
    // anything. A failure to open ends as a console line, not as an answer to the caller.
    if (openFilesForReal) {
        std::string error;
        if (!os::OpenWithDesktop(path, error)) Print("host: cannot open " + path + ": " + error);
    }
}

// ---- preferences

std::string Host::PrefsPath() const {
    // An empty path means preferences live in memory only; LoadPrefs and StoreWorldData both test
    // for it.
    return options_.prefsFolder.empty() ? std::string() : options_.prefsFolder + "/" + kPrefsFileName;
}

void Host::LoadPrefs() {
    prefs_.clear();
    const std::string path = PrefsPath();
    if (path.empty()) return;
    std::string error;
    PrefsStore store;
    // The file is read into a local store that is taken over only on Ok, so a bad file leaves
    // prefs_ empty and never half filled. A missing file is normal and prints nothing.
    switch (ReadPrefsFile(path, store, error)) {
        case PrefsRead::Ok: prefs_ = std::move(store); break;
        case PrefsRead::Missing: break;
        case PrefsRead::Bad:
            // Nothing stored is read; the file stays as it is until the next save replaces it.
            Print("host: preferences not read: " + error);
            break;
    }
}

const Container* Host::WorldData(int32_t id) const {
    // The pointer goes into prefs_, and StoreWorldData replaces that whole map, so it must not be
    // kept across a store.
    auto it = prefs_.find(id);
    return it == prefs_.end() ? nullptr : &it->second;
}

bool Host::StoreWorldData(int32_t id, const Container& c) {
    // The change is made in a copy, written out, and only then taken over. When the folder or the
    // file cannot be written, memory still holds the old values and agrees with what was last
    // stored.
    PrefsStore next = prefs_;
    next[id] = c;
    const std::string path = PrefsPath();
    if (!path.empty()) {
        std::string error;
        if (!os::IsDirectory(options_.prefsFolder) && !os::MakeDirectories(options_.prefsFolder)) {
            Print("host: preferences not stored: cannot create " + options_.prefsFolder);
            return false;
        }
        if (!WritePrefsFile(path, next, error)) {
            Print("host: preferences not stored: " + error);
            return false;
        }
    }
    prefs_ = std::move(next);
    return true;
}

// ---- handles and contract violations

const char* HandleKindName(HandleKind k) {
    switch (k) {
        case HandleKind::Memory: return "a memory block";
        case HandleKind::String: return "a string";
        case HandleKind::Filename: return "a file name";
        case HandleKind::Container: return "a container";
        case HandleKind::Resource: return "a resource";
        case HandleKind::Bitmap: return "a bitmap";
        case HandleKind::AtomArray: return "an atom array";
        case HandleKind::Clone: return "a clone";
    }
    return "a handle";
}

bool Host::Release(const void* handle, HandleKind kind) {
    // The handle's address finds the kind it was recorded with. A handle released as the wrong
    // kind stays recorded, so a later release with the right kind still succeeds; a correct
    // release removes it, and a second one is then a violation.
    auto it = handles_.find(handle);
    if (it == handles_.end()) {
        Violation(std::string(HandleKindName(kind)) + " was released twice or was never made");
        return false;
    }
    if (it->second != kind) {
        Violation(std::string(HandleKindName(it->second)) + " was released as " + HandleKindName(kind));
        return false;
    }
    handles_.erase(it);
    return true;
}

void Host::Violation(const std::string& what) {
    // The count goes up each time but the text is kept from the first alone: three violations
    // leave count 3 and the first one's words. Each is still printed.
    if (violations_.count++ == 0) violations_.first = what;
    Print("host: " + what);
}

ContractViolations Host::TakeViolations() {
    ContractViolations v = std::move(violations_);
    // Moving does not set a plain number back to zero, so the record is reset by hand; otherwise
    // the next call would report the same violations again.
    violations_ = {};
    return v;
}

void Host::ReturnedFromPlugin() {
    const int open = scene.OpenUndoGroups();
    if (open == 0) return;
    // Reported before the groups are closed, with the count taken at the start: two open groups
    // give one violation that says 2.
    Violation("the plug-in returned with " + std::to_string(open) + (open == 1 ? " undo group" : " undo groups") +
              " left open");
    // Closed here, so that one slip is reported once and the next call starts clean.
    while (scene.EndUndo()) {}
}

// ---- faults

void Host::SetFault(Fault f, bool on) {
    if (on)
        faultBits_ |= 1u << unsigned(f);
    else
        faultBits_ &= ~(1u << unsigned(f));
    // The watch stays on while any bit is left: with two faults on, clearing one keeps it and
    // clearing the second turns it off.
    watch_.Set(CallWatch::Faults, faultBits_ != 0);
}

}  // namespace tshost

namespace tshost {
const TsContainer* Host::WorldDataView(int32_t id) {
    const Container* c = WorldData(id);
    if (!c) return nullptr;
    // One view per ID, made at the first request and reused. Its contents are copied afresh each
    // time, so asking again for an ID overwrites what an earlier pointer to it shows, and that
    // pointer stays good when prefs_ is replaced.
    auto& view = prefsViews_[id];
    if (!view) view = std::make_unique<TsContainer>();
    view->c = *c;
    return view.get();
}
}  // namespace tshost

namespace tshost {
bool Host::AddCommand(const TsCommandPlugin& r) {
    Command c;
    c.id = r.id;
    c.info = r.info;
    // Name and help are copied out of the plug-in's strings, so the command does not depend on
    // those handles afterwards. A null one becomes an empty text.
    c.name = r.name ? r.name->text : std::string();
    c.help = r.help ? r.help->text : std::string();
    // An icon that is missing or not loaded leaves hasIcon unset, and the command is registered
    // all the same.
    if (r.icon && r.icon->loaded) {
        c.hasIcon = true;
        c.icon = r.icon->image;
    }
    c.object = r.object;
    c.routes = r.routes;
    // The last plug-in in the list is the one being started, since StartPlugin adds it before
    // calling init. With no plug-in loaded the owner is null.
    c.owner = plugins_.empty() ? nullptr : plugins_.back().get();
    commands_.push_back(std::move(c));
    return true;
}
}  // namespace tshost
