// A button press on large scenes, beside the plain loop that adds the same step to the same
// coordinates and beside its floor (floor_table.h), in the same run. The journal records and counts
// nothing but where the host calls are counted; no undo steps, no autokeying.
//
//   build-bench/bin/tapstep_bench      all of them, then the ratios and the host calls a press makes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "floor_table.h"
#include "paired.h"
#include "host.h"
#include "ids.h"
#include "tapstep.h"

extern "C" int32_t c4d_main(int32_t action, void* p1, void* p2, void* p3);
extern "C" const TsModuleRecord g_maxon;

namespace {

using namespace tapstep;

constexpr int kPoints = 1000000;
constexpr int kSegments = 500000;
constexpr int kObjects = 100000;
constexpr Float kStep = 0.001;

struct World {
    std::unique_ptr<tshost::Host> host;
    TapStepDialog* dialog = nullptr;
    TsObject* oneSegment = nullptr;    // kPoints points, all in one segment
    TsObject* manySegments = nullptr;  // kPoints points, every other one its own segment
    std::vector<TsObject*> objects;    // kObjects plain objects
};
World* g_world = nullptr;

TsObject* Mesh(tshost::Scene& scene, const char* name, int count, std::vector<tshost::Segment> selection) {
    std::vector<TsVector> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) points[size_t(i)] = {i * 0.5, -i * 0.25, 1.0};
    return scene.AddPointObject(name, std::move(points), std::move(selection));
}

bool StartWorld(World& w, std::string& error) {
    tshost::Host::Options o;
    o.journal = false;
    w.host = std::make_unique<tshost::Host>(o);
    if (!w.host->LoadLinkedPlugin(TAPSTEP_PLUGIN_DIR, c4d_main, &g_maxon, error)) return false;
    tshost::Command* c = w.host->FindCommand(PLUGIN_ID);
    if (!c) {
        error = "the plug-in registered no command";
        return false;
    }
    w.dialog = &static_cast<TapStep*>(static_cast<CommandData*>(c->object))->dialog;
    tshost::Scene& scene = w.host->scene;
    w.oneSegment = Mesh(scene, "One", kPoints, {{0, kPoints - 1}});
    std::vector<tshost::Segment> every;
    for (int k = 0; k < kSegments; ++k) every.push_back({2 * k, 2 * k});
    w.manySegments = Mesh(scene, "Many", kPoints, std::move(every));
    for (int i = 0; i < kObjects; ++i) w.objects.push_back(scene.AddObject("O" + std::to_string(i)));
    return true;
}

// The list as the plug-in gathers it, for the length of one benchmark.
class Selection {
public:
    explicit Selection(std::vector<TsObject*> active) {
        g_world->host->scene.SetActive(std::move(active));
        doc_ = GetActiveDocument();
        array_ = AtomArray::Alloc();
        doc_->GetActiveObjects(*array_, GETACTIVEOBJECTFLAGS::NONE);
    }
    ~Selection() { AtomArray::Free(array_); }
    BaseDocument* doc() const { return doc_; }
    AtomArray* array() const { return array_; }

private:
    BaseDocument* doc_ = nullptr;
    AtomArray* array_ = nullptr;
};

using tsbench::Paired;

void PointsOneSegment(benchmark::State& state) {
    TsObject* mesh = g_world->oneSegment;
    Selection sel({mesh});
    TsVector* p = mesh->points.data();
    Paired(
        state,
        [&] { g_world->dialog->StepPoints(sel.doc(), IDC_BUTTON_X, sel.array(), MODE_MOVE, kStep, false, false); },
        [&] {
            for (int j = 0; j < kPoints; ++j) p[j].x += kStep;
        },
        [&] { tsbench::FloorPoints(*mesh, kStep); });
}

void PointsManySegments(benchmark::State& state) {
    TsObject* mesh = g_world->manySegments;
    Selection sel({mesh});
    TsVector* p = mesh->points.data();
    Paired(
        state,
        [&] { g_world->dialog->StepPoints(sel.doc(), IDC_BUTTON_X, sel.array(), MODE_MOVE, kStep, false, false); },
        [&] {
            for (int k = 0; k < kSegments; ++k) p[2 * k].x += kStep;
        },
        [&] { tsbench::FloorPoints(*mesh, kStep); });
}

void Objects(benchmark::State& state) {
    Selection sel(g_world->objects);
    Paired(
        state,
        [&] { g_world->dialog->StepObjects(sel.doc(), IDC_BUTTON_X, sel.array(), MODE_MOVE, kStep, false, false); },
        [&] {
            for (TsObject* o : g_world->objects) o->pos.x += kStep;
        },
        [&] { tsbench::FloorObjects(*reinterpret_cast<const TsAtomArray*>(sel.array()), kStep); });
}

// Keeps each benchmark's ratios for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the figures end up in logs
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions where there are several, else the one run.
        for (const Run& r : runs) {
            if (r.error_occurred || !(r.run_type == Run::RT_Iteration || r.aggregate_name == "median")) continue;
            Keep(r, "ratio", ratios);
            Keep(r, "floor_ratio", floorRatios);
        }
    }
    std::map<std::string, double> ratios;       // press / plain loop
    std::map<std::string, double> floorRatios;  // press / its floor

private:
    static void Keep(const Run& r, const char* counter, std::map<std::string, double>& into) {
        const auto c = r.counters.find(counter);
        if (c != r.counters.end()) into[r.run_name.function_name] = c->second.value;
    }
};

// Table calls of one press on a mesh of COUNT points selected as one segment.
uint64_t CallsPerPress(int count) {
    tshost::Scene& scene = g_world->host->scene;
    TsObject* mesh = Mesh(scene, ("Calls" + std::to_string(count)).c_str(), count, {{0, count - 1}});
    Selection sel({mesh});
    auto& journal = g_world->host->journal;
    // Counted only while asked: the timed presses take the host's plain path.
    journal.SetCounting(true);
    const uint64_t before = journal.calls;
    g_world->dialog->StepPoints(sel.doc(), IDC_BUTTON_X, sel.array(), MODE_MOVE, kStep, false, false);
    const uint64_t calls = journal.calls - before;
    journal.SetCounting(false);
    return calls;
}

}  // namespace

// The host the benchmarks run in, for bench_press.cpp; null outside main.
tshost::Host* BenchHost() { return g_world ? g_world->host.get() : nullptr; }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    World world;
    std::string error;
    if (!StartWorld(world, error)) {
        std::fprintf(stderr, "tapstep_bench: %s\n", error.c_str());
        return 1;
    }
    g_world = &world;

    // The machine may be busy: each figure is the median of five repetitions.
    for (auto* b : {benchmark::RegisterBenchmark("points/one_segment", PointsOneSegment),
                    benchmark::RegisterBenchmark("points/500000_segments", PointsManySegments),
                    benchmark::RegisterBenchmark("objects/100000", Objects)})
        b->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\npress / plain loop (medians):\n");
    const struct {
        const char* name;
        double goal;  // 0: none
    } goals[] = {{"points/one_segment", 1.2},
                 {"points/500000_segments", 2.0},
                 {"objects/100000", 0},
                 {"dialog_press/points/one_segment", 1.2},
                 {"dialog_press/points/500000_segments", 2.0},
                 {"dialog_press/objects/100000", 0}};
    for (const auto& g : goals) {
        const auto r = reporter.ratios.find(g.name);
        if (r == reporter.ratios.end()) continue;
        std::printf("  %-37s %6.2fx", g.name, r->second);
        if (g.goal > 0) std::printf("  goal %.1fx: %s", g.goal, r->second <= g.goal ? "met" : "missed");
        std::printf("\n");
    }
    std::printf("\npress / its floor (medians):\n");
    for (const auto& g : goals) {
        const auto r = reporter.floorRatios.find(g.name);
        if (r != reporter.floorRatios.end()) std::printf("  %-37s %.2fx of its floor\n", g.name, r->second);
    }
    const uint64_t small = CallsPerPress(1000), large = CallsPerPress(kPoints);
    std::printf("\nhost calls per press, one segment: %llu for 1,000 points, %llu for 1,000,000 points%s\n",
                (unsigned long long)small, (unsigned long long)large, small == large ? "" : "  (grows!)");

    g_world = nullptr;
    benchmark::Shutdown();
    return 0;
}
