#pragma once
// The C standard library's pseudo-random generator as the game uses it: deterministic for
// a given seed, values 0 to 2147483647.
#include "platform/rtl/System.h"

constexpr Integer CRandMax = 2147483647;

void CSrand(Cardinal Seed);
// The next value in [0, CRandMax].
Integer CRand();
