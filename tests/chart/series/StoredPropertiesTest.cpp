// Every series and function class that a layout can hold, with its published properties (and
// those of its pens, brushes, pointer and other parts) set to values other than their defaults,
// and then to their published defaults: written as a layout and read again, the object comes
// back as it was. A class that starts a property at another value than the published default
// would get that value back instead.
#include "chart/core/chart/Registries.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The published properties of an object that hold a value, by their path from the object
// ("Pointer.HorizSize"): what the writer walks.
struct Leaf {
    String Path;
    PPropInfo Prop;
};

bool IsPart(TObject* Owner, TObject* Sub) {
    auto* Comp = dynamic_cast<TComponent*>(Sub);
    if (Comp != nullptr) return Comp->ComponentStyle.Contains(csSubComponent) && Comp->Owner() == Owner;
    return dynamic_cast<TPersistent*>(Sub) != nullptr && dynamic_cast<TCollection*>(Sub) == nullptr;
}

void CollectLeaves(TObject* Obj, const String& Prefix, std::vector<Leaf>& Out, int Depth = 0) {
    if (Depth > 6) return;
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (P->PropType->Kind == tkClass) {
            TObject* Sub = P->GetObj ? P->GetObj(Obj) : nullptr;
            if (Sub != nullptr && IsPart(Obj, Sub))
                CollectLeaves(Sub, Prefix + P->Name + ".", Out, Depth + 1);
        } else if ((P->GetOrd || P->GetFloat || P->GetStr) && P->Writable()) {
            Out.push_back({Prefix + P->Name, P});
        }
    }
}

// The object that holds the property at Path, or null.
TObject* Holder(TObject* Obj, const String& Path) {
    size_t Start = 0;
    for (size_t Dot = Path.find('.'); Dot != String::npos && Obj != nullptr;
         Start = Dot + 1, Dot = Path.find('.', Start))
        Obj = GetObjectProp(Obj, Path.substr(Start, Dot - Start));
    return Obj;
}

String ValueText(TObject* Obj, PPropInfo P) {
    if (P->GetOrd) return std::to_string(P->GetOrd(Obj));
    if (P->GetFloat) {
        char Buf[64];
        std::snprintf(Buf, sizeof Buf, "%.17Lg", P->GetFloat(Obj));
        return Buf;
    }
    return "'" + P->GetStr(Obj) + "'";
}

// What the layout keeps of the object: each stored property with its value.
std::map<String, String> Stored(TObject* Obj) {
    std::vector<Leaf> Leaves;
    CollectLeaves(Obj, "", Leaves);
    std::map<String, String> R;
    for (const Leaf& L : Leaves) {
        TObject* H = Holder(Obj, L.Path);
        if (H != nullptr && IsStoredProp(H, L.Prop)) R[L.Path] = ValueText(H, L.Prop);
    }
    return R;
}

// A value of the property's kind other than its published default (or than the value it
// has, without one).
std::optional<Extended> OtherValue(TObject* H, PPropInfo P) {
    const TTypeInfo* T = P->PropType;
    if (P->GetFloat) return P->DefaultFloat + 1.5;
    if (!P->GetOrd) return std::nullopt;
    const Int64 Base = P->DefaultValue != NoDefault ? P->DefaultValue : P->GetOrd(H);
    switch (T->Kind) {
    case tkEnumeration:
        if (T->EnumNames.size() < 2) return std::nullopt;
        return static_cast<Extended>((Base + 1) % static_cast<Int64>(T->EnumNames.size()));
    case tkSet:
        return static_cast<Extended>(Base ^ 1);
    case tkInteger:
    case tkInt64:
        return static_cast<Extended>(Base + 3);
    default:
        return std::nullopt;
    }
}

std::optional<Extended> PublishedDefault(PPropInfo P) {
    if (P->GetFloat) return P->DefaultFloat;
    if (P->GetOrd && P->DefaultValue != NoDefault) return static_cast<Extended>(P->DefaultValue);
    return std::nullopt;
}

class StoredProperties : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }

    // A window holding one object of the class: a series, or a function on a line series.
    static String LayoutOf(TClass Series, TClass Function) {
        String Text = "object Form1: TForm\n  object Chart1: TChart\n    object Series1: " +
                      String(Series->Name) + "\n";
        if (Function != nullptr)
            Text += "      object ZelFunction1: " + String(Function->Name) + "\n      end\n";
        return Text + "    end\n  end\nend\n";
    }

    // Sets each property of the object named Name to the value Choose gives (nothing: left as
    // it is; a value the object refuses is left too), writes the window and reads it again: the
    // differences between the object before and after, as text (empty when none).
    using TChoose = std::function<std::optional<Extended>(TObject* Holder, PPropInfo P)>;
    static String RoundTrip(const String& Layout, const char* Name, const TChoose& Choose) {
        std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
        TComponent* Obj = Form->FindComponent(Name);
        std::vector<Leaf> Leaves;
        CollectLeaves(Obj, "", Leaves);
        for (const Leaf& L : Leaves) {
            TObject* H = Holder(Obj, L.Path);
            if (H == nullptr || L.Prop->GetStr || IsCoupled(Obj, L.Path)) continue;
            const std::optional<Extended> Value = Choose(H, L.Prop);
            if (!Value) continue;
            try {
                if (L.Prop->SetFloat)
                    L.Prop->SetFloat(H, *Value);
                else
                    L.Prop->SetOrd(H, static_cast<Int64>(*Value));
            } catch (const Exception&) {
            }
        }
        const std::map<String, String> Before = Stored(Obj);
        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Again = ReadLayoutText(Text);
        const std::map<String, String> After = Stored(Again->FindComponent(Name));
        String Diff;
        for (const auto& [K, V] : Before) {
            auto It = After.find(K);
            const String A = It == After.end() ? String("(none)") : It->second;
            if (A != V) Diff += " " + K + ": " + V + " -> " + A;
        }
        return Diff;
    }

    // The fast line's pen colour is its series colour, which is stored and sets the pen.
    static bool IsCoupled(TObject* Obj, const String& Path) {
        return dynamic_cast<TFastLineSeries*>(Obj) != nullptr && Path == "LinePen.Color";
    }

    // Every series class of the gallery, and every function class on a line series.
    static std::vector<std::pair<TClass, TClass>> Classes() {
        std::vector<std::pair<TClass, TClass>> R;
        for (Integer I = 0; I < ZelSeriesTypes->Count(); ++I) {
            const TZelSeriesType* T = ZelSeriesTypes->Get(I);
            if (T->FunctionClass != nullptr)
                R.push_back({TLineSeries::StaticClass(), T->FunctionClass});
            else if (T->SeriesClass != nullptr)
                R.push_back({T->SeriesClass, nullptr});
        }
        R.push_back({TLineSeries::StaticClass(), TZelMovingFunction::StaticClass()});
        return R;
    }
};

TEST_F(StoredProperties, EverySeriesAndFunctionReadsBackAsWritten) {
    RegisterClass(TZelMovingFunction::StaticClass());

    for (const auto& [Series, Function] : Classes()) {
        const String Layout = LayoutOf(Series, Function);
        const char* Name = Function != nullptr ? "ZelFunction1" : "Series1";
        const String ClassName = (Function != nullptr ? Function : Series)->Name;
        EXPECT_EQ(RoundTrip(Layout, Name, OtherValue), "") << ClassName << ": other values";
        EXPECT_EQ(RoundTrip(Layout, Name, [](TObject*, PPropInfo P) { return PublishedDefault(P); }),
                  "")
            << ClassName << ": published defaults";
    }
    UnRegisterClass(TZelMovingFunction::StaticClass());
}

// A chart of each class with values, as the library writes it, drawn flat and in 3D: written,
// read and written again, the layout is the same. (With ZEL_WRITE_LAYOUT_SEEDS naming a
// folder, the layouts are also written there: they seed the stored-layout fuzz target.)
TEST_F(StoredProperties, ChartsWithValuesOpenAgainAfterDrawing) {
    RegisterClass(TZelMovingFunction::StaticClass());
    const char* SeedDir = std::getenv("ZEL_WRITE_LAYOUT_SEEDS");
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(320, 240);
    for (const auto& [Series, Function] : Classes()) {
        const String ClassName = (Function != nullptr ? Function : Series)->Name;
        SCOPED_TRACE(ClassName);
        String Layout = "object Form1: TForm\n  object Chart1: TChart\n    Width = 320\n"
                        "    Height = 240\n    object Series1: " + String(Series->Name) + "\n    end\n";
        if (Function != nullptr)
            Layout += "    object Series2: TLineSeries\n      object ZelFunction1: " +
                      String(Function->Name) + "\n      end\n    end\n";
        Layout += "  end\nend\n";
        std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
        auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
        auto* S1 = dynamic_cast<TChartSeries*>(Form->FindComponent("Series1"));
        ASSERT_TRUE(Chart && S1);
        S1->FillSampleValues(6);
        if (Function != nullptr)
            dynamic_cast<TChartSeries*>(Form->FindComponent("Series2"))->SetDataSource(S1);
        for (bool Is3D : {false, true}) {
            Chart->SetView3D(Is3D);
            Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 320, 240});
        }
        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Again;
        ASSERT_NO_THROW(Again = ReadLayoutText(Text)) << Text;
        EXPECT_EQ(WriteLayoutText(Again.get()), Text);
        if (SeedDir != nullptr) std::ofstream(String(SeedDir) + "/" + ClassName + ".txt") << Text;
    }
    UnRegisterClass(TZelMovingFunction::StaticClass());
}

} // namespace
