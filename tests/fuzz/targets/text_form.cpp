// Layouts in text form: converted to the binary form and back, and read into a component
// tree; what was read must write back and convert to text again.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/classes/Fixtures.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    RegisterTestClasses();
    TMemoryStream In;
    FuzzFillStream(In, Data, Size);
    TMemoryStream Binary;
    std::unique_ptr<TTestForm> Form;
    try {
        ObjectTextToBinary(&In, &Binary);
        Binary.SetPosition(0);
        TMemoryStream Text;
        ObjectBinaryToText(&Binary, &Text);
        Binary.SetPosition(0);
        Form = std::make_unique<TTestForm>(nullptr);
        Binary.ReadComponent(Form.get());
    } catch (const Exception&) {
        return 0;
    }
    FuzzCheckWritesBack(Form.get());
    return 0;
}
