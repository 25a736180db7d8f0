// Every class that a layout can hold (windows, controls, charts with their axes, legend, walls
// and titles, series, functions, menus, filters and collections' items), with its published
// properties (and those of its pens, brushes, pointer and other parts) set to values other than
// their defaults, and then to their published defaults: written as a layout and read again,
// the object comes back as it was. A class that starts a property at another value than the
// published default would get that value back instead.
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/canvas/filters/FilterBase.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/media/MPlayer.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace {

// The published properties of an object that hold a value, by their path from the object
// ("Pointer.HorizSize", "Levels[0].Pen.Color"): what the writer walks. Stored: the layout
// keeps it.
struct Leaf {
    String Path;
    PPropInfo Prop;
    TObject* Holder;
    bool Stored;
};

bool IsPart(TObject* Owner, TObject* Sub) {
    auto* Comp = dynamic_cast<TComponent*>(Sub);
    if (Comp != nullptr) return Comp->ComponentStyle.Contains(csSubComponent) && Comp->Owner() == Owner;
    return dynamic_cast<TPersistent*>(Sub) != nullptr;
}

// Visit is called with every object the walk meets (the object, its parts, its items). A
// part that is not stored must not hold what its holder does not keep otherwise: its values
// count as stored.
void CollectLeaves(TObject* Obj, const String& Prefix, std::vector<Leaf>& Out,
                   const std::function<void(TObject*)>& Visit = nullptr, int Depth = 0) {
    if (Depth > 6) return;
    if (Visit) Visit(Obj);
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (P->PropType->Kind == tkClass) {
            TObject* Sub = P->GetObj ? P->GetObj(Obj) : nullptr;
            if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
                for (Integer I = 0; I < Coll->Count(); ++I)
                    CollectLeaves(Coll->Items(I), Prefix + P->Name + "[" + std::to_string(I) + "].",
                                  Out, Visit, Depth + 1);
            } else if (Sub != nullptr && IsPart(Obj, Sub)) {
                CollectLeaves(Sub, Prefix + P->Name + ".", Out, Visit, Depth + 1);
            }
        } else if ((P->GetOrd || P->GetFloat || P->GetStr) && P->Writable()) {
            Out.push_back({Prefix + P->Name, P, Obj, IsStoredProp(Obj, P)});
        }
    }
}

// Adds one item to every empty collection of the object and its parts, so that the items'
// properties are walked too.
void AddItems(TObject* Obj, int Depth = 0) {
    if (Depth > 6) return;
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (P->PropType->Kind != tkClass || !P->GetObj) continue;
        TObject* Sub = P->GetObj(Obj);
        if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
            // A filter list holds filters of the registered classes, each swept on its own.
            if (Coll->Count() == 0 && dynamic_cast<TFilterItems*>(Coll) == nullptr) Coll->Add();
        } else if (Sub != nullptr && IsPart(Obj, Sub)) {
            AddItems(Sub, Depth + 1);
        }
    }
}

// The object that holds the property at Path, or null.
TObject* Holder(TObject* Obj, const String& Path) {
    size_t Start = 0;
    for (size_t Dot = Path.find('.'); Dot != String::npos && Obj != nullptr;
         Start = Dot + 1, Dot = Path.find('.', Start)) {
        String Name = Path.substr(Start, Dot - Start);
        const size_t Bracket = Name.find('[');
        if (Bracket == String::npos) {
            Obj = GetObjectProp(Obj, Name);
            continue;
        }
        auto* Coll = dynamic_cast<TCollection*>(GetObjectProp(Obj, Name.substr(0, Bracket)));
        const Integer Index = std::stoi(Name.substr(Bracket + 1));
        Obj = Coll != nullptr && Index < Coll->Count() ? Coll->Items(Index) : nullptr;
    }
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

// What the layout keeps of the object: each stored property with its value, and the values
// at Also (set by the test and left out by their stored rule: the reader must make them so).
// With All, every value the object holds.
std::map<String, String> Stored(TObject* Obj, const String& Only,
                                const std::set<String>& Also = {}, bool All = false) {
    std::vector<Leaf> Leaves;
    CollectLeaves(Obj, "", Leaves);
    // A control whose ParentFont is set takes its parent's font: its own is not kept.
    auto* Control = dynamic_cast<TControl*>(Obj);
    const bool ParentFont = Control != nullptr && Control->GetParentFont();
    std::map<String, String> R;
    for (const Leaf& L : Leaves)
        if ((All || L.Stored || Also.count(L.Path) != 0) &&
            L.Path.compare(0, Only.size(), Only) == 0 &&
            !(ParentFont && L.Path.compare(0, 5, "Font.") == 0))
            R[L.Path] = ValueText(L.Holder, L.Prop);
    return R;
}

using TValue = std::variant<Extended, String>;

// A value of the property's kind other than its published default (or than the value it
// has, without one).
std::optional<TValue> OtherValue(TObject* H, PPropInfo P) {
    const TTypeInfo* T = P->PropType;
    if (P->GetFloat) return P->DefaultFloat + 1.5;
    if (P->GetStr) return String("Text1");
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

// The published default; an empty text for a string, which the layout leaves out as well.
std::optional<TValue> PublishedDefault(TObject*, PPropInfo P) {
    if (P->GetFloat) return P->DefaultFloat;
    if (P->GetStr) return String();
    if (P->GetOrd && P->DefaultValue != NoDefault) return static_cast<Extended>(P->DefaultValue);
    return std::nullopt;
}

TValue GetValue(TObject* H, PPropInfo P) {
    if (P->GetStr) return P->GetStr(H);
    if (P->GetFloat) return P->GetFloat(H);
    return static_cast<Extended>(P->GetOrd(H));
}

void SetValue(TObject* H, PPropInfo P, const TValue& Value) {
    if (const String* S = std::get_if<String>(&Value)) {
        if (P->SetStr) P->SetStr(H, *S);
    } else if (P->SetFloat) {
        P->SetFloat(H, std::get<Extended>(Value));
    } else if (P->SetOrd) {
        P->SetOrd(H, static_cast<Int64>(std::get<Extended>(Value)));
    }
}

// The values each property was met with in the objects as they are made, by property name
// and type: where an owner starts a value other than the plain one, the plain one is met
// elsewhere (a gradient's white start colour, a pen's visibility).
using TMetValues = std::map<std::pair<String, PTypeInfo>, std::set<TValue>>;

// The values of P that its stored rule leaves out on H, besides the value H holds: every value
// of an enumeration, else the values P was met with. H is left holding its value. A rule that
// leaves out every value, the one held included, keeps a value that the object's place gives
// (a standard axis' side): none is returned for it, and KeepsAny is set false.
std::vector<TValue> SkippedValues(TObject* H, PPropInfo P, const TMetValues& Met,
                                  bool* KeepsAny = nullptr) {
    if (KeepsAny != nullptr) *KeepsAny = false;
    if (!P->StoredProc) return {};
    bool AllSkipped = !IsStoredProp(H, P);
    std::set<TValue> Candidates;
    if (P->PropType->Kind == tkEnumeration) {
        for (size_t I = 0; I < P->PropType->EnumNames.size(); ++I)
            Candidates.insert(static_cast<Extended>(I));
    } else if (auto It = Met.find({P->Name, P->PropType}); It != Met.end()) {
        Candidates = It->second;
    }
    const TValue Held = GetValue(H, P);
    std::vector<TValue> R;
    for (const TValue& V : Candidates) {
        if (V == Held) continue;
        try {
            SetValue(H, P, V);
            if (GetValue(H, P) == V) {
                if (IsStoredProp(H, P))
                    AllSkipped = false;
                else
                    R.push_back(V);
            }
        } catch (const Exception&) {
        }
        try {
            SetValue(H, P, Held);
        } catch (const Exception&) {
        }
    }
    if (KeepsAny != nullptr) *KeepsAny = !AllSkipped;
    return AllSkipped ? std::vector<TValue>() : R;
}

// True when P's stored rule leaves out the value H holds but keeps another: the value is left
// out as the usual one, and the reader must make it so.
bool LeftOutAsUsual(TObject* H, PPropInfo P, const TMetValues& Met) {
    if (!P->StoredProc || IsStoredProp(H, P)) return false;
    bool KeepsAny = false;
    SkippedValues(H, P, Met, &KeepsAny);
    return KeepsAny;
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

    using TChoose = std::function<std::optional<TValue>(TObject* Holder, PPropInfo P)>;
    // Where the object to change is in the layout: the component's name, and the start of
    // the paths to change and compare (empty: all of them).
    struct TTarget {
        String Name;
        String Only;
    };

    using TAlso = std::function<bool(TObject* Holder, PPropInfo P)>;
    // Sets each property of the object to the value Choose gives (nothing: left as it is; a
    // value the object refuses is left too), writes the window and reads it again: the
    // differences between the object before and after, as text (empty when none), among the
    // stored values and the values set that Also accepts once all are set (values their
    // stored rules leave out). Visit meets every object that was walked.
    static String RoundTrip(const String& Layout, const TTarget& Target, const TChoose& Choose,
                            const std::function<void(TObject*)>& Visit = nullptr,
                            const TAlso& Also = nullptr) {
        std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
        TComponent* Obj = Target.Name == "Form1" ? Form.get() : Form->FindComponent(Target.Name);
        if (Obj == nullptr) return " (no " + Target.Name + " in the layout)";
        AddItems(Obj);
        std::vector<Leaf> Leaves;
        CollectLeaves(Obj, "", Leaves, Visit);
        std::vector<std::pair<const Leaf*, TObject*>> Changed;
        for (const Leaf& L : Leaves) {
            if (L.Path.compare(0, Target.Only.size(), Target.Only) != 0) continue;
            TObject* H = Holder(Obj, L.Path);
            if (H == nullptr || IsCoupled(Obj, L.Path)) continue;
            const std::optional<TValue> Value = Choose(H, L.Prop);
            if (!Value) continue;
            try {
                SetValue(H, L.Prop, *Value);
                Changed.push_back({&L, H});
            } catch (const Exception&) {
            }
        }
        std::set<String> Set;
        if (Also)
            for (const auto& [L, H] : Changed)
                if (Also(H, L->Prop)) Set.insert(L->Path);
        const std::map<String, String> Before = Stored(Obj, Target.Only, Set);
        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Again;
        try {
            Again = ReadLayoutText(Text);
        } catch (const Exception& E) {
            return " written layout cannot be read: " + E.Message();
        }
        TComponent* ObjAgain =
            Target.Name == "Form1" ? Again.get() : Again->FindComponent(Target.Name);
        if (ObjAgain == nullptr) return " (no " + Target.Name + " read back)";
        const std::map<String, String> After = Stored(ObjAgain, Target.Only, {}, true);
        String Diff;
        for (const auto& [K, V] : Before) {
            auto It = After.find(K);
            const String A = It == After.end() ? String("(none)") : It->second;
            if (A != V) Diff += " " + K + ": " + V + " -> " + A;
        }
        return Diff;
    }

    // A component's name is the object's header, not a stored value. Files named by a layout
    // are opened when it is read: no file is at hand here.
    static bool IsCoupled(TObject*, const String& Path) {
        return Path == "Name" || Path == "FileName";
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
        const TTarget Target{Function != nullptr ? "ZelFunction1" : "Series1", ""};
        const String ClassName = (Function != nullptr ? Function : Series)->Name;
        EXPECT_EQ(RoundTrip(Layout, Target, OtherValue), "") << ClassName << ": other values";
        EXPECT_EQ(RoundTrip(Layout, Target, PublishedDefault), "")
            << ClassName << ": published defaults";
    }
    UnRegisterClass(TZelMovingFunction::StaticClass());
}

// Every class the reader knows once the program's units have started, each in a window as a
// layout holds it: a window as the window itself, a series in a chart, a function on a series,
// a menu item in a popup menu, a filter on a chart's back image, any other component on the
// window. Axes, titles, marks, legend, walls, the parts of series (frames, pointers, pens,
// gradients) and the items of collections are walked as the parts of the chart and the series
// that hold them. Each value is set to another value, to its published default and to every
// value its stored rule leaves out.
TEST_F(StoredProperties, EveryRegisteredClassReadsBackAsWritten) {
    // The units of the program that the fixture does not start: filters and media.
    RegisterChartCoreUnits();
    RegisterMediaUnit();
    InitializeUnits();

    // The window holding an object of the class, and where the object is in it; nothing for
    // a class that is met only as a part of the components.
    const auto LayoutFor = [](TClass C) -> std::optional<std::pair<String, TTarget>> {
        const String Window = "object Form1: TForm\n";
        const String Name = C->Name;
        if (C->InheritsFrom(TCustomForm::StaticClass()))
            return std::pair{"object Form1: " + Name + "\nend\n", TTarget{"Form1", ""}};
        if (C->InheritsFrom(TZelFunction::StaticClass()))
            return std::pair{Window +
                                 "  object Chart1: TChart\n    object Series1: TLineSeries\n"
                                 "      object Object1: " +
                                 Name + "\n      end\n    end\n  end\nend\n",
                             TTarget{"Object1", ""}};
        if (C->InheritsFrom(TCustomChartElement::StaticClass()))
            return std::pair{Window + "  object Chart1: TChart\n    object Object1: " + Name +
                                 "\n    end\n  end\nend\n",
                             TTarget{"Object1", ""}};
        if (C->InheritsFrom(TMenuItem::StaticClass()))
            return std::pair{Window + "  object PopupMenu1: TPopupMenu\n    object Object1: " +
                                 Name + "\n    end\n  end\nend\n",
                             TTarget{"Object1", ""}};
        if (C->InheritsFrom(TZelFilter::StaticClass()))
            return std::pair{Window +
                                 "  object Chart1: TChart\n    BackImage.FilterItems = <\n"
                                 "      item\n        ItemClass = '" +
                                 Name + "'\n      end>\n  end\nend\n",
                             TTarget{"Chart1", "BackImage.Filters[0]."}};
        if (C->InheritsFrom(TComponent::StaticClass()))
            return std::pair{Window + "  object Object1: " + Name + "\n  end\nend\n",
                             TTarget{"Object1", ""}};
        return std::nullopt;
    };
    std::vector<std::pair<String, std::pair<String, TTarget>>> Cases;
    for (TClass C : RegisteredClasses())
        if (C->Factory != nullptr)
            if (auto L = LayoutFor(C)) Cases.push_back({C->Name, *L});

    // The values every property starts with, in every object as it is read.
    TMetValues Met;
    for (const auto& [Name, L] : Cases) {
        const auto& [Layout, Target] = L;
        std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
        TComponent* Obj = Target.Name == "Form1" ? Form.get() : Form->FindComponent(Target.Name);
        ASSERT_NE(Obj, nullptr) << Name;
        AddItems(Obj);
        std::vector<Leaf> Leaves;
        CollectLeaves(Obj, "", Leaves);
        for (const Leaf& Lf : Leaves) {
            std::set<TValue>& Values = Met[{Lf.Prop->Name, Lf.Prop->PropType}];
            Values.insert(GetValue(Lf.Holder, Lf.Prop));
            if (const std::optional<TValue> D = PublishedDefault(Lf.Holder, Lf.Prop))
                Values.insert(*D);
        }
    }

    std::set<TClass> MetClasses;
    const auto Visit = [&MetClasses](TObject* Obj) { MetClasses.insert(Obj->ClassType()); };
    // With other values set together, a value that its stored rule leaves out as the usual one
    // must read back too (a colour read before it must not make a clear brush solid).
    const auto LeftOut = [&Met](TObject* H, PPropInfo P) { return LeftOutAsUsual(H, P, Met); };
    for (const auto& [Name, L] : Cases) {
        const auto& [Layout, Target] = L;
        EXPECT_EQ(RoundTrip(Layout, Target, OtherValue, Visit, LeftOut), "")
            << Name << ": other values";
        EXPECT_EQ(RoundTrip(Layout, Target, PublishedDefault), "")
            << Name << ": published defaults";
        // Round K sets each property to the K-th value its stored rule leaves out, while any
        // property has one.
        for (size_t K = 0;; ++K) {
            bool Any = false;
            const auto Skipped = [&](TObject* H, PPropInfo P) -> std::optional<TValue> {
                const std::vector<TValue> Values = SkippedValues(H, P, Met);
                if (K >= Values.size()) return std::nullopt;
                Any = true;
                return Values[K];
            };
            const String Diff = RoundTrip(Layout, Target, Skipped, nullptr,
                                          [](TObject*, PPropInfo) { return true; });
            if (!Any) break;
            EXPECT_EQ(Diff, "") << Name << ": values left out by a stored rule, round " << K;
        }
    }
    // Every registered class with published values was walked: as itself, or as a part.
    for (TClass C : RegisteredClasses()) {
        bool HasValues = false;
        for (PPropInfo P : GetPropList(C))
            HasValues = HasValues || (P->PropType->Kind != tkClass && P->Writable());
        bool Walked = false;
        for (TClass M : MetClasses)
            Walked = Walked || M->InheritsFrom(C);
        EXPECT_TRUE(Walked || !HasValues) << C->Name << " was never walked";
    }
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

// A brush given a colour and a clear style keeps both through a layout. Giving a brush a colour
// makes it solid, so a clear style that a brush starts with (and leaves out when it is stored)
// must be read after the colour.
TEST_F(StoredProperties, ClearBrushWithAColourStaysClear) {
    const struct {
        const char* Class;
        const char* Brush;
    } Cases[] = {
        {"TSurfaceSeries", "SideBrush."},                                    // starts clear
        {"TWaterFallSeries", "SideBrush."},                                  // starts clear
        {"TIsoSurfaceSeries", "SideBrush."},                                 // starts clear
        {"TIsoSurfaceSeries", "Sides.Brush."}, {"TContourSeries", "Brush."}, // starts clear
        {"TBarSeries", "BarBrush."},                                         // starts solid
        {"TLineSeries", "Pointer.Brush."},     {"TPointSeries", "Marks.Brush."},
        {"TChart", "Legend.Brush."},           {"TChart", "BackWall.Brush."},
        {"TChart", "LeftAxis.Title.Brush."},
    };
    for (const auto& C : Cases) {
        const bool IsChart = String(C.Class) == "TChart";
        const String Layout =
            IsChart ? String("object Form1: TForm\n  object Chart1: TChart\n  end\nend\n")
                    : LayoutOf(FindClass(C.Class), nullptr);
        const TTarget Target{IsChart ? "Chart1" : "Series1", C.Brush};
        for (const TColor Color : {TColor(clRed), TColor(clWhite)}) {
            bool Met = false;
            const auto Choose = [&](TObject*, PPropInfo P) -> std::optional<TValue> {
                Met = true;
                if (P->Name == "Color") return static_cast<Extended>(Color);
                if (P->Name == "Style") return static_cast<Extended>(bsClear);
                return std::nullopt;
            };
            EXPECT_EQ(RoundTrip(Layout, Target, Choose, nullptr,
                                [](TObject*, PPropInfo P) { return P->Name == "Style"; }),
                      "")
                << C.Class << " " << C.Brush << " colour " << Color;
            EXPECT_TRUE(Met) << C.Class << " has no " << C.Brush;
        }
    }
}

} // namespace
