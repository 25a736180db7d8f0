// Clock services over the system's monotonic clock.
#include "platform/os/Kernel32.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<DWORD> TickBias{0};

Int64 MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Int64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
} // namespace

DWORD GetTickCount() {
    // The monotonic clock counts from system start, like the original counter; only the
    // low 32 bits of the milliseconds are kept, so the value wraps as the system relies on.
    const uint64_t ms = uint64_t(MonotonicNanoseconds() / 1000000);
    return DWORD(ms) + TickBias.load(std::memory_order_relaxed);
}

void SetTickCountBias(DWORD Bias) {
    TickBias.store(Bias, std::memory_order_relaxed);
}

BOOL QueryPerformanceCounter(Int64* Count) {
    if (!Count) return FALSE;
    *Count = MonotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(Int64* Frequency) {
    if (!Frequency) return FALSE;
    *Frequency = 1000000000;
    return TRUE;
}
