// Number and date formatting: the input is a format string; its first byte picks the
// arguments and which routine formats.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    if (Size == 0) return 0;
    const uint8_t Kind = Data[0];
    const String Fmt(reinterpret_cast<const char*>(Data + 1), Size - 1);
    try {
        switch (Kind % 4) {
        case 0: Format(Fmt, {1, Int64(-7), 2.5, "text", 'c', true}); break;
        case 1: Format(Fmt, {Int64(1) << 40, -1.0e300, 65535, "", 0}); break;
        case 2: FormatFloat(Fmt, Kind & 4 ? -1234567.891 : 1.0e-7); break;
        default: FormatDateTime(Fmt, Kind & 4 ? 45271.75 : -693593.5); break;
        }
    } catch (const Exception&) {
    }
    return 0;
}
