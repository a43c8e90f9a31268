// The table's core: memory, strings, file names, containers, resources, bitmaps, console,
// message boxes, preferences and commands.
#include <cstdlib>
#include <cstring>

#include "host.h"
#include "readers/file_limits.h"
#include "os/os_extra.h"
#include "readers/string_table.h"

namespace tshost {
namespace {

// A null p passes through with nothing adopted or counted, so an entry can return this result
// directly even when calloc fails. Otherwise Untrack must later be given the same counter and kind
// to undo both steps.
template <class T>
T* Track(Host& h, T* p, long& counter, HandleKind kind) {
    if (p) {
        h.Adopt(p, kind);
        ++counter;
    }
    return p;
}
// False, after a contract violation, for a handle the plug-in does not hold as this kind.
bool Untrack(Host& h, const void* p, long& counter, HandleKind kind) {
    // Freeing null is silent and counts nothing. The counter drops only after Release has accepted
    // the handle, and callers destroy the block on true alone, so a refused handle is neither
    // counted nor deleted.
    if (!p || !h.Release(p, kind)) return false;
    --counter;
    return true;
}
// What a release journals of its handle: nothing is read behind one the plug-in does not hold.
template <class T, class F>
std::string Released(const Host& h, const T* p, HandleKind kind, F text) {
    // Null goes on to text(), so the function passed in must accept it, as Text, Path and the
    // lambda in ResourceFree do. Call this before Untrack, while the handle is still held and its
    // contents exist.
    return !p || h.Owns(p, kind) ? Q(text(p)) : std::string("unknown");
}
// Returns a reference into the handle, so it lasts no longer than the handle does. Null reads as
// empty text, which spares the entries a check of their own; the empty string is static because
// the reference outlives the call.
const std::string& Text(const TsString* s) {
    static const std::string empty;
    return s ? s->text : empty;
}
const std::string& Path(const TsFilename* f) {
    static const std::string empty;
    return f ? f->path : empty;
}
const Container& C(const TsContainer* c) {
    static const Container empty;
    return c ? c->c : empty;
}

// ---- memory

void* AllocClear(const TsHostTable* t, size_t size, const char* file, int32_t line) {
    Host& h = Host::Of(t);
    // Comes before the fault is asked, so a refused allocation is journaled too. A null file is
    // written as "?", for example "?:42".
    TS_JOURNAL(h.journal, "AllocClear", uint64_t(size), std::string(file ? file : "?") + ":" + std::to_string(line));
    if (h.HasFault(Fault::NoMemory)) return nullptr;
    // calloc with a size of 0 may return null, which would look like a lack of memory. Asking for
    // at least one byte gives a zero-sized request a block that can be tracked and freed.
    return Track(h, std::calloc(1, size ? size : 1), h.live.memory, HandleKind::Memory);
}
void MemFree(const TsHostTable* t, void* block) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "PrivateFreeWithDestructor");
    if (Untrack(h, block, h.live.memory, HandleKind::Memory)) std::free(block);
}
void CpuYield(const TsHostTable*) {}

// ---- strings

TsString* StringFromUtf8(const TsHostTable* t, const char* text, int32_t length) {
    Host& h = Host::Of(t);
    // The length decides, not a terminator: "abcdef" with length 3 gives "abc". Null text or a
    // length of 0 or less gives an empty string; a negative length would otherwise become a huge
    // size_t.
    std::string s = text && length > 0 ? std::string(text, size_t(length)) : std::string();
    TS_JOURNAL(h.journal, "String::String", Q(s));
    if (h.HasFault(Fault::NoStringMemory)) return nullptr;
    return Track(h, new TsString{std::move(s)}, h.live.strings, HandleKind::String);
}
TsString* StringCopy(const TsHostTable* t, const TsString* s) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "String::String", Q(Text(s)));
    if (h.HasFault(Fault::NoStringMemory)) return nullptr;
    return Track(h, new TsString{Text(s)}, h.live.strings, HandleKind::String);
}
void StringFree(const TsHostTable* t, TsString* s) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "String::~String", Released(h, s, HandleKind::String, Text));
    if (Untrack(h, s, h.live.strings, HandleKind::String)) delete s;
}

// ---- file names

TsFilename* NewFilename(Host& h, std::string path) {
    // Shared by the three entries below that make file names. They journal under their own names
    // first; this journals nothing and asks no fault.
    return Track(h, new TsFilename{std::move(path)}, h.live.filenames, HandleKind::Filename);
}
TsFilename* FilenameNew(const TsHostTable* t, const TsString* path) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "Filename::Filename", Q(Text(path)));
    return NewFilename(h, Text(path));
}
TsFilename* FilenameCopy(const TsHostTable* t, const TsFilename* f) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "Filename::operator=", Q(Path(f)));
    return NewFilename(h, Path(f));
}
TsFilename* FilenameJoin(const TsHostTable* t, const TsFilename* folder, const TsFilename* name) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "Filename::operator+", Q(Path(folder)), Q(Path(name)));
    const std::string& a = Path(folder);
    const std::string& b = Path(name);
    // An empty side adds no separator: "" and "a.tif" give "a.tif", not "/a.tif". It also keeps
    // the back() below from being called on an empty folder, which would be undefined.
    if (a.empty()) return NewFilename(h, b);
    if (b.empty()) return NewFilename(h, a);
    // Either slash at the folder's end counts as a separator: "res/" and "a.tif" give "res/a.tif",
    // while "res" has a "/" put in.
    return NewFilename(h, a.back() == '/' || a.back() == '\\' ? a + b : a + "/" + b);
}
TsString* FilenameGetString(const TsHostTable* t, const TsFilename* f) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "Filename::GetString", Q(Path(f)));
    if (h.HasFault(Fault::NoStringMemory)) return nullptr;
    // The result is a separate string handle, counted under strings. It outlives the file name and
    // must be freed with StringFree.
    return Track(h, new TsString{Path(f)}, h.live.strings, HandleKind::String);
}
void FilenameFree(const TsHostTable* t, TsFilename* f) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "Filename::~Filename", Released(h, f, HandleKind::Filename, Path));
    if (Untrack(h, f, h.live.filenames, HandleKind::Filename)) delete f;
}

// ---- containers

TsContainer* ContainerNew(const TsHostTable* t) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::BaseContainer");
    return Track(h, new TsContainer{}, h.live.containers, HandleKind::Container);
}
void ContainerFree(const TsHostTable* t, TsContainer* c) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::~BaseContainer");
    if (Untrack(h, c, h.live.containers, HandleKind::Container)) delete c;
}
uint8_t ContainerGetBool(const TsHostTable* t, const TsContainer* c, int32_t key, uint8_t def) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::GetBool", key, def != 0);
    return C(c).GetBool(key, def != 0);
}
int32_t ContainerGetInt32(const TsHostTable* t, const TsContainer* c, int32_t key, int32_t def) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::GetInt32", key, def);
    return C(c).GetInt32(key, def);
}
double ContainerGetFloat(const TsHostTable* t, const TsContainer* c, int32_t key, double def) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::GetFloat", key, def);
    return C(c).GetFloat(key, def);
}
void ContainerSetBool(const TsHostTable* t, TsContainer* c, int32_t key, uint8_t v) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::SetBool", key, v != 0);
    if (c) c->c.Set(key, Value::Bool(v != 0));
}
void ContainerSetInt32(const TsHostTable* t, TsContainer* c, int32_t key, int32_t v) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::SetInt32", key, v);
    if (c) c->c.Set(key, Value::Int32(v));
}
void ContainerSetFloat(const TsHostTable* t, TsContainer* c, int32_t key, double v) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseContainer::SetFloat", key, v);
    if (c) c->c.Set(key, Value::Float(v));
}

// ---- resources

TsResource* ResourceOpen(const TsHostTable* t, const TsFilename* folder) {
    Host& h = Host::Of(t);
    const std::string& path = Path(folder);
    TS_JOURNAL(h.journal, "GeResource::Init", Q(path));
    if (h.HasFault(Fault::ResourceUnreadable) || path.empty() || !os::IsDirectory(path)) return nullptr;
    auto r = std::make_unique<TsResource>();
    r->folder = path;
    const std::string table = path + "/strings.str";
    std::string text;
    // A folder without strings.str still opens, with no strings and an empty `table`.
    // ResourceLoadString reads that empty path as the sign not to report missing IDs.
    if (os::PathExists(table)) {
        std::string error;
        // Parsing starts only after a successful read, so `error` holds the reason of the step
        // that failed. The early return destroys r through its unique_ptr; it is not tracked yet,
        // so no live count needs correcting.
        if (!os::ReadFile(table, limits::kStringTable, text, error) ||
            !ParseStringTable(text, table, r->strings, error)) {
            h.Print("host: resource not opened: " + error);
            return nullptr;
        }
        r->table = table;
    }
    return Track(h, r.release(), h.live.resources, HandleKind::Resource);
}
void ResourceFree(const TsHostTable* t, TsResource* r) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GeResource::Free",
               Released(h, r, HandleKind::Resource, [](const TsResource* x) { return x ? x->folder : std::string(); }));
    if (Untrack(h, r, h.live.resources, HandleKind::Resource)) delete r;
}
TsString* ResourceLoadString(const TsHostTable* t, const TsResource* r, int32_t id) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GeLoadString", id);
    if (h.HasFault(Fault::NoStringMemory)) return nullptr;
    std::string text;  // the host's default for a string it does not have: empty
    // Ownership is asked before r->strings is read. A null resource passes without a violation,
    // and both cases end in an empty text, like an ID that is not found.
    if (r && !h.Owns(r, HandleKind::Resource))
        h.Violation("GeLoadString was given a resource the host does not know");
    else if (r) {
        auto it = r->strings.find(id);
        if (it != r->strings.end()) {
            text = it->second;
        } else if (!r->table.empty() && !r->reportedMissing) {
            // Once a table: an empty or incomplete one would otherwise show blank texts silently.
            r->reportedMissing = true;
            h.Print("host: " + r->table + ": no string with ID " + std::to_string(id));
        }
    }
    // A missing text still gives a handle the plug-in has to free; a null result is kept for the
    // NoStringMemory fault.
    return Track(h, new TsString{text}, h.live.strings, HandleKind::String);
}

// ---- bitmaps

TsBitmap* BitmapAlloc(const TsHostTable* t) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseBitmap::Alloc");
    if (h.HasFault(Fault::NoBitmapMemory)) return nullptr;
    return Track(h, new TsBitmap{}, h.live.bitmaps, HandleKind::Bitmap);
}
int32_t BitmapInit(const TsHostTable* t, TsBitmap* b, const TsFilename* path) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseBitmap::Init", Q(Path(path)));
    if (!b) return TS_IMAGERESULT_FILEERROR;
    // Cleared before the remaining checks, so a bitmap that loaded once and is then initialised
    // with a bad path does not still count as loaded.
    b->loaded = false;
    if (h.HasFault(Fault::IconUnreadable)) return TS_IMAGERESULT_FILEERROR;
    // The order picks the result code: a missing path is NOTEXISTING and a folder is WRONGTYPE.
    // Testing both before the read keeps them from being reported as FILEERROR.
    if (!os::PathExists(Path(path))) return TS_IMAGERESULT_NOTEXISTING;
    if (os::IsDirectory(Path(path)))
        return TS_IMAGERESULT_WRONGTYPE;  // the resource folder itself, when no name could be built
    std::string bytes, error;
    if (!os::ReadFile(Path(path), limits::kIconFile, bytes, error)) {
        h.Print("host: bitmap not loaded: " + error);
        return TS_IMAGERESULT_FILEERROR;
    }
    // A decoding failure shows only in the result code; unlike a failed read, its error text is
    // not printed.
    if (!os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), b->image, error))
        return TS_IMAGERESULT_WRONGTYPE;
    b->loaded = true;
    return TS_IMAGERESULT_OK;
}
void BitmapFree(const TsHostTable* t, TsBitmap* b) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseBitmap::Free");
    if (Untrack(h, b, h.live.bitmaps, HandleKind::Bitmap)) delete b;
}

// ---- console and message boxes

void GePrint(const TsHostTable* t, const TsString* line) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GePrint", Q(Text(line)));
    h.Print(Text(line));
}
int32_t GeMessageDialog(const TsHostTable* t, const TsString* text, int32_t flags) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "MessageDialog", Q(Text(text)), flags);
    h.ShowMessageBox(Text(text), flags);
    return 1;
}

// ---- preferences

const TsContainer* WorldGet(const TsHostTable* t, int32_t id) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GetWorldPluginData", id);
    return h.WorldDataView(id);
}
uint8_t WorldSet(const TsHostTable* t, int32_t id, const TsContainer* data, uint8_t add) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "SetWorldPluginData", id, add != 0);
    if (!data || h.HasFault(Fault::PrefsNotStored)) return false;
    return h.StoreWorldData(id, data->c);
}

// ---- commands

uint8_t RegisterCommand(const TsHostTable* t, const TsCommandPlugin* rec) {
    Host& h = Host::Of(t);
    // Tested ahead of the journal line, which reads the record's fields. A null record therefore
    // leaves no trace in the journal.
    if (!rec) return false;
    TS_JOURNAL(h.journal, "RegisterCommandPlugin", rec->id, Q(Text(rec->name)), rec->info, rec->icon ? "icon" : "none",
               Q(Text(rec->help)));
    if (h.HasFault(Fault::RegistrationRefused)) return false;
    // The record needs the command type, a compatible API version, an object and the destroy
    // route. The other routes are not checked here, so whoever calls one cannot count on this test
    // for it.
    if (rec->plugin_type != TS_PLUGINTYPE_COMMAND || !ts_api_is_compatible(rec->api_version) || !rec->object ||
        !rec->routes.destroy) {
        h.Violation("registration of plug-in " + std::to_string(rec->id) + " refused: incomplete record");
        return false;
    }
    // A taken ID is an ordinary refusal, printed but not reported as a violation. The command
    // registered first is left alone.
    if (h.FindCommand(rec->id)) {
        h.Print("host: registration refused: plug-in ID " + std::to_string(rec->id) + " is taken");
        return false;
    }
    return h.AddCommand(*rec);
}
uint8_t IsCommandEnabled(const TsHostTable* t, int32_t id) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "IsCommandEnabled", id);
    return h.CommandEnabled(id);
}
uint8_t IsCommandChecked(const TsHostTable* t, int32_t id) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "IsCommandChecked", id);
    return h.CommandChecked(id);
}
void EventAdd(const TsHostTable* t, int32_t flags) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "EventAdd", flags);
    h.AddEvent();
}
uint8_t ExecuteFile(const TsHostTable* t, const TsFilename* path) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GeExecuteFile", Q(Path(path)));
    const std::string& p = Path(path);
    // The path is handed over before it is tested, even when empty or missing. The result says
    // that the path exists, not that something opened it.
    h.OpenFile(p);
    return !p.empty() && os::PathExists(p);
}

}  // namespace

// The functions above have internal linkage, so the plug-in reaches them through these pointers
// alone; a new entry has to be assigned here as well. The dialog and scene entries are set by
// FillDialogTable and FillSceneTable.
void Host::FillCoreTable(TsHostTable& t) {
    t.alloc_clear = AllocClear;
    t.mem_free = MemFree;
    t.cpu_yield = CpuYield;
    t.string_from_utf8 = StringFromUtf8;
    t.string_copy = StringCopy;
    t.string_free = StringFree;
    t.filename_new = FilenameNew;
    t.filename_copy = FilenameCopy;
    t.filename_join = FilenameJoin;
    t.filename_get_string = FilenameGetString;
    t.filename_free = FilenameFree;
    t.container_new = ContainerNew;
    t.container_free = ContainerFree;
    t.container_get_bool = ContainerGetBool;
    t.container_get_int32 = ContainerGetInt32;
    t.container_get_float = ContainerGetFloat;
    t.container_set_bool = ContainerSetBool;
    t.container_set_int32 = ContainerSetInt32;
    t.container_set_float = ContainerSetFloat;
    t.resource_open = ResourceOpen;
    t.resource_free = ResourceFree;
    t.resource_load_string = ResourceLoadString;
    t.bitmap_alloc = BitmapAlloc;
    t.bitmap_init = BitmapInit;
    t.bitmap_free = BitmapFree;
    t.print = GePrint;
    t.message_dialog = GeMessageDialog;
    t.world_plugin_data_get = WorldGet;
    t.world_plugin_data_set = WorldSet;
    t.register_command = RegisterCommand;
    t.is_command_enabled = IsCommandEnabled;
    t.is_command_checked = IsCommandChecked;
    t.event_add = EventAdd;
    t.execute_file = ExecuteFile;
}

}  // namespace tshost
