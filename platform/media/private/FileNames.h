#pragma once
// File names as the program writes them use '\' between folders; the file system uses '/'.
#include "platform/rtl/System.h"

inline String LocalFileName(const String& Name) {
    String R = Name;
    for (char& C : R)
        if (C == '\\') C = '/';
    return R;
}
