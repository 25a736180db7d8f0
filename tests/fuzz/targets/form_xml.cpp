// Layouts in text form rewritten as XML: any input either converts into lines of elements or
// is refused with the stream left as it was.
#include "chart/core/procs/FormToXml.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    TMemoryStream S;
    FuzzFillStream(S, Data, Size);
    try {
        ConvertTextToXML(&S, false);
    } catch (const EAssertionFailed&) {
        FuzzCheck(static_cast<size_t>(S.GetSize()) == Size &&
                      (Size == 0 || std::memcmp(S.Memory(), Data, Size) == 0),
                  "a refused form changed the stream");
        return 0;
    } catch (const Exception&) {
        FuzzCheck(false, "a form was refused without naming its line");
    }
    const char* Out = static_cast<const char*>(S.Memory());
    FuzzCheck(S.GetSize() == 0 || Out[0] == '<' || Out[0] == ' ', "the output is not elements");
    return 0;
}
