#pragma once
// The play-time clock's text.
#include "platform/rtl/System.h"

// "hh:mm:ss" of Seconds (hours = seconds / 3600, minutes = (seconds / 60) mod 60); stores
// the minutes in MinutesLeft. The text lives in a buffer that the next call overwrites.
const char* FormatClock(Integer Seconds);
