// The tick counter: milliseconds, and a consumer that measures across its wrap.
#include "platform/os/Kernel32.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A waiting routine as the program writes one: the elapsed time is the difference of two
// readings modulo 2^32, read as a signed number.
Integer WaitAndMeasure(Integer Ms) {
    const DWORD Start = GetTickCount();
    Integer Elapsed = 0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Elapsed = Integer(DWORD(GetTickCount() - Start));
    } while (Elapsed < Ms);
    return Elapsed;
}

TEST(TickCount, CountsMilliseconds) {
    const DWORD A = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const DWORD B = GetTickCount();
    EXPECT_GE(DWORD(B - A), 30u);
}

TEST(TickCount, WaitsAcrossTheWrapAndAboveHalfRange) {
    // Start just below the wrap, and just above 2^31, where a signed reading turns negative.
    for (DWORD Target : {DWORD(0xFFFFFFFF - 10), DWORD(0x80000000u + 5)}) {
        SetTickCountBias(0);
        SetTickCountBias(Target - GetTickCount());
        const DWORD Start = GetTickCount();
        const Integer Elapsed = WaitAndMeasure(40);
        const DWORD End = GetTickCount();
        SetTickCountBias(0);
        EXPECT_GE(Elapsed, 40);
        EXPECT_LT(Elapsed, 1000); // no early or endless exit at the wrap
        if (Target > 0xFFFFFF00u) {
            EXPECT_LT(End, Start) << "the counter should have wrapped during the wait";
        }
    }
}

TEST(PerformanceCounter, IsMonotonic) {
    Int64 F = 0, A = 0, B = 0;
    EXPECT_TRUE(QueryPerformanceFrequency(&F));
    EXPECT_GT(F, 0);
    EXPECT_TRUE(QueryPerformanceCounter(&A));
    EXPECT_TRUE(QueryPerformanceCounter(&B));
    EXPECT_GE(B, A);
}

} // namespace
