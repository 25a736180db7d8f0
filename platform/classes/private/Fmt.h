#pragma once
// printf-style formatting of the class library's own messages (checked by the compiler).
#include "platform/rtl/System.h"

namespace ZelClassesPrivate {
String Fmt(const char* F, ...) __attribute__((format(printf, 1, 2)));
String UpperName(const String& S);
bool SameName(const String& A, const String& B);
} // namespace ZelClassesPrivate
