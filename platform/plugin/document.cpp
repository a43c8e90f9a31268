// Documents, scene objects and selections: each call goes straight to the host object.
#include "c4d.h"

namespace {
TsObject* H(const C4DAtom* a) { return a->Handle(); }
// A BaseDocument* is the host's document pointer under another type, so it is only cast, never
// wrapped. The const goes because const methods such as GetMode pass through here too.
TsDocument* D(const BaseDocument* d) { return reinterpret_cast<TsDocument*>(const_cast<BaseDocument*>(d)); }
}  // namespace

// The result is the host's clone under a cast, not a wrapper around it; trn is handed on
// unchanged.
C4DAtom* C4DAtom::GetClone(COPYFLAGS flags, AliasTrans* trn) {
    return reinterpret_cast<C4DAtom*>(g_tsHost->atom_get_clone(g_tsHost, H(this), Int32(flags), trn));
}
Bool C4DAtom::Message(Int32 type, void* data) { return g_tsHost->atom_message(g_tsHost, H(this), type, data) != 0; }

// Vector is the host's vector: each is filled or handed over in place.
Vector BaseObject::GetPos() const {
    // The host fills a local vector that is returned by value. Changing the result does not move
    // the object; it has to go back through SetPos, and the same holds for scale and rotation.
    Vector v;
    g_tsHost->object_get_pos(g_tsHost, H(this), &v);
    return v;
}
Vector BaseObject::GetScale() const {
    Vector v;
    g_tsHost->object_get_scale(g_tsHost, H(this), &v);
    return v;
}
Vector BaseObject::GetRot() const {
    Vector v;
    g_tsHost->object_get_rot(g_tsHost, H(this), &v);
    return v;
}
void BaseObject::SetPos(const Vector& v) { g_tsHost->object_set_pos(g_tsHost, H(this), &v); }
void BaseObject::SetScale(const Vector& v) { g_tsHost->object_set_scale(g_tsHost, H(this), &v); }
void BaseObject::SetRot(const Vector& v) { g_tsHost->object_set_rot(g_tsHost, H(this), &v); }

Vector* PointObject::GetPointW() {
    // This is the host's own pointer, with no copy and no length attached. GetPointCount asks
    // about the same Tpoint data, so take the index limit from there.
    return reinterpret_cast<Vector*>(g_tsHost->point_get_w(g_tsHost, H(this), Tpoint, 0));
}
Int32 PointObject::GetPointCount() const { return g_tsHost->point_get_count(g_tsHost, H(this), Tpoint); }
BaseSelect* PointObject::GetPointS() { return reinterpret_cast<BaseSelect*>(g_tsHost->point_get_s(g_tsHost, H(this))); }

Int32 BaseSelect::GetCount() const {
    return g_tsHost->select_get_count(g_tsHost, reinterpret_cast<const TsSelect*>(this));
}

AtomArray* AtomArray::Alloc() { return reinterpret_cast<AtomArray*>(g_tsHost->atomarray_alloc(g_tsHost)); }
// Takes the pointer by reference and clears it, so a null or already freed array is skipped.
// TapStepDialog::Command can thus call it at its end even when Alloc gave nothing.
void AtomArray::Free(AtomArray*& array) {
    if (array) g_tsHost->atomarray_free(g_tsHost, reinterpret_cast<TsAtomArray*>(array));
    array = nullptr;
}
Int32 AtomArray::GetCount() const {
    return g_tsHost->atomarray_get_count(g_tsHost, reinterpret_cast<const TsAtomArray*>(this));
}
C4DAtom* AtomArray::GetIndex(Int32 idx) const {
    // The index goes to the host without a check on this side; callers keep it from 0 to
    // GetCount() - 1.
    return reinterpret_cast<C4DAtom*>(
        g_tsHost->atomarray_get_index(g_tsHost, reinterpret_cast<const TsAtomArray*>(this), idx));
}

Int32 BaseDocument::GetMode() const {
    Int32 mode = 0;
    GeData data;
    // The mode is used only when the host reports success; otherwise the answer is what a default
    // GeData reads as.
    if (g_tsHost->doc_get_mode(g_tsHost, D(this), &mode)) data = GeData(mode);
    return data.GetInt32();
}
void BaseDocument::GetActiveObjects(AtomArray& selection, GETACTIVEOBJECTFLAGS flags) {
    g_tsHost->doc_get_active_objects(g_tsHost, D(this), reinterpret_cast<TsAtomArray*>(&selection), Int32(flags));
}
// TapStepDialog::Command opens the group before it handles the ID and closes it after EventAdd,
// both under the same test of doc, so the two calls stay paired.
Bool BaseDocument::StartUndo() { return g_tsHost->doc_start_undo(g_tsHost, D(this)) != 0; }
Bool BaseDocument::EndUndo() { return g_tsHost->doc_end_undo(g_tsHost, D(this)) != 0; }
Bool BaseDocument::AddUndo(UNDOTYPE type, void* data, Bool allowFromThread) {
    // The void* is cast straight back to C4DAtom, so the caller must pass a pointer to an atom and
    // not to some other data.
    return g_tsHost->doc_add_undo(g_tsHost, D(this), Int32(type), static_cast<C4DAtom*>(data)->Handle(),
                                  allowFromThread) != 0;
}
Bool BaseDocument::AutoKey(BaseList2D* undo, BaseList2D* op, Bool recursive, Bool pos, Bool scale, Bool rot, Bool param,
                           Bool pla) {
    // Either object may be null and then travels as a null handle. The five channel flags are
    // positional: position, scale, rotation, parameters, then point level.
    return g_tsHost->doc_autokey(g_tsHost, D(this), undo ? undo->Handle() : nullptr, op ? op->Handle() : nullptr,
                                 recursive, pos, scale, rot, param, pla) != 0;
}

BaseDocument* GetActiveDocument() { return reinterpret_cast<BaseDocument*>(g_tsHost->get_active_document(g_tsHost)); }
Bool IsCommandEnabled(Int32 id) { return g_tsHost->is_command_enabled(g_tsHost, id) != 0; }
Bool IsCommandChecked(Int32 id) { return g_tsHost->is_command_checked(g_tsHost, id) != 0; }
void EventAdd(EVENT flags) { g_tsHost->event_add(g_tsHost, Int32(flags)); }
Bool GeExecuteFile(const Filename& path) { return g_tsHost->execute_file(g_tsHost, path.Handle()) != 0; }
