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

Host& H() { return Host::Current(); }

template <class T>
T* Track(T* p, long& counter, HandleKind kind) {
    if (p) {
        H().Adopt(p, kind);
        ++counter;
    }
    return p;
}
// False, after a contract violation, for a handle the plug-in does not hold as this kind.
bool Untrack(const void* p, long& counter, HandleKind kind) {
    if (!p || !H().Release(p, kind)) return false;
    --counter;
    return true;
}
// What a release journals of its handle: nothing is read behind one the plug-in does not hold.
template <class T, class F>
std::string Released(const T* p, HandleKind kind, F text) {
    return !p || H().Owns(p, kind) ? Q(text(p)) : std::string("unknown");
}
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

void* AllocClear(size_t size, const char* file, int32_t line) {
    TS_JOURNAL("AllocClear", uint64_t(size), std::string(file ? file : "?") + ":" + std::to_string(line));
    if (H().HasFault(Fault::NoMemory)) return nullptr;
    return Track(std::calloc(1, size ? size : 1), H().live.memory, HandleKind::Memory);
}
void MemFree(void* block) {
    TS_JOURNAL("PrivateFreeWithDestructor");
    if (Untrack(block, H().live.memory, HandleKind::Memory)) std::free(block);
}
void CpuYield() {}

// ---- strings

TsString* StringFromUtf8(const char* text, int32_t length) {
    std::string s = text && length > 0 ? std::string(text, size_t(length)) : std::string();
    TS_JOURNAL("String::String", Q(s));
    if (H().HasFault(Fault::NoStringMemory)) return nullptr;
    return Track(new TsString{std::move(s)}, H().live.strings, HandleKind::String);
}
TsString* StringCopy(const TsString* s) {
    TS_JOURNAL("String::String", Q(Text(s)));
    if (H().HasFault(Fault::NoStringMemory)) return nullptr;
    return Track(new TsString{Text(s)}, H().live.strings, HandleKind::String);
}
void StringFree(TsString* s) {
    TS_JOURNAL("String::~String", Released(s, HandleKind::String, Text));
    if (Untrack(s, H().live.strings, HandleKind::String)) delete s;
}

// ---- file names

TsFilename* NewFilename(std::string path) { return Track(new TsFilename{std::move(path)}, H().live.filenames, HandleKind::Filename); }
TsFilename* FilenameNew(const TsString* path) {
    TS_JOURNAL("Filename::Filename", Q(Text(path)));
    return NewFilename(Text(path));
}
TsFilename* FilenameCopy(const TsFilename* f) {
    TS_JOURNAL("Filename::operator=", Q(Path(f)));
    return NewFilename(Path(f));
}
TsFilename* FilenameJoin(const TsFilename* folder, const TsFilename* name) {
    TS_JOURNAL("Filename::operator+", Q(Path(folder)), Q(Path(name)));
    const std::string& a = Path(folder);
    const std::string& b = Path(name);
    if (a.empty()) return NewFilename(b);
    if (b.empty()) return NewFilename(a);
    return NewFilename(a.back() == '/' || a.back() == '\\' ? a + b : a + "/" + b);
}
TsString* FilenameGetString(const TsFilename* f) {
    TS_JOURNAL("Filename::GetString", Q(Path(f)));
    if (H().HasFault(Fault::NoStringMemory)) return nullptr;
    return Track(new TsString{Path(f)}, H().live.strings, HandleKind::String);
}
void FilenameFree(TsFilename* f) {
    TS_JOURNAL("Filename::~Filename", Released(f, HandleKind::Filename, Path));
    if (Untrack(f, H().live.filenames, HandleKind::Filename)) delete f;
}

// ---- containers

TsContainer* ContainerNew() {
    TS_JOURNAL("BaseContainer::BaseContainer");
    return Track(new TsContainer{}, H().live.containers, HandleKind::Container);
}
void ContainerFree(TsContainer* c) {
    TS_JOURNAL("BaseContainer::~BaseContainer");
    if (Untrack(c, H().live.containers, HandleKind::Container)) delete c;
}
uint8_t ContainerGetBool(const TsContainer* c, int32_t key, uint8_t def) {
    TS_JOURNAL("BaseContainer::GetBool", key, def != 0);
    return C(c).GetBool(key, def != 0);
}
int32_t ContainerGetInt32(const TsContainer* c, int32_t key, int32_t def) {
    TS_JOURNAL("BaseContainer::GetInt32", key, def);
    return C(c).GetInt32(key, def);
}
double ContainerGetFloat(const TsContainer* c, int32_t key, double def) {
    TS_JOURNAL("BaseContainer::GetFloat", key, def);
    return C(c).GetFloat(key, def);
}
void ContainerSetBool(TsContainer* c, int32_t key, uint8_t v) {
    TS_JOURNAL("BaseContainer::SetBool", key, v != 0);
    if (c) c->c.Set(key, Value::Bool(v != 0));
}
void ContainerSetInt32(TsContainer* c, int32_t key, int32_t v) {
    TS_JOURNAL("BaseContainer::SetInt32", key, v);
    if (c) c->c.Set(key, Value::Int32(v));
}
void ContainerSetFloat(TsContainer* c, int32_t key, double v) {
    TS_JOURNAL("BaseContainer::SetFloat", key, v);
    if (c) c->c.Set(key, Value::Float(v));
}

// ---- resources

TsResource* ResourceOpen(const TsFilename* folder) {
    const std::string& path = Path(folder);
    TS_JOURNAL("GeResource::Init", Q(path));
    if (H().HasFault(Fault::ResourceUnreadable) || path.empty() || !os::IsDirectory(path)) return nullptr;
    auto r = std::make_unique<TsResource>();
    r->folder = path;
    const std::string table = path + "/strings.str";
    std::string text;
    if (os::PathExists(table)) {
        std::string error;
        if (!os::ReadFile(table, limits::kStringTable, text, error) ||
            !ParseStringTable(text, table, r->strings, error)) {
            H().Print("host: resource not opened: " + error);
            return nullptr;
        }
        r->table = table;
    }
    return Track(r.release(), H().live.resources, HandleKind::Resource);
}
void ResourceFree(TsResource* r) {
    TS_JOURNAL("GeResource::Free", Released(r, HandleKind::Resource, [](const TsResource* x) {
                   return x ? x->folder : std::string();
               }));
    if (Untrack(r, H().live.resources, HandleKind::Resource)) delete r;
}
TsString* ResourceLoadString(const TsResource* r, int32_t id) {
    TS_JOURNAL("GeLoadString", id);
    if (H().HasFault(Fault::NoStringMemory)) return nullptr;
    std::string text;  // the host's default for a string it does not have: empty
    if (r && !H().Owns(r, HandleKind::Resource))
        H().Violation("GeLoadString was given a resource the host does not know");
    else if (r) {
        auto it = r->strings.find(id);
        if (it != r->strings.end()) {
            text = it->second;
        } else if (!r->table.empty() && !r->reportedMissing) {
            // Once a table: an empty or incomplete one would otherwise show blank texts silently.
            r->reportedMissing = true;
            H().Print("host: " + r->table + ": no string with ID " + std::to_string(id));
        }
    }
    return Track(new TsString{text}, H().live.strings, HandleKind::String);
}

// ---- bitmaps

TsBitmap* BitmapAlloc() {
    TS_JOURNAL("BaseBitmap::Alloc");
    if (H().HasFault(Fault::NoBitmapMemory)) return nullptr;
    return Track(new TsBitmap{}, H().live.bitmaps, HandleKind::Bitmap);
}
int32_t BitmapInit(TsBitmap* b, const TsFilename* path) {
    TS_JOURNAL("BaseBitmap::Init", Q(Path(path)));
    if (!b) return TS_IMAGERESULT_FILEERROR;
    b->loaded = false;
    if (H().HasFault(Fault::IconUnreadable)) return TS_IMAGERESULT_FILEERROR;
    if (!os::PathExists(Path(path))) return TS_IMAGERESULT_NOTEXISTING;
    if (os::IsDirectory(Path(path))) return TS_IMAGERESULT_WRONGTYPE;  // the resource folder itself, when no name could be built
    std::string bytes, error;
    if (!os::ReadFile(Path(path), limits::kIconFile, bytes, error)) {
        H().Print("host: bitmap not loaded: " + error);
        return TS_IMAGERESULT_FILEERROR;
    }
    if (!os::DecodeTiffBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), b->image, error))
        return TS_IMAGERESULT_WRONGTYPE;
    b->loaded = true;
    return TS_IMAGERESULT_OK;
}
void BitmapFree(TsBitmap* b) {
    TS_JOURNAL("BaseBitmap::Free");
    if (Untrack(b, H().live.bitmaps, HandleKind::Bitmap)) delete b;
}

// ---- console and message boxes

void GePrint(const TsString* line) {
    TS_JOURNAL("GePrint", Q(Text(line)));
    H().Print(Text(line));
}
int32_t GeMessageDialog(const TsString* text, int32_t flags) {
    TS_JOURNAL("MessageDialog", Q(Text(text)), flags);
    H().ShowMessageBox(Text(text), flags);
    return 1;
}

// ---- preferences

const TsContainer* WorldGet(int32_t id) {
    TS_JOURNAL("GetWorldPluginData", id);
    return H().WorldDataView(id);
}
uint8_t WorldSet(int32_t id, const TsContainer* data, uint8_t add) {
    TS_JOURNAL("SetWorldPluginData", id, add != 0);
    if (!data) return false;
    return H().StoreWorldData(id, data->c);
}

// ---- commands

uint8_t RegisterCommand(const TsCommandPlugin* rec) {
    if (!rec) return false;
    TS_JOURNAL("RegisterCommandPlugin", rec->id, Q(Text(rec->name)), rec->info, rec->icon ? "icon" : "none",
               Q(Text(rec->help)));
    Host& h = H();
    if (h.HasFault(Fault::RegistrationRefused)) return false;
    if (rec->plugin_type != TS_PLUGINTYPE_COMMAND || !ts_api_is_compatible(rec->api_version) || !rec->object ||
        !rec->routes.destroy) {
        h.Violation("registration of plug-in " + std::to_string(rec->id) + " refused: incomplete record");
        return false;
    }
    if (h.FindCommand(rec->id)) {
        h.Print("host: registration refused: plug-in ID " + std::to_string(rec->id) + " is taken");
        return false;
    }
    return h.AddCommand(*rec);
}
uint8_t IsCommandEnabled(int32_t id) {
    TS_JOURNAL("IsCommandEnabled", id);
    return H().CommandEnabled(id);
}
uint8_t IsCommandChecked(int32_t id) {
    TS_JOURNAL("IsCommandChecked", id);
    return H().CommandChecked(id);
}
void EventAdd(int32_t flags) {
    TS_JOURNAL("EventAdd", flags);
    H().AddEvent();
}
uint8_t ExecuteFile(const TsFilename* path) {
    TS_JOURNAL("GeExecuteFile", Q(Path(path)));
    const std::string& p = Path(path);
    H().OpenFile(p);
    return !p.empty() && os::PathExists(p);
}

}  // namespace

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
