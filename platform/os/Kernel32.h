#pragma once
// The kernel's clock and module services that the program calls: the millisecond tick
// counter, the high-resolution performance counter and the module handle.
#include "platform/forms/WinUser.h"

// Milliseconds since the system started, as a 32-bit value that wraps to 0 after about
// 49.7 days. A consumer measures an interval as (now - start) modulo 2^32.
DWORD GetTickCount();

// Moves the tick counter by Bias milliseconds (added modulo 2^32). Tests use it to run a
// waiting routine across the wrap of the counter; 0 restores the real reading.
void SetTickCountBias(DWORD Bias);

// The handle of the program's module for a null name; nullptr for any other module name,
// since the program has no other modules.
HMODULE GetModuleHandleA(const char* ModuleName);
inline HMODULE GetModuleHandle(const char* ModuleName) {
    return GetModuleHandleA(ModuleName);
}

// A monotonic counter and its frequency in counts per second; both always succeed.
BOOL QueryPerformanceCounter(Int64* Count);
BOOL QueryPerformanceFrequency(Int64* Frequency);
