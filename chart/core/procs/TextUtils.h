#pragma once
// Text helpers of the panel unit: separated fields, unique component names, number-format
// separators, web addresses, the translation hooks and control groups.
#include "platform/classes/ComponentNames.h"
#include "platform/classes/Objects.h"
#include "platform/rtl/System.h"

#include <cstdint>
#include <functional>
#include <vector>

class TComponent;
class TControl;
class TWinControl;

// Separator of ZelNumFields and ZelExtractField; cleared when the unit shuts down.
extern String ZelFieldsSeparator;

// BaseName followed by the smallest number from 1 that names no component of Owner, nor any
// other component that a layout of Owner's window holds (BaseName + "1" without an owner).
String ZelGetUniqueName(TComponent* Owner, const String& BaseName);
// The same, free in Also's window too (a chart that a new component joins).
String ZelGetUniqueName(TComponent* Owner, TComponent* Also, const String& BaseName);
// Name when no component of Owner's window other than Component has it; else a fresh name
// from Name without its closing digits (ZelGetUniqueName).
String ZelGetFreeName(TComponent* Owner, TComponent* Component, const String& Name);
// The same, the fresh name free in Also's window too (the window of a component's own owner).
String ZelGetFreeName(TComponent* Owner, TComponent* Also, TComponent* Component,
                      const String& Name);
// Component joins Place (a chart, or a series for a function), whose window's layout will
// write it. A component of that window keeps its name: when another component there has it,
// EComponentError "A component named %s already exists" (ZelCheckJoin). A component of no
// window or of another takes a fresh name when another component there has its name, free in
// its own owner's window too. A component being read is named by the reader.
void ZelTakeFreeName(TComponent* Place, TComponent* Component);
void ZelCheckJoin(TComponent* Place, TComponent* Component);
// EComponentError "A component named %s already exists" when a component of a layout that
// Component is in (its owner's window, and the window that writes it) other than Component has
// NewName. Not while Component is read.
void ZelCheckNameFree(TComponent* Component, const String& NewName);
// Renames Component through its class' own SetName (BaseSetName), refused as ZelCheckNameFree
// says. A component that the window's layout writes uses it: a name another of them has would
// not read again.
void ZelRenameChecked(TComponent* Component, const String& NewName,
                      const std::function<void(const String&)>& BaseSetName);

// The decimal text of Value.
String ZelStr(Integer Value);

// A number format with "," and "." turned into the local thousands and decimal separators,
// and back; unchanged when the two local separators are the same.
String NeutralToLocalFormat(const String& Format);
String LocalToNeutralFormat(const String& Format);

// The number of fields of Text separated by ZelFieldsSeparator (or Separator); a trailing
// separator adds no field, an empty text has none.
Integer ZelNumFields(const String& Text);
Integer ZelNumFields(const String& Text, const String& Separator);
// The field at the 1-based Index; empty when there is none.
String ZelExtractField(const String& Text, Integer Index);
String ZelExtractField(const String& Text, Integer Index, const String& Separator);

// Sets Enabled of each control given (null entries are skipped).
void EnableControls(bool Enable, const std::vector<TControl*>& Controls);
// Frees the parent's child controls one by one until it has none.
void RemoveControls(TWinControl* Parent);
// Registers a class for the form reader in the control class group.
void RegisterSeriesEditor(TClass AClass);

// Translators of control texts and of single texts; nothing installs them.
using TZelTranslateHook = void (*)(TControl* Control, const std::vector<TControl*>& Excluded);
using TZelTranslateStringHook = String (*)(const String& Text);
extern TZelTranslateHook ZelTranslateHook;
extern TZelTranslateStringHook ZelTranslateStringHook;
void ZelTranslateControl(TControl* Control);
void ZelTranslateControl(TControl* Control, const std::vector<TControl*>& Excluded);
String ZelTranslateString(const String& Text);

// Whether the trimmed text names a web or file-transfer address ("http://", "ftp://",
// any letter case, anywhere in it).
bool ZelIsURL(const String& Text);
// Asks the desktop to open the address (at most 255 characters of it are passed).
void ZelGotoURL(void* Handle, const String& URL);
