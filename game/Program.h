#pragma once
// The program's start: the units in their fixed order, the screen check, the seven windows
// and the message loop.
#include "platform/rtl/System.h"

// The text shown, and the exit code returned, when the screen is too small.
extern const char* const SmallScreenText;
constexpr Integer SmallScreenExitCode = 27;

// Enters every unit of the program into the start-up list, in the program's order, and
// registers the classes that the window layouts name.
void RegisterProgramUnits();
// True when a screen of this size can show the game (at least 1024 by 768).
bool ScreenLargeEnough(Integer Width, Integer Height);
// Creates the seven windows in their order: main, set-up, intro, exit, time over, pause,
// help.
void CreateGameForms();
// The whole program: returns the exit code.
Integer RunProgram();
