#pragma once
// Timing in the thread's CPU time, for benchmarks that compare with a peer in the same run:
// the machine may be shared, and waiting is not work.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <ctime>

inline double ThreadSeconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Runs Body once per iteration and returns its mean thread CPU time in seconds.
template <class F> double TimeLoop(benchmark::State& State, F&& Body) {
    double Total = 0;
    int64_t N = 0;
    for (auto _ : State) {
        const double T0 = ThreadSeconds();
        Body();
        Total += ThreadSeconds() - T0;
        ++N;
    }
    return N > 0 ? Total / double(N) : 0;
}
