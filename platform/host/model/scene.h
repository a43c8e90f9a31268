// The active document: its mode, its objects, the active list, clones, undo and autokeying.
// The table entries (table/table_scene.cpp) journal, count and check handles; the model lives here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "tapstep_host.h"

namespace tshost {

class Scene;

// A run of selected point indices, both ends included; first > last selects nothing.
struct Segment {
    int32_t first = 0, last = 0;
};

// What an undo step keeps of an object: everything but its identity.
struct ObjectState {
    TsVector pos{0, 0, 0}, scale{1, 1, 1}, rot{0, 0, 0};
    std::vector<TsVector> points;
    std::vector<Segment> segments;
};

// One hand-over to BaseDocument::AutoKey, as the host received it.
struct AutoKeyCall {
    std::string clone;   // the clone's journal name ("Cube.clone"), "null", or "unknown"
    std::string object;  // likewise for the object
    bool recursive = false, pos = false, scale = false, rot = false, param = false, pla = false;
};

// A key the host's autokeying made: channel pos.x ... rot.z, point.I.x ...
struct Key {
    std::string object;
    std::string channel;
    double value = 0;
};

}  // namespace tshost

struct TsObject;

// A point selection: a set of indices, held as sorted runs that neither overlap nor touch, as
// GetRange hands them out.
struct TsSelect {
    // Selects exactly the indices of these segments, in any order; a reversed one adds nothing.
    void Set(const std::vector<tshost::Segment>& segments);
    // Keeps the segments as given: reversed, overlapping, in any order. No selection of the host
    // looks like this; tests make one to hold the plug-in to such GetRange answers.
    void SetSegmentsAsGiven(std::vector<tshost::Segment> segments);
    const std::vector<tshost::Segment>& Segments() const { return segments_; }
    // Distinct selected indices (at most the largest Int32).
    int32_t Count() const { return count_; }

    TsObject* owner = nullptr;

private:
    std::vector<tshost::Segment> segments_;
    int32_t count_ = 0;
};

struct TsObject {
    std::string name;
    TsVector pos{0, 0, 0}, scale{1, 1, 1}, rot{0, 0, 0};
    // A point object has a point array (possibly empty) and, unless taken away, a selection.
    bool pointObject = false;
    std::vector<TsVector> points;
    bool hasSelection = true;
    TsSelect selection;

    bool isClone = false;
    long updates = 0;  // MSG_UPDATE messages received

    // Name as the journal writes it: a clone is "NAME.clone".
    std::string JournalName() const { return isClone ? name + ".clone" : name; }
    tshost::ObjectState State() const;
    void Restore(const tshost::ObjectState& s);
    // Where the point array starts; never null for a point object, also when it is empty.
    TsVector* PointData() { return points.empty() ? &noPoint_ : points.data(); }

private:
    TsVector noPoint_{0, 0, 0};
};

namespace tshost {

// Where the scene's objects and clones live: slots in blocks that never move, so that a handle is
// checked by its address (inside a block, on a live slot) without a look-up, and a pointer the host
// did not make is compared as a number, never read. A slot is not reused: a handle to an object
// that is gone stays refused.
class ObjectSlab {
public:
    ObjectSlab() = default;
    ~ObjectSlab();
    ObjectSlab(const ObjectSlab&) = delete;
    ObjectSlab& operator=(const ObjectSlab&) = delete;

    // A new object in a fresh slot: a default one, or a copy of FROM.
    TsObject* Make();
    TsObject* Make(const TsObject& from);
    // Ends O, a live object of this slab; its slot stays taken.
    void End(TsObject* o);
    // The live object whose slot holds the address P, or null.
    TsObject* Holding(const void* p) const {
        Slot* s = Find(reinterpret_cast<uintptr_t>(p));
        return s && s->live ? &s->object : nullptr;
    }
    // True when O is a live object of the block found last: settled with no call, for the table's
    // plain paths. False says nothing (Holding looks in the other blocks).
    bool HoldsAtOnce(const TsObject* o) const {
        const Slot* s = In(recent_, reinterpret_cast<uintptr_t>(o));
        return s && s->live && &s->object == o;
    }

private:
    struct Slot {
        Slot() {}
        ~Slot() {}
        bool live = false;
        union {
            TsObject object;
        };
    };
    struct Block {
        Slot* slots = nullptr;
        size_t used = 0, size = 0;
    };
    Slot* Fresh();
    // The slot of B whose bytes hold the address A, or null.
    static Slot* In(const Block& b, uintptr_t a) {
        const uintptr_t offset = a - reinterpret_cast<uintptr_t>(b.slots);
        return offset < b.used * sizeof(Slot) ? &b.slots[offset / sizeof(Slot)] : nullptr;
    }
    Slot* Find(uintptr_t a) const {
        Slot* s = In(recent_, a);
        return s ? s : Search(a);
    }
    Slot* Search(uintptr_t a) const;  // every block; the one found becomes the recent one

    std::vector<Block> blocks_;
    // A copy of the block found last (empty at first): the objects of a press were mostly made
    // one after another.
    mutable Block recent_;
};

}  // namespace tshost

struct TsAtomArray {
    std::vector<TsObject*> entries;
};

struct TsDocument {
    tshost::Scene* scene = nullptr;
};

namespace tshost {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- the document
    TsDocument* Document() { return &doc_; }
    bool IsDocument(const TsDocument* d) const { return d == &doc_; }
    int32_t Mode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }  // 11 objects (the default), 5 points, 6, 7, any

    // ---- objects, in the order added. Names are not checked for clashes here (the session does).
    TsObject* AddObject(const std::string& name, TsVector pos = {0, 0, 0}, TsVector scale = {1, 1, 1},
                        TsVector rot = {0, 0, 0});
    // A point object whose selection is the set of SELECTION's indices (present, maybe empty).
    TsObject* AddPointObject(const std::string& name, std::vector<TsVector> points,
                             std::vector<Segment> selection = {});
    TsObject* Find(const std::string& name) const;
    const std::vector<TsObject*>& Objects() const { return objects_; }
    // Empties the document: objects, active list, undo and redo, hand-overs and keys. Live clones
    // stay until handed over.
    void Clear();

    // ---- the active list, in order; null entries are allowed (and handed out as they are)
    void SetActive(std::vector<TsObject*> list) { active_ = std::move(list); }
    const std::vector<TsObject*>& Active() const { return active_; }

    // ---- handles the table checks before it touches them
    // A scene object or a live clone.
    bool Knows(const TsObject* o) const { return o && (o == lastObject_ || LookUp(o)); }
    bool IsLiveClone(const TsObject* o) const { return o && clones_.count(o) != 0; }
    bool KnowsSelect(const TsSelect* s) const { return s && (s == lastSelect_ || LookUpSelect(s)); }
    bool KnowsArray(const TsAtomArray* a) const { return a && (a == lastArray_ || LookUpArray(a)); }
    // The same, settled with no call, so that the table's plain paths stay leaves; false says only
    // that the full check must decide.
    bool KnowsAtOnce(const TsObject* o) const {
        if (o && o == lastObject_) return true;
        if (!slab_.HoldsAtOnce(o)) return false;
        lastObject_ = o;
        return true;
    }
    bool KnowsSelectAtOnce(const TsSelect* s) const { return s && s == lastSelect_; }
    bool KnowsArrayAtOnce(const TsAtomArray* a) const { return a && a == lastArray_; }

    // ---- clones (COPYFLAGS::NO_HIERARCHY: the object's own data, nothing below it)
    TsObject* Clone(const TsObject& o);
    bool ReleaseClone(TsObject* clone);  // false: not a live clone
    size_t LiveClones() const { return clones_.size(); }

    // ---- atom arrays handed out
    TsAtomArray* NewArray();
    bool FreeArray(TsAtomArray* a);  // false: not one of ours

    // ---- undo
    bool StartUndo();  // opens a group, or nests inside the open one
    bool EndUndo();    // false when no group is open
    int OpenUndoGroups() const { return undoDepth_; }
    // Snapshots the object as it is now into the open group; false outside a group.
    bool AddUndo(TsObject& o);
    // Restores every snapshot of the last non-empty group, last first; false when none or while
    // a group is open.
    bool Undo();
    bool Redo();  // re-applies what the last Undo replaced
    size_t UndoSteps() const { return undo_.size(); }
    size_t RedoSteps() const { return redo_.size(); }
    // The objects of the last group's snapshots, in recording order (tests).
    std::vector<const TsObject*> LastUndoGroup() const;

    // ---- autokeying
    // Records the hand-over and makes a key for each channel whose flag is set and whose value
    // differs (bit for bit) between clone and object. Either may be null.
    void AutoKey(const TsObject* clone, const TsObject* object, const AutoKeyCall& call);
    const std::vector<AutoKeyCall>& HandOvers() const { return handOvers_; }
    const std::vector<Key>& Keys() const { return keys_; }

private:
    struct Snapshot {
        TsObject* object;
        ObjectState state;
    };
    using Group = std::vector<Snapshot>;
    static Group Apply(Group& group, bool lastFirst);
    bool LookUp(const TsObject* o) const;
    bool LookUpSelect(const TsSelect* s) const;
    bool LookUpArray(const TsAtomArray* a) const;
    void Register(TsObject* o);
    void Unregister(const TsObject* o);

    TsDocument doc_;
    int32_t mode_ = TS_DOCUMENT_MODE_OBJECTS;
    ObjectSlab slab_;  // the objects and the live clones
    std::vector<TsObject*> objects_;
    std::vector<TsObject*> active_;
    std::unordered_set<const TsObject*> clones_;
    std::unordered_set<const TsAtomArray*> arrays_;
    // The handle looked up last: the table asks about the same one several times in a row.
    mutable const TsObject* lastObject_ = nullptr;
    mutable const TsSelect* lastSelect_ = nullptr;
    mutable const TsAtomArray* lastArray_ = nullptr;

    int undoDepth_ = 0;
    Group open_;
    std::vector<Group> undo_, redo_;

    std::vector<AutoKeyCall> handOvers_;
    std::vector<Key> keys_;
};

}  // namespace tshost
