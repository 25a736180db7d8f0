#pragma once
// The unit start-up and shut-down list: units register an initialisation and a finalisation
// routine in the program's fixed order (explicit calls from one list, never from static
// constructors); main and the test fixtures run them. Finalisation runs in reverse order.
#include "platform/rtl/System.h"

using TUnitProc = void (*)();

// Appends a unit to the list. A name already in the list is ignored, so the list may be
// assembled more than once (each test fixture may call it). Either routine may be null.
void RegisterUnit(const char* Name, TUnitProc Initialize, TUnitProc Finalize);
// Runs the start-up of every registered unit that has not started, in registration order.
// A unit whose start-up raises is not marked started; the exception propagates.
void InitializeUnits();
// Runs the shut-down of the started units in reverse order; each unit is then stopped and
// can start again. An exception of one shut-down routine does not stop the others; the
// first one is raised again at the end.
void FinalizeUnits();
// Shuts the started units down (as FinalizeUnits) and empties the list, so that a program
// part can assemble it again from the start.
void UnRegisterUnits();
bool UnitInitialized(const char* Name);
// Names of the registered units in order.
TArray<String> RegisteredUnits();
