// Layouts in binary form: converted to text and read into a component tree; what was read
// must write back and convert to text again.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/classes/Fixtures.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    RegisterTestClasses();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    try {
        TMemoryStream Text;
        ObjectBinaryToText(&In, &Text);
    } catch (const Exception&) {
    }
    std::unique_ptr<TTestForm> Form;
    try {
        In.SetPosition(0);
        Form = std::make_unique<TTestForm>(nullptr);
        In.ReadComponent(Form.get());
    } catch (const Exception&) {
        return 0;
    }
    FuzzCheckWritesBack(Form.get());
    return 0;
}
