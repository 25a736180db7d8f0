#pragma once
// The game's one way of waiting: every animation step and every wait for an answer goes
// through it, so timers, input and repaints are handled while the game waits.
#include "platform/rtl/System.h"

// Waits Milliseconds on the tick counter. With Pump 1 the pending window messages are
// handled on every turn (the wait may sleep in the message loop up to the time left instead
// of spinning). At least one turn runs, so Delay(0, 1) handles the pending messages once.
// The elapsed time is taken modulo 2^32, so a wait across the counter's wrap is exact.
void Delay(SmallInt Milliseconds, Byte Pump);
