// The option store behind the registry: a file read whole, then keys and values looked up
// as the library's options are.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/os/Registry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    const std::string Path = FuzzWriteFile(Data, Size, ".reg");
    setenv("ZEL_REGISTRY_FILE", Path.c_str(), 1);
    try {
        TRegistry Reg;
        Reg.KeyExists("Software");
        if (Reg.OpenKeyReadOnly("SOFTWARE\\Brovik Software\\Zelgraph Pro\\Editor")) {
            for (const char* Name : {"DefaultPalette", "Language", ""}) {
                try {
                    if (Reg.ValueExists(Name)) {
                        Reg.GetDataType(Name);
                        Reg.ReadString(Name);
                    }
                } catch (const Exception&) {
                }
                try {
                    if (Reg.ValueExists(Name)) Reg.ReadInteger(Name);
                } catch (const Exception&) {
                }
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
