// The least a press can cost: the same step through a table of trivial entries, for the summary's
// "of its floor" lines. The entries live in floor_table.cpp and are reached through a pointer the
// compiler cannot see through, so every call stays an indirect call, as through the host's table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "host.h"

namespace tsbench {

// Shaped as the host's entries: each takes its table first.
struct FloorTable {
    int32_t (*atomarray_get_count)(const FloorTable* t, const TsAtomArray* a);
    TsObject* (*atomarray_get_index)(const FloorTable* t, const TsAtomArray* a, int32_t index);
    void (*object_get_pos)(const FloorTable* t, const TsObject* o, TsVector* out);
    void (*object_set_pos)(const FloorTable* t, TsObject* o, const TsVector* v);
    uint8_t (*atom_message)(const FloorTable* t, TsObject* o, int32_t type, void* data);
    uint8_t (*select_get_range)(const FloorTable* t, const TsSelect* s, int32_t segment, int32_t max, int32_t* first,
                                int32_t* last);
};

const FloorTable* TheFloorTable();

// The largest Int32, as the plug-in asks for each segment.
constexpr int32_t kNoLimit = 0x7fffffff;

// One call per segment, with the entry read once before the loop; each segment is cut to the
// point array, as the plug-in must, and its points step their X.
inline void FloorPoints(TsObject& mesh, double step) {
    const FloorTable* t = TheFloorTable();
    benchmark::DoNotOptimize(t);
    // The plug-in's step is a value it reads at run time, not a constant folded into the loop.
    benchmark::DoNotOptimize(step);
    TsVector* points = mesh.points.data();
    const int32_t count = int32_t(mesh.points.size());
    const TsSelect* s = &mesh.selection;
    const auto getRange = t->select_get_range;
    int32_t first = 0, last = 0;
    for (int32_t segment = 0; getRange(t, s, segment, kNoLimit, &first, &last); ++segment) {
        const int32_t from = first < 0 ? 0 : first;
        const int32_t to = last >= count ? count - 1 : last;
        for (int32_t j = from; j <= to; ++j) points[j].x += step;
    }
}

// The calls an object's step needs: the entry from the array, the getter, the setter, the update.
inline void FloorObjects(const TsAtomArray& array, double step) {
    const FloorTable* t = TheFloorTable();
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(step);
    const auto getIndex = t->atomarray_get_index;
    const auto getPos = t->object_get_pos;
    const auto setPos = t->object_set_pos;
    const auto message = t->atom_message;
    const int32_t count = t->atomarray_get_count(t, &array);
    for (int32_t i = 0; i < count; ++i) {
        TsObject* o = getIndex(t, &array, i);
        if (!o) continue;
        TsVector v;
        getPos(t, o, &v);
        v.x = step + v.x;
        setPos(t, o, &v);
        message(t, o, TS_MSG_UPDATE, nullptr);
    }
}

}  // namespace tsbench
