// The floor's entries: each does what its contract needs and checks no handle. Kept out of line
// and out of the loops' translation units, so that no call is inlined away.
#include "floor_table.h"

namespace tsbench {
namespace {

[[gnu::noinline]] int32_t AtomArrayGetCount(const FloorTable*, const TsAtomArray* a) {
    return int32_t(a->entries.size());
}

[[gnu::noinline]] TsObject* AtomArrayGetIndex(const FloorTable*, const TsAtomArray* a, int32_t index) {
    if (index < 0 || size_t(index) >= a->entries.size()) return nullptr;
    return a->entries[size_t(index)];
}

[[gnu::noinline]] void ObjectGetPos(const FloorTable*, const TsObject* o, TsVector* out) { *out = o->pos; }

[[gnu::noinline]] void ObjectSetPos(const FloorTable*, TsObject* o, const TsVector* v) { o->pos = *v; }

[[gnu::noinline]] uint8_t AtomMessage(const FloorTable*, TsObject* o, int32_t type, void*) {
    if (type == TS_MSG_UPDATE) ++o->updates;
    return 1;
}

[[gnu::noinline]] uint8_t SelectGetRange(const FloorTable*, const TsSelect* s, int32_t segment, int32_t max,
                                         int32_t* first, int32_t* last) {
    const auto& segments = s->Segments();
    if (segment < 0 || size_t(segment) >= segments.size()) return 0;
    const tshost::Segment& g = segments[size_t(segment)];
    *first = g.first;
    *last = max > 0 && g.last > max - 1 ? max - 1 : g.last;
    return 1;
}

const FloorTable kTable = {AtomArrayGetCount, AtomArrayGetIndex, ObjectGetPos,
                           ObjectSetPos,      AtomMessage,       SelectGetRange};
// Read through a volatile, so that not even this file's own compiler knows which table it is.
const FloorTable* volatile g_table = &kTable;

}  // namespace

const FloorTable* TheFloorTable() { return g_table; }

}  // namespace tsbench
