#pragma once
// The library's editor options, kept in the current user's option store under one key, and
// the start-up of the panel unit (default palette, hand cursor).
#include "platform/rtl/System.h"

// The key below the current user's root that holds the options.
extern const char* const ZelEditorKey;
// The screen cursor number of the hand cursor registered at start-up.
constexpr Integer crZelHand = 2020;

// Each read returns Default when the key cannot be opened or has no such value. A value of
// another type raises ERegistryException "Invalid data type for '<Name>'".
bool ZelReadBoolOption(const String& Name, bool Default);
Integer ZelReadIntegerOption(const String& Name, Integer Default);
String ZelReadStringOption(const String& Name, const String& Default);
// Each save opens the key (creating it when missing) and writes the value; nothing happens
// when the key cannot be opened. A failed write raises ERegistryException.
void ZelSaveBoolOption(const String& Name, bool Value);
void ZelSaveIntegerOption(const String& Name, Integer Value);
void ZelSaveStringOption(const String& Name, const String& Value);

// Global settings of the panel unit, never changed by the system itself.
extern bool PrintZelPanel;
extern bool ZelClipWhenPrinting;
extern bool ZelClipWhenMetafiling;
extern bool ZelEraseBack;

// The panel unit's start-up (the default palette, the hand cursor) and shut-down; each runs
// its work once.
void ZelProcs_Initialize();
void ZelProcs_Finalize();
// Enters the panel unit in the program's start-up list.
void RegisterZelProcsUnit();
