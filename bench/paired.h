// Times a press beside the plain loop that does the same work, in the same iterations.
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

// Each iteration times one press, then the plain loop on the same coordinates, so that both
// see the same machine; the benchmark's time is the press's, the counters hold the medians of
// both and their ratio.
template <class PressFn, class PlainFn>
void Paired(benchmark::State& state, PressFn press, PlainFn plain) {
    std::vector<double> pressTimes, plainTimes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        press();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        plain();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        pressTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
        plainTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(pressTimes.back());
    }
    const double a = Median(pressTimes), b = Median(plainTimes);
    state.counters["press_us"] = a * 1e6;
    state.counters["plain_us"] = b * 1e6;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

}  // namespace tsbench
