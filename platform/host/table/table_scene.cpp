// The table's document, object, array, point and selection entries. Each checks the handles it is
// given before it touches them: an unknown one is a contract violation (Host::Violation), never a crash.
#include "host.h"

namespace tshost {
namespace {


Host& H() { return Host::Current(); }
// The host whose table this is: Host::Current() without the call, for the per-segment entry.
Host* g_host = nullptr;
Scene& S() { return Host::Current().scene; }

// WHAT with its article: "an object", "a selection".
void Unknown(const char* op, const char* what, const void* handle) {
    const std::string w = what;
    if (!handle)
        H().Violation(std::string(op) + " was given a null " + w.substr(w.find(' ') + 1));
    else
        H().Violation(std::string(op) + " was given " + w + " the host does not know");
}

// Names as the journal writes them; nothing behind an unknown handle is read.
std::string Name(const TsObject* o) {
    if (!o) return "null";
    return S().Knows(o) ? o->JournalName() : "unknown";
}
std::string SelectName(const TsSelect* s) {
    if (!s) return "null";
    return S().KnowsSelect(s) ? s->owner->JournalName() : "unknown";
}

bool Doc(const char* op, const TsDocument* d) {
    if (S().IsDocument(d)) return true;
    Unknown(op, "a document", d);
    return false;
}
bool Obj(const char* op, const TsObject* o) {
    if (S().Knows(o)) return true;
    Unknown(op, "an object", o);
    return false;
}
bool Arr(const char* op, const TsAtomArray* a) {
    if (S().KnowsArray(a)) return true;
    Unknown(op, "an atom array", a);
    return false;
}

// ---- the document

TsDocument* GetActiveDocument() {
    TS_JOURNAL("GetActiveDocument");
    return S().ActiveDocument();
}

uint8_t DocGetMode(const TsDocument* d, int32_t* out) {
    TS_JOURNAL("BaseDocument::GetMode");
    if (!Doc("BaseDocument::GetMode", d) || !out || H().HasFault(Fault::ModeUnreadable)) return false;
    *out = S().Mode();
    return true;
}

void DocGetActiveObjects(TsDocument* d, TsAtomArray* out, int32_t flags) {
    TS_JOURNAL("BaseDocument::GetActiveObjects", flags);
    if (!Doc("BaseDocument::GetActiveObjects", d) || !Arr("BaseDocument::GetActiveObjects", out)) return;
    out->entries = S().Active();
}

uint8_t DocStartUndo(TsDocument* d) {
    TS_JOURNAL("BaseDocument::StartUndo");
    if (!Doc("BaseDocument::StartUndo", d)) return false;
    return S().StartUndo();
}

uint8_t DocEndUndo(TsDocument* d) {
    TS_JOURNAL("BaseDocument::EndUndo");
    if (!Doc("BaseDocument::EndUndo", d)) return false;
    if (S().EndUndo()) return true;
    H().Violation("BaseDocument::EndUndo without an open undo group");
    return false;
}

uint8_t DocAddUndo(TsDocument* d, int32_t type, TsObject* o, uint8_t allowFromThread) {
    TS_JOURNAL("BaseDocument::AddUndo", type, Name(o), allowFromThread != 0);
    if (!Doc("BaseDocument::AddUndo", d) || !Obj("BaseDocument::AddUndo", o)) return false;
    if (S().OpenUndoGroups() == 0) {
        H().Violation("BaseDocument::AddUndo outside an undo group");
        return false;
    }
    // Only changes are modelled.
    if (type != TS_UNDOTYPE_CHANGE) return false;
    return S().AddUndo(*o);
}

uint8_t DocAutoKey(TsDocument* d, TsObject* clone, TsObject* o, uint8_t recursive, uint8_t pos, uint8_t scale,
                   uint8_t rot, uint8_t param, uint8_t pla) {
    TS_JOURNAL("BaseDocument::AutoKey", Name(clone), Name(o), recursive != 0, pos != 0, scale != 0, rot != 0,
               param != 0, pla != 0);
    if (!Doc("BaseDocument::AutoKey", d)) return false;
    Scene& s = S();
    // The host takes the clone over here: it keys from it, then frees it.
    const bool liveClone = s.IsLiveClone(clone) && H().Owns(clone, HandleKind::Clone);
    if (clone && !liveClone)
        H().Violation("BaseDocument::AutoKey was handed a clone that was released already or never made");
    const bool knownObject = s.Knows(o);
    if (o && !knownObject) Unknown("BaseDocument::AutoKey", "an object", o);
    AutoKeyCall call{Name(liveClone ? clone : nullptr), Name(knownObject ? o : nullptr), recursive != 0, pos != 0,
                     scale != 0, rot != 0, param != 0, pla != 0};
    if (clone && !liveClone) call.clone = "unknown";
    if (o && !knownObject) call.object = "unknown";
    s.AutoKey(liveClone ? clone : nullptr, knownObject ? o : nullptr, call);
    if (liveClone) {
        H().Release(clone, HandleKind::Clone);
        --H().live.clones;
        s.ReleaseClone(clone);
    }
    return liveClone && knownObject;
}

// ---- atom arrays

TsAtomArray* AtomArrayAlloc() {
    TS_JOURNAL("AtomArray::Alloc");
    if (H().HasFault(Fault::NoAtomArray)) return nullptr;
    TsAtomArray* a = S().NewArray();
    H().Adopt(a, HandleKind::AtomArray);
    ++H().live.atomArrays;
    return a;
}

void AtomArrayFree(TsAtomArray* a) {
    TS_JOURNAL("AtomArray::Free");
    if (!a) return;
    if (!H().Release(a, HandleKind::AtomArray)) return;
    --H().live.atomArrays;
    S().FreeArray(a);
}

int32_t AtomArrayGetCount(const TsAtomArray* a) {
    TS_JOURNAL("AtomArray::GetCount");
    if (!Arr("AtomArray::GetCount", a)) return 0;
    return int32_t(a->entries.size());
}

TsObject* AtomArrayGetIndex(const TsAtomArray* a, int32_t index) {
    TS_JOURNAL("AtomArray::GetIndex", index);
    if (!Arr("AtomArray::GetIndex", a)) return nullptr;
    if (index < 0 || size_t(index) >= a->entries.size()) return nullptr;
    return a->entries[size_t(index)];
}

// ---- atoms and objects

TsObject* AtomGetClone(const TsObject* o, int32_t flags, void* alias) {
    TS_JOURNAL("C4DAtom::GetClone", Name(o), flags, alias ? "alias" : "null");
    if (!Obj("C4DAtom::GetClone", o) || H().HasFault(Fault::CloneNull)) return nullptr;
    TsObject* c = S().Clone(*o);
    H().Adopt(c, HandleKind::Clone);
    ++H().live.clones;
    return c;
}

uint8_t AtomMessage(TsObject* o, int32_t type, void* data) {
    TS_JOURNAL("C4DAtom::Message", Name(o), type, data ? "data" : "null");
    if (!Obj("C4DAtom::Message", o)) return false;
    if (type == TS_MSG_UPDATE) ++o->updates;
    return true;
}

void GetVector(const char* op, const TsObject* o, TsVector TsObject::*v, TsVector* out) {
    if (!out) return;
    *out = Obj(op, o) ? o->*v : TsVector{0, 0, 0};
}
void SetVector(const char* op, TsObject* o, TsVector TsObject::*v, const TsVector* in) {
    if (Obj(op, o) && in) o->*v = *in;
}

void ObjectGetPos(const TsObject* o, TsVector* out) {
    TS_JOURNAL("BaseObject::GetPos", Name(o));
    GetVector("BaseObject::GetPos", o, &TsObject::pos, out);
}
void ObjectGetScale(const TsObject* o, TsVector* out) {
    TS_JOURNAL("BaseObject::GetScale", Name(o));
    GetVector("BaseObject::GetScale", o, &TsObject::scale, out);
}
void ObjectGetRot(const TsObject* o, TsVector* out) {
    TS_JOURNAL("BaseObject::GetRot", Name(o));
    GetVector("BaseObject::GetRot", o, &TsObject::rot, out);
}
void ObjectSetPos(TsObject* o, const TsVector* v) {
    TS_JOURNAL("BaseObject::SetPos", Name(o), v ? v->x : 0.0, v ? v->y : 0.0, v ? v->z : 0.0);
    SetVector("BaseObject::SetPos", o, &TsObject::pos, v);
}
void ObjectSetScale(TsObject* o, const TsVector* v) {
    TS_JOURNAL("BaseObject::SetScale", Name(o), v ? v->x : 0.0, v ? v->y : 0.0, v ? v->z : 0.0);
    SetVector("BaseObject::SetScale", o, &TsObject::scale, v);
}
void ObjectSetRot(TsObject* o, const TsVector* v) {
    TS_JOURNAL("BaseObject::SetRot", Name(o), v ? v->x : 0.0, v ? v->y : 0.0, v ? v->z : 0.0);
    SetVector("BaseObject::SetRot", o, &TsObject::rot, v);
}

// ---- points and selections

TsVector* PointGetW(TsObject* o, int32_t tag, int32_t flags) {
    TS_JOURNAL("PointObject::GetPointW", Name(o), tag, flags);
    if (!Obj("PointObject::GetPointW", o) || !o->pointObject || tag != TS_TPOINT) return nullptr;
    return o->PointData();
}

int32_t PointGetCount(const TsObject* o, int32_t tag) {
    TS_JOURNAL("PointObject::GetPointCount", Name(o), tag);
    if (!Obj("PointObject::GetPointCount", o) || !o->pointObject || tag != TS_TPOINT) return 0;
    return int32_t(o->points.size());
}

TsSelect* PointGetS(TsObject* o) {
    TS_JOURNAL("PointObject::GetPointS", Name(o));
    if (!Obj("PointObject::GetPointS", o) || !o->pointObject || !o->hasSelection) return nullptr;
    return &o->selection;
}

int32_t SelectGetCount(const TsSelect* s) {
    TS_JOURNAL("BaseSelect::GetCount", SelectName(s));
    if (!S().KnowsSelect(s)) {
        Unknown("BaseSelect::GetCount", "a selection", s);
        return 0;
    }
    return s->Count();
}

// Called once a segment, so its plain path is a few compares and calls nothing: the journal,
// the look-up of a selection not seen last and the report of a bad one take the slow path.
inline bool Range(Host& h, const TsSelect* s, int32_t segment, int32_t max, int32_t* first, int32_t* last) {
    const auto& segments = s->Segments();
    if (segment < 0 || size_t(segment) >= segments.size() || !first || !last) return false;
    if (h.HasFault(Fault::GetRangeFalse)) [[unlikely]]
        return false;
    const Segment& g = segments[size_t(segment)];
    *first = g.first;
    // The range is cut at the largest index the caller takes.
    *last = max > 0 && g.last > max - 1 ? max - 1 : g.last;
    return true;
}

[[gnu::noinline]] uint8_t SelectGetRangeSlow(const TsSelect* s, int32_t segment, int32_t max, int32_t* first,
                                             int32_t* last) {
    TS_JOURNAL("BaseSelect::GetRange", SelectName(s), segment, max);
    if (!S().KnowsSelect(s)) {
        Unknown("BaseSelect::GetRange", "a selection", s);
        return false;
    }
    return Range(H(), s, segment, max, first, last);
}

uint8_t SelectGetRange(const TsSelect* s, int32_t segment, int32_t max, int32_t* first, int32_t* last) {
    Host& h = *g_host;
    if (h.journal.Active() || !h.scene.IsLastSelect(s)) [[unlikely]]
        return SelectGetRangeSlow(s, segment, max, first, last);
    ++h.journal.calls;  // what TS_JOURNAL counts when it records nothing
    return Range(h, s, segment, max, first, last);
}

}  // namespace

void Host::FillSceneTable(TsHostTable& t) {
    g_host = &Host::Current();
    t.get_active_document = GetActiveDocument;
    t.doc_get_mode = DocGetMode;
    t.doc_get_active_objects = DocGetActiveObjects;
    t.doc_start_undo = DocStartUndo;
    t.doc_end_undo = DocEndUndo;
    t.doc_add_undo = DocAddUndo;
    t.doc_autokey = DocAutoKey;
    t.atomarray_alloc = AtomArrayAlloc;
    t.atomarray_free = AtomArrayFree;
    t.atomarray_get_count = AtomArrayGetCount;
    t.atomarray_get_index = AtomArrayGetIndex;
    t.atom_get_clone = AtomGetClone;
    t.atom_message = AtomMessage;
    t.object_get_pos = ObjectGetPos;
    t.object_get_scale = ObjectGetScale;
    t.object_get_rot = ObjectGetRot;
    t.object_set_pos = ObjectSetPos;
    t.object_set_scale = ObjectSetScale;
    t.object_set_rot = ObjectSetRot;
    t.point_get_w = PointGetW;
    t.point_get_count = PointGetCount;
    t.point_get_s = PointGetS;
    t.select_get_count = SelectGetCount;
    t.select_get_range = SelectGetRange;
}

}  // namespace tshost
