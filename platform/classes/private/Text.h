#pragma once
// Conversion of Unicode text in streams to the 8-bit Windows-1252 strings of the library.
#include "platform/rtl/System.h"

namespace ZelClassesPrivate {
// Characters without a Windows-1252 form become '?'.
String Utf8ToAnsi(const String& Utf8);
// Little-endian UTF-16 code units.
String Utf16ToAnsi(const String& Utf16);
} // namespace ZelClassesPrivate
