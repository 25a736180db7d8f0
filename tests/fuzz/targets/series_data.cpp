// The series data stream stored with a chart: read into a bar series, whose values must be
// numbers a chart can draw, and written back.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/series/Series.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    TBarSeries Series(nullptr);
    try {
        Series.ReadData(&In);
    } catch (const Exception&) {
        return 0;
    }
    for (Integer I = 0; I < Series.Count(); ++I)
        FuzzCheck(std::isfinite(Series.GetxValue(I)) && std::isfinite(Series.GetyValue(I)),
                  "a series point is not a number");
    TMemoryStream Out;
    Series.WriteData(&Out);
    return 0;
}
