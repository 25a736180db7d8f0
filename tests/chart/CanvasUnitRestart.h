#pragma once
// The end of a test that shut the canvas unit down. Shutting down clears the default font
// name (which every later chart font takes) and forgets the canvas classes, so the unit is
// started again at once, with the message texts it reads: the tests after this one find it
// running with its defaults, whatever ran before them.
#include "chart/canvas/ZeCanvas.h"
#include "chart/texts/Zelconst.h"

inline void RestartCanvasUnit() {
    ZeCanvas_Finalize();
    Zelconst_Initialize();
    ZeCanvas_Initialize();
    Zelconst_Finalize();
}
