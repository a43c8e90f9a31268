// The table's document, object, array, point and selection entries. Each checks the handles it is
// given before it touches them: an unknown one is a contract violation (Host::Violation), never a crash.
//
// The hot entries, called once an object or once a segment, have two paths. While nothing watches
// the calls (Host::Watched: no journal recording, tracing or counting, no fault set) and the handle
// is one the scene knows at once (Scene::KnowsAtOnce and the like), the plain one does the entry's
// work alone and calls nothing. Otherwise the full one, out of line, journals, checks the handle
// in full and asks the faults, then does the same work.
#include "host.h"

namespace tshost {
namespace {

// WHAT with its article: "an object", "a selection".
[[gnu::cold, gnu::noinline]] void Unknown(Host& h, const char* op, const char* what, const void* handle) {
    // `what` must begin with its article and a space. For null the article is cut off at the first
    // space: "an atom array" becomes "was given a null atom array". Other handles keep the whole
    // phrase.
    const std::string w = what;
    if (!handle)
        h.Violation(std::string(op) + " was given a null " + w.substr(w.find(' ') + 1));
    else
        h.Violation(std::string(op) + " was given " + w + " the host does not know");
}

// Names as the journal writes them; nothing behind an unknown handle is read.
std::string Name(const Host& h, const TsObject* o) {
    if (!o) return "null";
    return h.scene.Knows(o) ? o->JournalName() : "unknown";
}
std::string SelectName(const Host& h, const TsSelect* s) {
    if (!s) return "null";
    // s->owner may be read only once the scene knows the selection; the journal then shows the
    // owning object's name.
    return h.scene.KnowsSelect(s) ? s->owner->JournalName() : "unknown";
}

// Doc, Obj and Arr report and answer false, and entries put them first in an || chain. The order
// matters: later operands may read through the handle or ask a fault, and must not run for an
// unknown one.
bool Doc(Host& h, const char* op, const TsDocument* d) {
    if (h.scene.IsDocument(d)) return true;
    Unknown(h, op, "a document", d);
    return false;
}
bool Obj(Host& h, const char* op, const TsObject* o) {
    if (h.scene.Knows(o)) return true;
    Unknown(h, op, "an object", o);
    return false;
}
bool Arr(Host& h, const char* op, const TsAtomArray* a) {
    if (h.scene.KnowsArray(a)) return true;
    Unknown(h, op, "an atom array", a);
    return false;
}

// ---- the document

TsDocument* GetActiveDocument(const TsHostTable* t) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "GetActiveDocument");
    return h.PluginDocument();
}

uint8_t DocGetMode(const TsHostTable* t, const TsDocument* d, int32_t* out) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::GetMode");
    if (!Doc(h, "BaseDocument::GetMode", d) || !out || h.HasFault(Fault::ModeUnreadable)) return false;
    *out = h.scene.Mode();
    return true;
}

void DocGetActiveObjects(const TsHostTable* t, TsDocument* d, TsAtomArray* out, int32_t flags) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::GetActiveObjects", flags);
    if (!Doc(h, "BaseDocument::GetActiveObjects", d) || !Arr(h, "BaseDocument::GetActiveObjects", out)) return;
    // Replaces what the array held instead of appending to it. The flags are journaled but do not
    // filter the list.
    out->entries = h.scene.Active();
}

uint8_t DocStartUndo(const TsHostTable* t, TsDocument* d) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::StartUndo");
    if (!Doc(h, "BaseDocument::StartUndo", d)) return false;
    return h.scene.StartUndo();
}

uint8_t DocEndUndo(const TsHostTable* t, TsDocument* d) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::EndUndo");
    if (!Doc(h, "BaseDocument::EndUndo", d)) return false;
    // Start and end must pair up: an end without an open group is a violation as well as a false
    // result.
    if (h.scene.EndUndo()) return true;
    h.Violation("BaseDocument::EndUndo without an open undo group");
    return false;
}

uint8_t DocAddUndo(const TsHostTable* t, TsDocument* d, int32_t type, TsObject* o, uint8_t allowFromThread) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::AddUndo", type, Name(h, o), allowFromThread != 0);
    if (!Doc(h, "BaseDocument::AddUndo", d) || !Obj(h, "BaseDocument::AddUndo", o)) return false;
    // StartUndo has to come first. The group is checked before the type, so a call outside a group
    // is a violation even for a type that would be turned down anyway.
    if (h.scene.OpenUndoGroups() == 0) {
        h.Violation("BaseDocument::AddUndo outside an undo group");
        return false;
    }
    // Only changes are modelled.
    if (type != TS_UNDOTYPE_CHANGE) return false;
    return h.scene.AddUndo(*o);
}

uint8_t DocAutoKey(const TsHostTable* t, TsDocument* d, TsObject* clone, TsObject* o, uint8_t recursive, uint8_t pos,
                   uint8_t scale, uint8_t rot, uint8_t param, uint8_t pla) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseDocument::AutoKey", Name(h, clone), Name(h, o), recursive != 0, pos != 0, scale != 0,
               rot != 0, param != 0, pla != 0);
    // Returning here comes before the takeover below, so after a call with an unknown document the
    // clone still belongs to the plug-in.
    if (!Doc(h, "BaseDocument::AutoKey", d)) return false;
    Scene& s = h.scene;
    // The host takes the clone over here: it keys from it, then frees it.
    const bool liveClone = s.IsLiveClone(clone) && h.Owns(clone, HandleKind::Clone);
    if (clone && !liveClone)
        h.Violation("BaseDocument::AutoKey was handed a clone that was released already or never made");
    // A null object is not reported as unknown, yet it still makes the result false.
    const bool knownObject = s.Knows(o);
    if (o && !knownObject) Unknown(h, "BaseDocument::AutoKey", "an object", o);
    // The names are built now because JournalName reads the clone, which is gone after
    // ReleaseClone. Handles that failed their check are passed as null, so nothing behind them is
    // read.
    AutoKeyCall call{Name(h, liveClone ? clone : nullptr),
                     Name(h, knownObject ? o : nullptr),
                     recursive != 0,
                     pos != 0,
                     scale != 0,
                     rot != 0,
                     param != 0,
                     pla != 0};
    // Name gave "null" for the handle replaced above; this restores the difference between a null
    // handle and an unknown one.
    if (clone && !liveClone) call.clone = "unknown";
    if (o && !knownObject) call.object = "unknown";
    // Called even when the clone or object was refused, with null in its place, so the scene
    // receives the call and its flags either way.
    s.AutoKey(liveClone ? clone : nullptr, knownObject ? o : nullptr, call);
    // A live clone is used up even if the object was unknown and the result is false. The plug-in
    // must not touch it afterwards; handing it over again is reported as a violation.
    if (liveClone) {
        h.Release(clone, HandleKind::Clone);
        --h.live.clones;
        s.ReleaseClone(clone);
    }
    return liveClone && knownObject;
}

// ---- atom arrays

TsAtomArray* AtomArrayAlloc(const TsHostTable* t) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "AtomArray::Alloc");
    if (h.HasFault(Fault::NoAtomArray)) return nullptr;
    TsAtomArray* a = h.scene.NewArray();
    // Adoption and count are done by hand, as Track does in the core table; AtomArrayFree undoes
    // both before the scene frees the array.
    h.Adopt(a, HandleKind::AtomArray);
    ++h.live.atomArrays;
    return a;
}

void AtomArrayFree(const TsHostTable* t, TsAtomArray* a) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "AtomArray::Free");
    if (!a) return;
    // A refused release stops here, so neither the count nor the scene sees an array the plug-in
    // does not hold.
    if (!h.Release(a, HandleKind::AtomArray)) return;
    --h.live.atomArrays;
    h.scene.FreeArray(a);
}

int32_t AtomArrayGetCount(const TsHostTable* t, const TsAtomArray* a) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "AtomArray::GetCount");
    if (!Arr(h, "AtomArray::GetCount", a)) return 0;
    return int32_t(a->entries.size());
}

inline TsObject* Index(Host& h, const TsAtomArray* a, int32_t index) {
    if (!Arr(h, "AtomArray::GetIndex", a)) return nullptr;
    // An index outside the array is no violation: with 3 entries, 0 to 2 answer an object, while
    // -1 and 3 answer null.
    if (index < 0 || size_t(index) >= a->entries.size()) return nullptr;
    return a->entries[size_t(index)];
}

[[gnu::noinline]] TsObject* AtomArrayGetIndexFull(Host& h, const TsAtomArray* a, int32_t index) {
    TS_JOURNAL(h.journal, "AtomArray::GetIndex", index);
    return Index(h, a, index);
}

TsObject* AtomArrayGetIndex(const TsHostTable* t, const TsAtomArray* a, int32_t index) {
    Host& h = Host::Of(t);
    // Failing the quick test does not make the handle wrong; it sends the call to the full check,
    // which decides. The plain path repeats the work of Index, so a change to one must be made in
    // both.
    if (h.Watched() || !h.scene.KnowsArrayAtOnce(a)) [[unlikely]]
        return AtomArrayGetIndexFull(h, a, index);
    if (index < 0 || size_t(index) >= a->entries.size()) return nullptr;
    return a->entries[size_t(index)];
}

// ---- atoms and objects

TsObject* AtomGetClone(const TsHostTable* t, const TsObject* o, int32_t flags, void* alias) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "C4DAtom::GetClone", Name(h, o), flags, alias ? "alias" : "null");
    if (!Obj(h, "C4DAtom::GetClone", o) || h.HasFault(Fault::CloneNull)) return nullptr;
    TsObject* c = h.scene.Clone(*o);
    // The clone now belongs to the plug-in and counts as live until DocAutoKey takes it over.
    h.Adopt(c, HandleKind::Clone);
    ++h.live.clones;
    return c;
}

inline uint8_t Message(Host& h, TsObject* o, int32_t type) {
    if (!Obj(h, "C4DAtom::Message", o)) return false;
    // Only the update message has an effect, a count on the object. Other types are accepted with
    // true. AtomMessage repeats this line on its plain path and has to stay in step.
    if (type == TS_MSG_UPDATE) ++o->updates;
    return true;
}

[[gnu::noinline]] uint8_t AtomMessageFull(Host& h, TsObject* o, int32_t type, void* data) {
    TS_JOURNAL(h.journal, "C4DAtom::Message", Name(h, o), type, data ? "data" : "null");
    return Message(h, o, type);
}

uint8_t AtomMessage(const TsHostTable* t, TsObject* o, int32_t type, void* data) {
    Host& h = Host::Of(t);
    if (h.Watched() || !h.scene.KnowsAtOnce(o)) [[unlikely]]
        return AtomMessageFull(h, o, type, data);
    if (type == TS_MSG_UPDATE) ++o->updates;
    return true;
}

// `v` selects the field (pos, scale or rot), so one body serves the three getters. An unknown
// object yields 0,0,0, leaving the caller no unset vector; with a null `out` the object is not
// checked.
inline void GetVector(Host& h, const char* op, const TsObject* o, TsVector TsObject::*v, TsVector* out) {
    if (!out) return;
    *out = Obj(h, op, o) ? o->*v : TsVector{0, 0, 0};
}
inline void SetVector(Host& h, const char* op, TsObject* o, TsVector TsObject::*v, const TsVector* in) {
    // The object is tested first, so an unknown one is reported even when the vector is null. A
    // known object with a null vector stays as it is.
    if (Obj(h, op, o) && in) o->*v = *in;
}

[[gnu::noinline]] void GetVectorFull(Host& h, const char* op, const TsObject* o, TsVector TsObject::*v, TsVector* out) {
    TS_JOURNAL(h.journal, op, Name(h, o));
    GetVector(h, op, o, v, out);
}
[[gnu::noinline]] void SetVectorFull(Host& h, const char* op, TsObject* o, TsVector TsObject::*v, const TsVector* in) {
    // A null vector is journaled as 0, 0, 0, the same as a real zero vector.
    TS_JOURNAL(h.journal, op, Name(h, o), in ? in->x : 0.0, in ? in->y : 0.0, in ? in->z : 0.0);
    SetVector(h, op, o, v, in);
}

// A getter or setter of a vector: the plain path is the copy.
inline void Get(const TsHostTable* t, const char* op, const TsObject* o, TsVector TsObject::*v, TsVector* out) {
    Host& h = Host::Of(t);
    // A null `out` also leaves the plain path, which copies without a test. With a known object,
    // the copy below gives the same result as GetVector.
    if (h.Watched() || !h.scene.KnowsAtOnce(o) || !out) [[unlikely]]
        return GetVectorFull(h, op, o, v, out);
    *out = o->*v;
}
inline void Set(const TsHostTable* t, const char* op, TsObject* o, TsVector TsObject::*v, const TsVector* in) {
    Host& h = Host::Of(t);
    if (h.Watched() || !h.scene.KnowsAtOnce(o) || !in) [[unlikely]]
        return SetVectorFull(h, op, o, v, in);
    o->*v = *in;
}

// The six entries from here on differ only in the operation's name and the field they pick. The
// name serves both the journal and the violation text, so it must match the call it stands for.
void ObjectGetPos(const TsHostTable* t, const TsObject* o, TsVector* out) {
    Get(t, "BaseObject::GetPos", o, &TsObject::pos, out);
}
void ObjectGetScale(const TsHostTable* t, const TsObject* o, TsVector* out) {
    Get(t, "BaseObject::GetScale", o, &TsObject::scale, out);
}
void ObjectGetRot(const TsHostTable* t, const TsObject* o, TsVector* out) {
    Get(t, "BaseObject::GetRot", o, &TsObject::rot, out);
}
void ObjectSetPos(const TsHostTable* t, TsObject* o, const TsVector* v) {
    Set(t, "BaseObject::SetPos", o, &TsObject::pos, v);
}
void ObjectSetScale(const TsHostTable* t, TsObject* o, const TsVector* v) {
    Set(t, "BaseObject::SetScale", o, &TsObject::scale, v);
}
void ObjectSetRot(const TsHostTable* t, TsObject* o, const TsVector* v) {
    Set(t, "BaseObject::SetRot", o, &TsObject::rot, v);
}

// ---- points and selections

TsVector* PointGetW(const TsHostTable* t, TsObject* o, int32_t tag, int32_t flags) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "PointObject::GetPointW", Name(h, o), tag, flags);
    // The result points at the object's points and is not const, so the plug-in can change them
    // without a further table call. PointGetCount gives the number of points and answers 0 for the
    // same refusals.
    if (!Obj(h, "PointObject::GetPointW", o) || !o->pointObject || tag != TS_TPOINT) return nullptr;
    return o->PointData();
}

int32_t PointGetCount(const TsHostTable* t, const TsObject* o, int32_t tag) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "PointObject::GetPointCount", Name(h, o), tag);
    if (!Obj(h, "PointObject::GetPointCount", o) || !o->pointObject || tag != TS_TPOINT) return 0;
    return int32_t(o->points.size());
}

TsSelect* PointGetS(const TsHostTable* t, TsObject* o) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "PointObject::GetPointS", Name(h, o));
    if (!Obj(h, "PointObject::GetPointS", o) || !o->pointObject || !o->hasSelection) return nullptr;
    // The selection is part of the object: nothing is allocated or counted, there is nothing to
    // free, and the pointer is good only as long as the object exists.
    return &o->selection;
}

int32_t SelectGetCount(const TsHostTable* t, const TsSelect* s) {
    Host& h = Host::Of(t);
    TS_JOURNAL(h.journal, "BaseSelect::GetCount", SelectName(h, s));
    if (!h.scene.KnowsSelect(s)) {
        Unknown(h, "BaseSelect::GetCount", "a selection", s);
        return 0;
    }
    return s->Count();
}

inline bool Range(const TsSelect* s, int32_t segment, int32_t max, int32_t* first, int32_t* last) {
    const auto& segments = s->Segments();
    if (segment < 0 || size_t(segment) >= segments.size() || !first || !last) return false;
    // With a segment 4 to 9, a max of 8 gives 4 to 7, while a max of 0 or less leaves 4 to 9
    // uncut. A segment that starts beyond the limit keeps its first, so last comes out smaller: 9
    // to 12 with max 5 gives 9 and 4.
    const Segment& g = segments[size_t(segment)];
    *first = g.first;
    // The range is cut at the largest index the caller takes.
    *last = max > 0 && g.last > max - 1 ? max - 1 : g.last;
    return true;
}

[[gnu::noinline]] uint8_t SelectGetRangeFull(Host& h, const TsSelect* s, int32_t segment, int32_t max, int32_t* first,
                                             int32_t* last) {
    TS_JOURNAL(h.journal, "BaseSelect::GetRange", SelectName(h, s), segment, max);
    if (!h.scene.KnowsSelect(s)) {
        Unknown(h, "BaseSelect::GetRange", "a selection", s);
        return false;
    }
    // This fault is asked on the full path alone. That is enough, because a fault being set makes
    // Watched true and sends the call here.
    if (h.HasFault(Fault::GetRangeFalse)) return false;
    return Range(s, segment, max, first, last);
}

uint8_t SelectGetRange(const TsHostTable* t, const TsSelect* s, int32_t segment, int32_t max, int32_t* first,
                       int32_t* last) {
    Host& h = Host::Of(t);
    if (h.Watched() || !h.scene.KnowsSelectAtOnce(s)) [[unlikely]]
        return SelectGetRangeFull(h, s, segment, max, first, last);
    return Range(s, segment, max, first, last);
}

}  // namespace

// Beside get_active_document, which answers the same: the fault is the table's to ask.
TsDocument* Host::PluginDocument() { return HasFault(Fault::NoActiveDocument) ? nullptr : scene.Document(); }

// Sets the scene's part of the table. The entries with two paths are assigned in their plain form,
// which turns to the full one by itself, so the plug-in holds the same pointer whether or not
// calls are watched.
void Host::FillSceneTable(TsHostTable& t) {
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
