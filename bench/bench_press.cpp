// The whole button path: the host sends the dialog the X button's command, and the handler's
// frame (document, gadgets, keys, undo group, update event) runs around the step operation.
// Beside it, in the same run, the plain loop over the same coordinates and the press's floor. No keys, no undo steps,
// no autokeying; the journal records nothing and counts only for the host calls.
//
// These run in the host that bench_step.cpp's main starts (BenchHost), on a scene of their own
// that they add to it the first time they run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "floor_table.h"
#include "paired.h"
#include "host.h"
#include "ids.h"

tshost::Host* BenchHost();

namespace {

using namespace tapstep;

constexpr int kPoints = 1000000;
constexpr int kSegments = 500000;
constexpr int kObjects = 100000;
constexpr double kStep = 0.1;  // the dialog's position step as it starts, with no key held

struct PressWorld {
    bool ready = false;
    std::string error;
    TsObject* oneSegment = nullptr;    // kPoints points, all in one segment
    TsObject* manySegments = nullptr;  // kPoints points, every other one its own segment
    std::vector<TsObject*> objects;    // kObjects plain objects
};

TsObject* Mesh(tshost::Scene& scene, const std::string& name, int count, std::vector<tshost::Segment> selection) {
    std::vector<TsVector> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) points[size_t(i)] = {i * 0.5, -i * 0.25, 1.0};
    return scene.AddPointObject(name, std::move(points), std::move(selection));
}

// The host with the dialog open and the scene added, or an error.
PressWorld& World() {
    static PressWorld w;
    if (w.ready || !w.error.empty()) return w;
    tshost::Host* host = BenchHost();
    if (!host || !host->FindCommand(PLUGIN_ID)) {
        w.error = "no host with the plug-in's command is running";
        return w;
    }
    if (!host->RunCommand(PLUGIN_ID) || !host->dialogs.ActiveWindow()) {
        w.error = "the command did not open its dialog";
        return w;
    }
    tshost::Scene& scene = host->scene;
    w.oneSegment = Mesh(scene, "PressOne", kPoints, {{0, kPoints - 1}});
    std::vector<tshost::Segment> every;
    for (int k = 0; k < kSegments; ++k) every.push_back({2 * k, 2 * k});
    w.manySegments = Mesh(scene, "PressMany", kPoints, std::move(every));
    for (int i = 0; i < kObjects; ++i) w.objects.push_back(scene.AddObject("P" + std::to_string(i)));
    w.ready = true;
    return w;
}

// What the artist does: with these objects selected and the document in this mode, presses X.
class Pressing {
public:
    Pressing(benchmark::State& state, int32_t docMode, std::vector<TsObject*> active) : state_(state) {
        if (!World().ready) {
            state.SkipWithError(World().error.c_str());
            return;
        }
        tshost::Host& h = *BenchHost();
        h.scene.SetMode(docMode);
        h.scene.SetActive(std::move(active));
        h.SetQualifiers(0);
        ok_ = true;
    }
    ~Pressing() {
        tshost::Host* h = BenchHost();
        if (!h) return;
        h->scene.SetMode(11);
        h->scene.SetActive({});
    }
    bool ok() const { return ok_; }
    void Press() {
        std::string error;
        if (!BenchHost()->dialogs.Click(IDC_BUTTON_X, error)) state_.SkipWithError(error.c_str());
    }

private:
    benchmark::State& state_;
    bool ok_ = false;
};

using tsbench::Paired;

void DialogPointsOneSegment(benchmark::State& state) {
    TsObject* mesh = World().oneSegment;
    Pressing artist(state, 5, {mesh});
    if (!artist.ok()) return;
    TsVector* p = mesh->points.data();
    Paired(
        state, [&] { artist.Press(); },
        [&] {
            for (int j = 0; j < kPoints; ++j) p[j].x += kStep;
        },
        [&] { tsbench::FloorPoints(*mesh, kStep); });
}

void DialogPointsManySegments(benchmark::State& state) {
    TsObject* mesh = World().manySegments;
    Pressing artist(state, 5, {mesh});
    if (!artist.ok()) return;
    TsVector* p = mesh->points.data();
    Paired(
        state, [&] { artist.Press(); },
        [&] {
            for (int k = 0; k < kSegments; ++k) p[2 * k].x += kStep;
        },
        [&] { tsbench::FloorPoints(*mesh, kStep); });
}

void DialogObjects(benchmark::State& state) {
    Pressing artist(state, 11, World().objects);
    if (!artist.ok()) return;
    // The plug-in gathers the active list into an array of its own each press; the floor's is
    // made once.
    const TsAtomArray active{World().objects};
    Paired(
        state, [&] { artist.Press(); },
        [&] {
            for (TsObject* o : World().objects) o->pos.x += kStep;
        },
        [&] { tsbench::FloorObjects(active, kStep); });
}

// Table calls of one press through the dialog on a mesh of COUNT points in one segment: the
// frame's and the step operation's, none a point.
void DialogHostCalls(benchmark::State& state) {
    if (!World().ready) {
        state.SkipWithError(World().error.c_str());
        return;
    }
    tshost::Host& h = *BenchHost();
    static TsObject* small = Mesh(h.scene, "PressCalls", 1000, {{0, 999}});
    uint64_t calls[2] = {0, 0};
    for (auto _ : state) {
        int i = 0;
        h.journal.SetCounting(true);
        for (TsObject* mesh : {small, World().oneSegment}) {
            Pressing artist(state, 5, {mesh});
            const uint64_t before = h.journal.calls;
            artist.Press();
            calls[i++] = h.journal.calls - before;
        }
        h.journal.SetCounting(false);
    }
    state.counters["calls_1000_points"] = double(calls[0]);
    state.counters["calls_1000000_points"] = double(calls[1]);
    state.counters["grows"] = calls[0] == calls[1] ? 0 : 1;
}

// The machine may be busy: each figure is the median of five repetitions.
const bool kRegistered = [] {
    for (auto* b : {benchmark::RegisterBenchmark("dialog_press/points/one_segment", DialogPointsOneSegment),
                    benchmark::RegisterBenchmark("dialog_press/points/500000_segments", DialogPointsManySegments),
                    benchmark::RegisterBenchmark("dialog_press/objects/100000", DialogObjects)})
        b->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("dialog_press/host_calls", DialogHostCalls)->Iterations(1);
    return true;
}();

}  // namespace
