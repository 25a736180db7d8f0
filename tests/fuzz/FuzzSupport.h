#pragma once
// Shared parts of the fuzz targets: the one-time start of what the readers need (a Qt
// application on the offscreen platform for fonts and pictures, the program's units), and
// small helpers to hand an input to a reader as a stream or a file.
#include "platform/classes/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Starts the application and the units once per process; later calls do nothing.
void FuzzStartUp();
// Ends what FuzzStartUp started (the replay program calls it before it exits).
void FuzzShutDown();

// The input as a memory stream positioned at its start.
void FuzzFillStream(TMemoryStream& Stream, const uint8_t* Data, size_t Size);

// Writes the input to a file of this process with the given extension (".bmp" ...) and
// answers its path; the same path is reused by every call with that extension.
std::string FuzzWriteFile(const uint8_t* Data, size_t Size, const std::string& Extension);

// Stops the process when a reader handed back something no reader may: used for results
// that must hold (no NaN reaches a chart, a form read back can be written again).
void FuzzCheck(bool Condition, const char* What);

class TComponent;
// Stops the process unless a component tree that was read writes back in binary form and
// converts to text again.
void FuzzCheckWritesBack(TComponent* Root);

// Each target defines this entry point (libFuzzer's).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
