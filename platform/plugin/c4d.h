// The platform's plug-in side: the classes and functions a plug-in is written against.
// Freestanding C++: no library headers beyond stddef/stdint/float. Every object here is either a
// thin owner of a host handle (String, Filename, BaseContainer, GeResource) or stands for a host
// object itself, its address being the host's handle (BaseDocument, BaseObject, AtomArray, ...).
#pragma once

#include <float.h>
#include <stddef.h>
#include <stdint.h>

#include "tapstep_host.h"

using Int32 = int32_t;
using UInt32 = uint32_t;
using Int = intptr_t;
using Float = double;
using Bool = bool;
using Char = char;

// Placement construction without <new>: a tag keeps it apart from the library's own form.
struct TsPlace {};
inline void* operator new(size_t, void* where, TsPlace) noexcept { return where; }

// The host's table, kept by the entry code at the first init action; null before and after.
extern const TsHostTable* g_tsHost;

// ---- values -------------------------------------------------------------------------------------

// Built on the host's vector, so that the getters fill it and the setters hand it over in place:
// a copy between the two read a component just written with a wider load, which stalls.
struct Vector : TsVector {
    constexpr Vector() : TsVector{0.0, 0.0, 0.0} {}
    constexpr Vector(Float ax, Float ay, Float az) : TsVector{ax, ay, az} {}
};
static_assert(sizeof(Vector) == sizeof(TsVector), "Vector must match the host's point layout");

enum class COPYFLAGS : Int32 { NONE = TS_COPYFLAGS_NONE, NO_HIERARCHY = TS_COPYFLAGS_NO_HIERARCHY };
enum class UNDOTYPE : Int32 { CHANGE = TS_UNDOTYPE_CHANGE };
enum class GETACTIVEOBJECTFLAGS : Int32 { NONE = TS_GETACTIVEOBJECTFLAGS_NONE };
enum class EVENT : Int32 { NONE = TS_EVENT_NONE };
enum class DLG_TYPE : Int32 { ASYNC = TS_DLG_TYPE_ASYNC };
enum class OPENDIALOGFLAGS : Int32 { NONE = TS_OPENDIALOGFLAGS_NONE };
enum class IMAGERESULT : Int32 {
    OK = TS_IMAGERESULT_OK,
    NOTEXISTING = TS_IMAGERESULT_NOTEXISTING,
    WRONGTYPE = TS_IMAGERESULT_WRONGTYPE,
    OUTOFMEMORY = TS_IMAGERESULT_OUTOFMEMORY,
    FILEERROR = TS_IMAGERESULT_FILEERROR
};
enum class PLUGINTYPE : Int32 { COMMAND = TS_PLUGINTYPE_COMMAND };
enum class GEMB : Int32 { OK = TS_GEMB_OK, ICONEXCLAMATION = TS_GEMB_ICONEXCLAMATION };
inline constexpr GEMB operator|(GEMB a, GEMB b) { return GEMB(Int32(a) | Int32(b)); }

enum class QUALIFIER : Int32 {
    NONE = TS_QUALIFIER_NONE,
    SHIFT = TS_QUALIFIER_SHIFT,
    CTRL = TS_QUALIFIER_CTRL,
    ALT = TS_QUALIFIER_ALT
};

constexpr Int32 API_VERSION = TS_API_VERSION;
constexpr Int32 CMD_ENABLED = TS_CMD_ENABLED;
constexpr Int32 MSG_UPDATE = TS_MSG_UPDATE;
constexpr Int32 Tpoint = TS_TPOINT;
constexpr Int32 DOCUMENT_MODE_POINTS = TS_DOCUMENT_MODE_POINTS;
constexpr Int32 DOCUMENT_MODE_EDGES = TS_DOCUMENT_MODE_EDGES;
constexpr Int32 DOCUMENT_MODE_POLYGONS = TS_DOCUMENT_MODE_POLYGONS;
constexpr Int32 DOCUMENT_MODE_OBJECTS = TS_DOCUMENT_MODE_OBJECTS;
constexpr Int32 AUTOKEY_COMMAND = TS_CMD_AUTOKEY;
constexpr Int32 FORMAT_METER = TS_FORMAT_METER;
constexpr Int32 FORMAT_FLOAT = TS_FORMAT_FLOAT;
constexpr Int32 FORMAT_DEGREE = TS_FORMAT_DEGREE;
constexpr Int32 FORMAT_INT = TS_FORMAT_INT;
constexpr Int32 INPUT_KEYBOARD = TS_INPUT_KEYBOARD;
constexpr Int32 INPUT_CHANNEL = TS_INPUT_CHANNEL;
constexpr Int32 INPUT_QUALIFIER = TS_INPUT_QUALIFIER;
constexpr Int32 LIMITMININT32 = -2147483647 - 1;
constexpr Int32 LIMITMAXINT32 = 2147483647;

// ---- memory -------------------------------------------------------------------------------------

// Zero-filled memory from the host, or null.
void* AllocClear(size_t size, const char* file, Int32 line);
void TsFreeMemory(void* block);

// Runs the destructor, then gives the memory back to the host.
template <class T>
void PrivateFreeWithDestructor(T* object) {
    if (!object) return;
    object->~T();
    TsFreeMemory(object);
}

// ---- strings and file names ---------------------------------------------------------------------

class String {
public:
    String() = default;
    // Built from an ASCII (UTF-8) literal; a string the host cannot make is the empty String.
    String(const char* text);
    String(const String& other);
    String& operator=(const String& other);
    ~String();

    static String Adopt(TsString* handle) {
        String s;
        s._h = handle;
        return s;
    }
    const TsString* Handle() const { return _h; }
    TsString* Release() {
        TsString* h = _h;
        _h = nullptr;
        return h;
    }

private:
    TsString* _h = nullptr;
};

class Filename {
public:
    Filename();
    Filename(const String& path);
    Filename(const Filename& other);
    Filename& operator=(const Filename& other);
    ~Filename();

    String GetString() const;
    friend Filename operator+(const Filename& folder, const Filename& name);

    static Filename Adopt(TsFilename* handle) {
        Filename f(0);
        f._h = handle;
        return f;
    }
    const TsFilename* Handle() const { return _h; }

private:
    explicit Filename(int) {}
    TsFilename* _h = nullptr;
};

// ---- containers and values ----------------------------------------------------------------------

class BaseContainer {
public:
    BaseContainer();
    ~BaseContainer();
    BaseContainer(const BaseContainer&) = delete;
    BaseContainer& operator=(const BaseContainer&) = delete;

    Bool GetBool(Int32 id, Bool preset = false) const;
    Int32 GetInt32(Int32 id, Int32 preset = 0) const;
    Float GetFloat(Int32 id, Float preset = 0.0) const;
    void SetBool(Int32 id, Bool b);
    void SetInt32(Int32 id, Int32 l);
    void SetFloat(Int32 id, Float v);

    // A view of a container that stays the host's: never freed through this object.
    struct View {};
    BaseContainer(View, const TsContainer* handle) : _h(const_cast<TsContainer*>(handle)), _owned(false) {}
    TsContainer* Handle() const { return _h; }

private:
    TsContainer* _h = nullptr;
    Bool _owned = true;
};

// The host's value holder: a type and a value.
class GeData {
public:
    enum Type : Int32 { NIL = 0, LONG = 15, REAL = 19, BOOL_ = 16 };
    GeData() = default;
    GeData(Int32 v) : _type(LONG), _l(v) {}
    GeData(Float v) : _type(REAL), _f(v) {}
    Int32 GetType() const { return _type; }
    Int32 GetInt32() const { return _type == LONG ? _l : (_type == REAL ? Int32(_f) : 0); }
    Float GetFloat() const { return _type == REAL ? _f : (_type == LONG ? Float(_l) : 0.0); }

private:
    Int32 _type = NIL;
    Int32 _l = 0;
    Float _f = 0.0;
};

// ---- resources and bitmaps ----------------------------------------------------------------------

class GeResource {
public:
    constexpr GeResource() = default;
    // Opens on the plug-in's resource folder.
    Bool Init();
    // Opens on a given folder; the flag asks the host to keep the path for later lookups.
    Bool Init(const Filename& path, Bool keepPath);
    void Free();
    const TsResource* Handle() const { return _h; }

private:
    TsResource* _h = nullptr;
};

// The plug-in's global resource, opened by the message hook; released by the entry code.
extern GeResource g_resource;

String GeLoadString(Int32 id);
Filename GeGetPluginPath();
Filename GeGetPluginResourcePath();

class BaseBitmap {
public:
    static BaseBitmap* Alloc();
    static void Free(BaseBitmap*& bmp);
    IMAGERESULT Init(const Filename& name);
    const TsBitmap* Handle() const { return reinterpret_cast<const TsBitmap*>(this); }
    BaseBitmap() = delete;
};

// A bitmap loaded from the resource folder for the length of a scope.
class AutoBitmap {
public:
    AutoBitmap(const String& name, Float pixelRatio = 1.0);
    ~AutoBitmap();
    AutoBitmap(const AutoBitmap&) = delete;
    AutoBitmap& operator=(const AutoBitmap&) = delete;
    operator BaseBitmap*() const { return _bmp; }
    Float GetPixelRatio() const { return _pixelRatio; }

private:
    BaseBitmap* _bmp = nullptr;
    Float _pixelRatio = 1.0;
};

// ---- console, message boxes, preferences --------------------------------------------------------

void GePrint(const String& line);
Int32 MessageDialog(const String& text);
Int32 MessageDialog(Int32 stringId);

// The container stored for the ID, or null; it stays the host's.
BaseContainer* GetWorldPluginData(Int32 id);
Bool SetWorldPluginData(Int32 id, const BaseContainer& bc, Bool add = true);

// ---- documents and objects ----------------------------------------------------------------------

class AliasTrans;
class BaseDocument;

// Scene objects are host objects: their addresses are the host's handles.
class C4DAtom {
public:
    C4DAtom* GetClone(COPYFLAGS flags, AliasTrans* trn);
    Bool Message(Int32 type, void* data = nullptr);
    TsObject* Handle() const { return reinterpret_cast<TsObject*>(const_cast<C4DAtom*>(this)); }
    C4DAtom() = delete;
};

class BaseList2D : public C4DAtom {};

class BaseObject : public BaseList2D {
public:
    Vector GetPos() const;
    Vector GetScale() const;
    Vector GetRot() const;
    void SetPos(const Vector& v);
    void SetScale(const Vector& v);
    void SetRot(const Vector& v);
};

class BaseSelect {
public:
    Int32 GetCount() const;
    Bool GetRange(Int32 seg, Int32 maxElements, Int32* a, Int32* b) const;
    BaseSelect() = delete;
};

// Asked once a segment, so it stays one indirect call.
// The table stays as TS_ACTION_INIT kept it while the plug-in runs, so these two answer the same
// throughout any call into the plug-in. Declared const, they let the compiler read the table and
// the entry once for a loop over the segments, not again after each call (which it would
// otherwise have to assume changed them).
using TsSelectGetRangeFn = decltype(TsHostTable::select_get_range);
__attribute__((const, noinline)) const TsHostTable* KeptTable();
__attribute__((const, noinline)) TsSelectGetRangeFn KeptSelectGetRange();

inline Bool BaseSelect::GetRange(Int32 seg, Int32 maxElements, Int32* a, Int32* b) const {
    return KeptSelectGetRange()(KeptTable(), reinterpret_cast<const TsSelect*>(this), seg, maxElements, a, b) != 0;
}

class PointObject : public BaseObject {
public:
    Vector* GetPointW();
    Int32 GetPointCount() const;
    BaseSelect* GetPointS();
};

class AtomArray {
public:
    static AtomArray* Alloc();
    static void Free(AtomArray*& array);
    Int32 GetCount() const;
    C4DAtom* GetIndex(Int32 idx) const;
    AtomArray() = delete;
};

class BaseDocument {
public:
    Int32 GetMode() const;
    void GetActiveObjects(AtomArray& selection, GETACTIVEOBJECTFLAGS flags);
    Bool StartUndo();
    Bool EndUndo();
    Bool AddUndo(UNDOTYPE type, void* data, Bool allowFromThread = false);
    Bool AutoKey(BaseList2D* undo, BaseList2D* op, Bool recursive, Bool pos, Bool scale, Bool rot, Bool param,
                 Bool pla);
    BaseDocument() = delete;
};

BaseDocument* GetActiveDocument();
Bool IsCommandEnabled(Int32 id);
Bool IsCommandChecked(Int32 id);
void EventAdd(EVENT flags = EVENT::NONE);
Bool GeExecuteFile(const Filename& path);

// ---- commands -----------------------------------------------------------------------------------

class GeDialog;

class BaseData {
public:
    BaseData() = default;
    virtual ~BaseData() = default;
    // Objects are freed through PrivateFreeWithDestructor; this keeps the library off the global
    // operator delete.
    static void operator delete(void*, size_t) {}
};

class CommandData : public BaseData {
public:
    virtual Bool Execute(BaseDocument* doc, GeDialog* parentManager);
    virtual Int32 GetState(BaseDocument* doc, GeDialog* parentManager);
    virtual Bool RestoreLayout(void* secret);
};

// Registers a command. False, without asking the host, when dat is null. When the host refuses,
// the platform destroys dat, so that the object is released once whatever the answer.
Bool RegisterCommandPlugin(Int32 id, const String& str, Int32 info, BaseBitmap* icon, const String& help,
                           CommandData* dat);

// ---- dialogs ------------------------------------------------------------------------------------

struct GadgetReference {
    Int32 id = 0;
    void* gadget = nullptr;
    GadgetReference(Int32 gadgetId) : id(gadgetId) {}
};

class GeDialog {
public:
    GeDialog();
    virtual ~GeDialog();
    GeDialog(const GeDialog&) = delete;
    GeDialog& operator=(const GeDialog&) = delete;
    static void operator delete(void*, size_t) {}

    virtual Bool CreateLayout();
    virtual Bool InitValues();
    virtual Bool Command(Int32 id, const BaseContainer& msg);
    virtual Bool AskClose();
    virtual void DestroyWindow();
    // The dispatcher: hands the host's dialog messages to the operations above.
    virtual Bool Message(Int32 message, Int32 id, const BaseContainer* data);

    Bool Open(DLG_TYPE dlgtype, Int32 pluginid, Int32 xpos, Int32 ypos, Int32 defaultw, Int32 defaulth, Int32 subid,
              OPENDIALOGFLAGS flags);
    Bool RestoreLayout(Int32 pluginid, Int32 subid, void* secret);
    Bool LoadDialogResource(Int32 id, GeResource* lr, Int32 flags);

    Bool SetFloat(const GadgetReference& gadget, Float value, Float min, Float max, Float step, Int32 format,
                  Float min2, Float max2, Bool quadscale, Bool tristate);
    Bool SetInt32(const GadgetReference& gadget, Int32 value, Int32 min, Int32 max, Int32 step, Bool tristate,
                  Int32 min2, Int32 max2);
    Bool SetBool(const GadgetReference& gadget, Bool value, Bool tristate);
    Bool SetString(const GadgetReference& gadget, const String& text, Bool tristate, Int32 flags);
    Bool Enable(const GadgetReference& gadget, Bool enabled);
    Bool GetFloat(const GadgetReference& gadget, Float& value) const;
    Bool GetInt32(const GadgetReference& gadget, Int32& value) const;
    Bool GetBool(const GadgetReference& gadget, Bool& value) const;

    void MenuFlushAll();
    void MenuSubBegin(const String& title);
    void MenuAddString(Int32 id, const String& text);
    void MenuAddSeparator(const String& text);
    void MenuSubEnd();
    void MenuFinished();
    void MenuInitString(Int32 id, Bool enabled, Bool checked);

    Bool GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res);

private:
    static uint8_t Dispatch(void* user, int32_t message, int32_t id, const TsContainer* data);
    TsDialog* _dlg = nullptr;
    Bool _layoutCreated = false;
};
