#pragma once
// Window layouts in text form for the chart tests: read into a new form, and a form written
// back as text.
#include "platform/classes/Classes.h"
#include "platform/forms/Forms.h"

#include <memory>

// Reads the layout into Root, as the root of the reading.
inline void ReadLayoutInto(TComponent* Root, const String& Text) {
    TStringStream Source(Text);
    TMemoryStream Binary;
    ObjectTextToBinary(&Source, &Binary);
    Binary.SetPosition(0);
    TReader Reader(&Binary);
    Reader.ReadRootComponent(Root);
}

// Reads the layout into a new window of class F.
template <class F = TForm> std::unique_ptr<F> ReadLayoutText(const String& Text) {
    auto Form = std::make_unique<F>(nullptr);
    ReadLayoutInto(Form.get(), Text);
    return Form;
}

inline String WriteLayoutText(TComponent* Root) {
    TMemoryStream Binary;
    {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Root);
    }
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    return Text.DataString();
}

// The layout read into a new component of Root's class, and written again.
inline String ReadAndWriteAgain(TComponent* Root, const String& Text) {
    std::unique_ptr<TComponent> Copy(CreateComponent(Root->ClassType(), nullptr));
    ReadLayoutInto(Copy.get(), Text);
    return WriteLayoutText(Copy.get());
}
