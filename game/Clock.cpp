/*
 * Formats a second count as the clock's text; 3725 seconds gives 01:02:05 and stores 2 in
 * MinutesLeft.
 */
#include "game/Clock.h"
#include "game/GameState.h"
#include <cstdio>

const char* FormatClock(Integer Seconds) {
    static char Buffer[32];
    Integer Hours = Seconds / 60 / 60;
    Integer Minutes = (Seconds / 60) % 60;
    MinutesLeft = static_cast<SmallInt>(Minutes);
    std::snprintf(Buffer, sizeof(Buffer), "%02d:%02d:%02d", Hours, Minutes, Seconds % 60);
    return Buffer;
}
