#pragma once
// The C standard library's pseudo-random generator as the game uses it: deterministic for
// a given seed, values 0 to 2147483647.
#include "platform/rtl/System.h"
#include <cstdio>

constexpr Integer CRandMax = 2147483647;

void CSrand(Cardinal Seed);
// The next value in [0, CRandMax].
Integer CRand();

// Flushes a C stream and asks the system to put its bytes on the disk; false when either
// fails. Used before a file written aside replaces the real one, so a power loss cannot
// leave an empty file in its place.
bool CFileSync(std::FILE* F);
