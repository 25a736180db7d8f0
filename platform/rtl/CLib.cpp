// The C library generator the game draws from: a 64-bit linear congruential generator
// whose top 31 bits are the result, so successive values are well mixed and the sequence
// depends only on the seed.
#include "platform/rtl/CLib.h"
#include <unistd.h>

namespace {
UInt64 CState = 1;
constexpr UInt64 Multiplier = 6364136223846793005ull;
constexpr UInt64 Increment = 1442695040888963407ull;
} // namespace

void CSrand(Cardinal Seed) {
    CState = Seed;
}

Integer CRand() {
    CState = CState * Multiplier + Increment;
    return static_cast<Integer>(CState >> 33);
}

bool CFileSync(std::FILE* F) {
    return std::fflush(F) == 0 && ::fsync(::fileno(F)) == 0;
}
