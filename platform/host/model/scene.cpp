/*
 * Keeps the state behind the plug-in's handles: objects, clones, selections, atom arrays, undo
 * groups and autokeys. Objects and clones are built in the slab, whose slots stay at fixed
 * addresses, so a handle is checked by comparing numbers before anything is read through it. A
 * successful check is remembered in the last-handle fields, which ending an object or array must
 * clear again. Undo and redo pass groups of snapshots between two stacks, each pass storing the
 * state it replaces. Snapshots point at objects without owning them, so emptying the scene drops
 * both stacks as well.
 */
#include "model/scene.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---- selections

namespace {
// The segments' indices as sorted runs, merged where they overlap or touch.
std::vector<tshost::Segment> Runs(const std::vector<tshost::Segment>& segments) {
    // Reversed segments must go before the sort, as the merge below relies on first <= last. For
    // example {5,7}, {1,3}, {4,4} sorts to 1-3, 4-4, 5-7 and merges into the single run 1-7.
    std::vector<tshost::Segment> sorted;
    for (const auto& s : segments)
        if (s.first <= s.last) sorted.push_back(s);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<tshost::Segment> runs;
    // Comparing in 64 bits keeps last + 1 from overflowing when a run ends at the largest Int32.
    // The max matters for a segment lying inside the previous run: 1-9 then 2-3 must stay 1-9.
    for (const auto& s : sorted) {
        if (!runs.empty() && int64_t(s.first) <= int64_t(runs.back().last) + 1)
            runs.back().last = std::max(runs.back().last, s.last);
        else
            runs.push_back(s);
    }
    return runs;
}

// Expects merged runs, otherwise shared indices would count twice. The run 0 to INT32_MAX holds
// one index more than an Int32 can express, hence the 64-bit sum and the cap.
int32_t CountOf(const std::vector<tshost::Segment>& runs) {
    int64_t count = 0;
    for (const auto& r : runs) count += int64_t(r.last) - r.first + 1;
    return int32_t(std::min<int64_t>(count, INT32_MAX));
}
}  // namespace

void TsSelect::Set(const std::vector<tshost::Segment>& segments) {
    segments_ = Runs(segments);
    count_ = CountOf(segments_);
}

void TsSelect::SetSegmentsAsGiven(std::vector<tshost::Segment> segments) {
    // Counted through a merged copy, so Count() still means distinct indices, and before the move
    // below empties the argument.
    count_ = CountOf(Runs(segments));
    segments_ = std::move(segments);
}

// ---- objects

tshost::ObjectState TsObject::State() const { return {pos, scale, rot, points, selection.Segments()}; }

// Name, flags, update count and selection owner stay as they are. Assigning the points may
// reallocate them, so an address taken from PointData() earlier may no longer hold.
void TsObject::Restore(const tshost::ObjectState& s) {
    pos = s.pos;
    scale = s.scale;
    rot = s.rot;
    points = s.points;
    // The snapshot's segments are what the selection held: a set stays a set.
    selection.SetSegmentsAsGiven(s.segments);
}

namespace tshost {

// ---- the slab

namespace {
constexpr size_t kFirstBlock = 64, kLargestBlock = size_t(1) << 16;
}

ObjectSlab::~ObjectSlab() {
    // Slot's own destructor is empty because its object sits in a union, so delete[] alone would
    // leak the strings and vectors of live objects. Slots already ended are skipped, or they would
    // be destroyed twice.
    for (const Block& b : blocks_) {
        for (size_t i = 0; i < b.used; ++i)
            if (b.slots[i].live) b.slots[i].object.~TsObject();
        delete[] b.slots;
    }
}

ObjectSlab::Slot* ObjectSlab::Fresh() {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().size) {
        // Each block twice the last, so that a large scene needs few of them.
        const size_t size = blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
        // Only raw slots are made here, no TsObject yet. When blocks_ grows it copies the Block
        // records, while the slot arrays they point to stay put.
        blocks_.push_back({new Slot[size], 0, size});
    }
    Block& b = blocks_.back();
    // The used count must rise before the block is copied to recent_: In() checks addresses
    // against the copy's own count and would miss the new slot.
    Slot* s = &b.slots[b.used++];
    // The newest objects are the likeliest to be asked about next.
    recent_ = b;
    return s;
}

TsObject* ObjectSlab::Make() {
    Slot* s = Fresh();
    new (&s->object) TsObject();
    s->live = true;
    return &s->object;
}

TsObject* ObjectSlab::Make(const TsObject& from) {
    Slot* s = Fresh();
    new (&s->object) TsObject(from);
    // Set only once the copy is complete. If the constructor throws, the slot stays taken but
    // dead, and the destructor leaves it alone.
    s->live = true;
    return &s->object;
}

// An address inside the object but not at its start, an object already ended or a foreign pointer
// is ignored.
void ObjectSlab::End(TsObject* o) {
    Slot* s = Find(reinterpret_cast<uintptr_t>(o));
    if (!s || !s->live || &s->object != o) return;
    o->~TsObject();
    s->live = false;
}

// Finds dead slots too, as used never shrinks; callers test live themselves.
ObjectSlab::Slot* ObjectSlab::Search(uintptr_t a) const {
    for (const Block& b : blocks_)
        if (Slot* s = In(b, a)) {
            recent_ = b;
            return s;
        }
    return nullptr;
}

// ---- the scene

Scene::Scene() { doc_.scene = this; }

Scene::~Scene() {
    // Frees the arrays nobody handed back, not the objects they list; those and any remaining
    // clones end with slab_.
    for (const TsAtomArray* a : arrays_) delete a;
}

void Scene::Register(TsObject* o) { o->selection.owner = o; }

// Must run before the slab ends the object. Knows() and KnowsSelect() accept a remembered address
// without asking the slab, so one left here would let a dead handle pass.
void Scene::Unregister(const TsObject* o) {
    if (lastObject_ == o) lastObject_ = nullptr;
    if (lastSelect_ == &o->selection) lastSelect_ = nullptr;
}

TsObject* Scene::AddObject(const std::string& name, TsVector pos, TsVector scale, TsVector rot) {
    TsObject* o = slab_.Make();
    o->name = name;
    o->pos = pos;
    o->scale = scale;
    o->rot = rot;
    Register(o);
    objects_.push_back(o);
    return o;
}

TsObject* Scene::AddPointObject(const std::string& name, std::vector<TsVector> points, std::vector<Segment> selection) {
    TsObject* o = slab_.Make();
    o->name = name;
    o->pointObject = true;
    o->points = std::move(points);
    // Exactly as long as it has points: a write past the end meets the sanitizer, not spare room.
    o->points.shrink_to_fit();
    o->selection.Set(selection);
    Register(o);
    objects_.push_back(o);
    return o;
}

TsObject* Scene::Find(const std::string& name) const {
    for (TsObject* o : objects_)
        if (o->name == name) return o;
    return nullptr;
}

// Active list, snapshots and objects_ all hold plain pointers to the objects ended here, so they
// are emptied together. Clones and atom arrays are kept.
void Scene::Clear() {
    for (TsObject* o : objects_) {
        Unregister(o);
        slab_.End(o);
    }
    objects_.clear();
    active_.clear();
    open_.clear();
    undo_.clear();
    redo_.clear();
    handOvers_.clear();
    keys_.clear();
}

// Only the exact address of a live object is one: a pointer into the middle of a slot (its
// selection, say) is not.
bool Scene::LookUp(const TsObject* o) const {
    if (slab_.Holding(o) != o) return false;
    lastObject_ = o;
    return true;
}

bool Scene::LookUpSelect(const TsSelect* s) const {
    // Holding() accepts any address within a live slot, which is how a selection leads to its
    // object; the exact comparison then rejects other members' addresses.
    const TsObject* o = slab_.Holding(s);
    if (!o || !o->pointObject || &o->selection != s) return false;
    lastSelect_ = s;
    return true;
}

bool Scene::LookUpArray(const TsAtomArray* a) const {
    if (!arrays_.count(a)) return false;
    lastArray_ = a;
    return true;
}

// ---- clones and arrays

TsObject* Scene::Clone(const TsObject& o) {
    // The copied selection still names the source as its owner until Register() points it at the
    // clone.
    TsObject* c = slab_.Make(o);
    c->isClone = true;
    c->updates = 0;
    Register(c);
    clones_.insert(c);
    return c;
}

bool Scene::ReleaseClone(TsObject* clone) {
    // Checks clones_ rather than the slab, so a scene object is refused, as is a clone released
    // before.
    if (!IsLiveClone(clone)) return false;
    Unregister(clone);
    clones_.erase(clone);
    slab_.End(clone);
    return true;
}

TsAtomArray* Scene::NewArray() {
    auto* a = new TsAtomArray;
    arrays_.insert(a);
    return a;
}

bool Scene::FreeArray(TsAtomArray* a) {
    if (!KnowsArray(a)) return false;
    arrays_.erase(a);
    // KnowsArray() has just remembered this address, so without the reset the freed array would go
    // on being accepted.
    if (lastArray_ == a) lastArray_ = nullptr;
    delete a;
    return true;
}

// ---- undo

bool Scene::StartUndo() {
    // Only the outermost start begins a new group; nested ones just raise the depth and add to the
    // same group.
    if (undoDepth_++ == 0) open_.clear();
    return true;
}

bool Scene::EndUndo() {
    if (undoDepth_ == 0) return false;
    // An inner end only lowers the depth. A group without snapshots is dropped and leaves the redo
    // steps intact, while a recorded one makes them obsolete.
    if (--undoDepth_ == 0 && !open_.empty()) {
        undo_.push_back(std::move(open_));
        open_.clear();
        redo_.clear();
    }
    return true;
}

bool Scene::AddUndo(TsObject& o) {
    // A clone goes away with its hand-over: an undo step could not bring it back.
    if (undoDepth_ == 0 || o.isClone) return false;
    // The same object may be added repeatedly in one group; each call keeps its own snapshot, and
    // Apply() relies on their order.
    open_.push_back({&o, o.State()});
    return true;
}

// Puts each snapshot's state into its object; answers what it replaced, in the group's order.
Scene::Group Scene::Apply(Group& group, bool lastFirst) {
    // Say x was 0, snapshot, 1, snapshot, 2: the group is [0, 1]. Undo runs backwards, restoring 1
    // then 0, and returns [1, 2]. Redo runs forwards over that, ends at 2 and returns [0, 1]
    // again. Undoing forwards would end at 1.
    Group replaced(group.size(), Snapshot{nullptr, {}});
    for (size_t k = 0; k < group.size(); ++k) {
        const size_t i = lastFirst ? group.size() - 1 - k : k;
        replaced[i] = {group[i].object, group[i].object->State()};
        group[i].object->Restore(group[i].state);
    }
    return replaced;
}

bool Scene::Undo() {
    if (undoDepth_ != 0 || undo_.empty()) return false;
    Group g = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(Apply(g, true));
    return true;
}

bool Scene::Redo() {
    if (undoDepth_ != 0 || redo_.empty()) return false;
    Group g = std::move(redo_.back());
    redo_.pop_back();
    // Goes straight onto the undo stack, not through EndUndo(), which would discard the remaining
    // redo steps.
    undo_.push_back(Apply(g, false));
    return true;
}

std::vector<const TsObject*> Scene::LastUndoGroup() const {
    std::vector<const TsObject*> v;
    if (!undo_.empty())
        for (const auto& s : undo_.back()) v.push_back(s.object);
    return v;
}

// ---- autokeying

namespace {
// Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals an identical NaN, which ==
// would call different.
bool Differ(double a, double b) { return std::memcmp(&a, &b, sizeof a) != 0; }

void KeyVector(std::vector<Key>& keys, const std::string& object, const std::string& channel, const TsVector& before,
               const TsVector& after) {
    if (Differ(before.x, after.x)) keys.push_back({object, channel + ".x", after.x});
    if (Differ(before.y, after.y)) keys.push_back({object, channel + ".y", after.y});
    if (Differ(before.z, after.z)) keys.push_back({object, channel + ".z", after.z});
}
}  // namespace

void Scene::AutoKey(const TsObject* clone, const TsObject* object, const AutoKeyCall& call) {
    // Recorded before the null check, so a hand-over without a clone or object is still listed but
    // makes no keys.
    handOvers_.push_back(call);
    if (!clone || !object) return;
    if (call.pos) KeyVector(keys_, object->name, "pos", clone->pos, object->pos);
    if (call.scale) KeyVector(keys_, object->name, "scale", clone->scale, object->scale);
    if (call.rot) KeyVector(keys_, object->name, "rot", clone->rot, object->rot);
    // Parameters: this document's objects have none beyond the three vectors.
    if (call.pla) {
        // Points beyond the shorter array have no counterpart and get no key. If only y of point 3
        // changed, the one key is "point.3.y" with the object's value; the test in the loop spares
        // unchanged points the string building.
        const size_t n = std::min(clone->points.size(), object->points.size());
        for (size_t i = 0; i < n; ++i) {
            const TsVector& a = clone->points[i];
            const TsVector& b = object->points[i];
            if (Differ(a.x, b.x) || Differ(a.y, b.y) || Differ(a.z, b.z))
                KeyVector(keys_, object->name, "point." + std::to_string(i), a, b);
        }
    }
}

}  // namespace tshost
