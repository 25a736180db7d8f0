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

// What Root's layout does when read into a new window and written again.
struct TRoundTrip {
    String First;
    String Second;
    String Error; // empty when it reads
};

inline TRoundTrip RoundTrip(TComponent* Root) {
    TRoundTrip R;
    try {
        R.First = WriteLayoutText(Root);
        auto Again = ReadLayoutText(R.First);
        R.Second = WriteLayoutText(Again.get());
    } catch (const Exception& E) {
        R.Error = E.Message();
    }
    return R;
}

// Empty when the layout of Root reads into a new window and writes the same text again, else
// what went wrong.
inline String OpensAgain(TComponent* Root) {
    const TRoundTrip R = RoundTrip(Root);
    if (!R.Error.empty()) return "does not read: " + R.Error + "\n" + R.First;
    if (R.First != R.Second) return "writes another text:\n" + R.First + "---\n" + R.Second;
    return String();
}

// The layout read into a new component of Root's class, and written again.
inline String ReadAndWriteAgain(TComponent* Root, const String& Text) {
    std::unique_ptr<TComponent> Copy(CreateComponent(Root->ClassType(), nullptr));
    ReadLayoutInto(Copy.get(), Text);
    return WriteLayoutText(Copy.get());
}
