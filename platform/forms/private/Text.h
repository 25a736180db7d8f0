#pragma once
// Conversion between the program's Windows-1252 strings and the windowing library's
// Unicode strings; it happens only at that boundary.
#include "platform/rtl/System.h"
#include <QString>

QString ToQString(const String& S);
// Characters the code page cannot hold become '?'.
String FromQString(const QString& S);
