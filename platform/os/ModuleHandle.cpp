// The module handle: the program is one module.
#include "platform/os/Kernel32.h"

HMODULE GetModuleHandleA(const char* ModuleName) {
    return ModuleName ? nullptr : HInstance;
}
