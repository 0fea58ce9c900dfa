#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The middle of the samples; the mean of the two middle ones for an even count.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Counters and one printed line for a measured side against its bare baseline, timed in
// alternated rounds (seconds): "<name>_ms", "bare_ms" and the median of the rounds' ratios.
inline void reportAgainstBare(benchmark::State& state, const std::string& name, const std::vector<double>& ours,
                              const std::vector<double>& bare, const std::vector<double>& ratios,
                              const char* line) {
    double ratio = median(ratios);
    state.counters[name + "_ms"] = median(ours) * 1000;
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["median_ratio"] = ratio;
    std::printf(line, median(ours) * 1000, median(bare) * 1000, ratio);
}
