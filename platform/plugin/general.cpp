// Strings, file names, containers, resources, bitmaps, console and preferences.
#include "c4d.h"

// Gives the plug-in C++ classes over handles that the host allocates, reached through g_tsHost,
// which must be set before they are constructed. String and Filename own their handle: a copy asks
// the host for a new one, and Adopt takes over one the host has just returned. BaseContainer frees
// only a handle it owns, while BaseBitmap is the host's object under a cast. Paths start from the
// folder kept at the init action: GeGetPluginPath copies it, GeGetPluginResourcePath adds "res",
// and GeResource and AutoBitmap open from there.
const TsFilename* TsPluginFolder();

// Such a block comes from the host's allocator, so it goes back through TsFreeMemory and not
// through the C runtime's free.
void* AllocClear(size_t size, const char* file, Int32 line) {
    return g_tsHost->alloc_clear(g_tsHost, size, file, line);
}
void TsFreeMemory(void* block) { g_tsHost->mem_free(g_tsHost, block); }

// ---- String

String::String(const char* text) {
    // Counts bytes up to the terminator, not characters: "res" gives 3, and a two-byte UTF-8
    // letter counts as 2. Null text becomes an empty string of length 0.
    int32_t n = 0;
    if (text)
        while (text[n]) ++n;
    _h = g_tsHost->string_from_utf8(g_tsHost, text ? text : "", n);
}
String::String(const String& other) : _h(other._h ? g_tsHost->string_copy(g_tsHost, other._h) : nullptr) {}
String& String::operator=(const String& other) {
    if (this != &other) {
        // The copy is made before the old handle is released; a source without a handle leaves
        // this string without one.
        TsString* copy = other._h ? g_tsHost->string_copy(g_tsHost, other._h) : nullptr;
        if (_h) g_tsHost->string_free(g_tsHost, _h);
        _h = copy;
    }
    return *this;
}
String::~String() {
    if (_h) g_tsHost->string_free(g_tsHost, _h);
}

// ---- Filename

Filename::Filename() : _h(g_tsHost->filename_new(g_tsHost, nullptr)) {}
Filename::Filename(const String& path) : _h(g_tsHost->filename_new(g_tsHost, path.Handle())) {}
Filename::Filename(const Filename& other) : _h(g_tsHost->filename_copy(g_tsHost, other._h)) {}
Filename& Filename::operator=(const Filename& other) {
    if (this != &other) {
        TsFilename* copy = g_tsHost->filename_copy(g_tsHost, other._h);
        if (_h) g_tsHost->filename_free(g_tsHost, _h);
        _h = copy;
    }
    return *this;
}
Filename::~Filename() {
    if (_h) g_tsHost->filename_free(g_tsHost, _h);
}
String Filename::GetString() const { return String::Adopt(g_tsHost->filename_get_string(g_tsHost, _h)); }
Filename operator+(const Filename& folder, const Filename& name) {
    return Filename::Adopt(g_tsHost->filename_join(g_tsHost, folder._h, name._h));
}

// ---- BaseContainer

BaseContainer::BaseContainer() : _h(g_tsHost->container_new(g_tsHost)) {}
BaseContainer::~BaseContainer() {
    if (_owned && _h) g_tsHost->container_free(g_tsHost, _h);
}
Bool BaseContainer::GetBool(Int32 id, Bool preset) const {
    return g_tsHost->container_get_bool(g_tsHost, _h, id, preset) != 0;
}
Int32 BaseContainer::GetInt32(Int32 id, Int32 preset) const {
    return g_tsHost->container_get_int32(g_tsHost, _h, id, preset);
}
Float BaseContainer::GetFloat(Int32 id, Float preset) const {
    return g_tsHost->container_get_float(g_tsHost, _h, id, preset);
}
void BaseContainer::SetBool(Int32 id, Bool b) { g_tsHost->container_set_bool(g_tsHost, _h, id, b); }
void BaseContainer::SetInt32(Int32 id, Int32 l) { g_tsHost->container_set_int32(g_tsHost, _h, id, l); }
void BaseContainer::SetFloat(Int32 id, Float v) { g_tsHost->container_set_float(g_tsHost, _h, id, v); }

// ---- resources

Bool GeResource::Init() {
    Filename folder = GeGetPluginResourcePath();
    return Init(folder, true);
}
Bool GeResource::Init(const Filename& path, Bool keepPath) {
    (void)keepPath;  // the host always keeps the folder it opened on
    // Releasing first keeps a repeated Init from losing the earlier handle. If the open then
    // fails, the object holds nothing, not the earlier resource.
    Free();
    _h = g_tsHost->resource_open(g_tsHost, path.Handle());
    return _h != nullptr;
}
void GeResource::Free() {
    if (_h) g_tsHost->resource_free(g_tsHost, _h);
    // Cleared so that a second Free does nothing; both Init and the end action in c4d_main call
    // it.
    _h = nullptr;
}

String GeLoadString(Int32 id) {
    return String::Adopt(g_tsHost->resource_load_string(g_tsHost, g_resource.Handle(), id));
}

// The Filename frees what it adopts, so it must get a copy; the kept folder itself has to last
// until the end action.
Filename GeGetPluginPath() { return Filename::Adopt(g_tsHost->filename_copy(g_tsHost, TsPluginFolder())); }
Filename GeGetPluginResourcePath() { return GeGetPluginPath() + Filename(String("res")); }

// ---- bitmaps

BaseBitmap* BaseBitmap::Alloc() { return reinterpret_cast<BaseBitmap*>(g_tsHost->bitmap_alloc(g_tsHost)); }
void BaseBitmap::Free(BaseBitmap*& bmp) {
    if (bmp) g_tsHost->bitmap_free(g_tsHost, reinterpret_cast<TsBitmap*>(bmp));
    bmp = nullptr;
}
IMAGERESULT BaseBitmap::Init(const Filename& name) {
    return IMAGERESULT(g_tsHost->bitmap_init(g_tsHost, reinterpret_cast<TsBitmap*>(this), name.Handle()));
}

AutoBitmap::AutoBitmap(const String& name, Float pixelRatio) : _pixelRatio(pixelRatio) {
    Filename path = GeGetPluginResourcePath() + Filename(name);
    BaseBitmap* bmp = BaseBitmap::Alloc();
    // Free also clears bmp, so a bitmap that failed to load ends as a null _bmp, which the
    // destructor accepts.
    if (bmp && bmp->Init(path) != IMAGERESULT::OK) BaseBitmap::Free(bmp);
    _bmp = bmp;
}
AutoBitmap::~AutoBitmap() { BaseBitmap::Free(_bmp); }

// ---- console, message boxes, preferences

void GePrint(const String& line) { g_tsHost->print(g_tsHost, line.Handle()); }
Int32 MessageDialog(const String& text) {
    return g_tsHost->message_dialog(g_tsHost, text.Handle(), Int32(GEMB::OK | GEMB::ICONEXCLAMATION));
}
// An integer argument picks this overload and is looked up in g_resource; the about command passes
// IDS_ABOUT this way.
Int32 MessageDialog(Int32 stringId) { return MessageDialog(GeLoadString(stringId)); }

namespace {
// Room for the one view onto a host-owned container that GetWorldPluginData hands out.
alignas(BaseContainer) unsigned char s_worldView[sizeof(BaseContainer)];
}  // namespace

BaseContainer* GetWorldPluginData(Int32 id) {
    const TsContainer* h = g_tsHost->world_plugin_data_get(g_tsHost, id);
    if (!h) return nullptr;
    // Each successful call rebuilds the view in the same storage, so a pointer from an earlier
    // call then shows the newer container. Finish with one result before asking for the next, and
    // do not delete it.
    return new (s_worldView, TsPlace()) BaseContainer(BaseContainer::View(), h);
}
Bool SetWorldPluginData(Int32 id, const BaseContainer& bc, Bool add) {
    return g_tsHost->world_plugin_data_set(g_tsHost, id, bc.Handle(), add) != 0;
}
