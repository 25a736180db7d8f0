#pragma once
// The engine unit's start-up and shut-down.
#include "platform/rtl/System.h"

// The axes clamp every computed screen position to -MaxAxisPixel..MaxAxisPixel; the
// engine's start-up sets it.
extern Integer MaxAxisPixel;

// Each runs its work once: the start-up sets MaxAxisPixel and registers the axis and marks
// classes for the form reader; the shut-down removes them again.
void ZeEngine_Initialize();
void ZeEngine_Finalize();
// Enters the engine unit in the program's start-up list.
void RegisterZeEngineUnit();
