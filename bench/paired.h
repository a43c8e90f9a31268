// Times a press beside the plain loop that does the same work and beside its floor (the same
// step through a table of trivial entries, floor_table.h), in the same iterations.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tsbench {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each iteration times one press, then the plain loop, then the floor, on the same coordinates,
// so that all three see the same machine; the benchmark's time is the press's, the counters hold
// the medians of the three and the press's ratio to the plain loop and to the floor.
template <class PressFn, class PlainFn, class FloorFn>
void Paired(benchmark::State& state, PressFn press, PlainFn plain, FloorFn floor) {
    std::vector<double> pressTimes, plainTimes, floorTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        press();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        plain();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        floor();
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        pressTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
        plainTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
        floorTimes.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(pressTimes.back());
    }
    const double a = Median(pressTimes), b = Median(plainTimes), f = Median(floorTimes);
    state.counters["press_us"] = a * 1e6;
    state.counters["plain_us"] = b * 1e6;
    state.counters["floor_us"] = f * 1e6;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["floor_ratio"] = f > 0 ? a / f : 0;
}

}  // namespace tsbench
