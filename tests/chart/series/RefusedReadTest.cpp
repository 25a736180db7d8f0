// Layouts refused part way while read into a live window or into a live chart: the window or
// chart writes the same layout afterwards as before, keeps its name and bounds, and what the
// read made (charts, series, functions) is gone, out of the charts it had joined.
#include "chart/canvas/filters/ColorFilters.h"
#include "chart/canvas/filters/FilteredPicture.h"
#include "chart/core/engine/SeriesGroups.h"
#include "chart/core/engine/Tools.h"
#include "chart/series/Series.h"
#include "platform/classes/WaitingLinks.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

class RefusedRead : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClass(TZelMovingFunction::StaticClass());
    }
    void TearDown() override {
        UnRegisterClass(TZelMovingFunction::StaticClass());
        SeriesLayoutFixture::TearDown();
    }
};

// A window as the program makes one: owned by the application, or by nothing.
TForm* NewWindow(const String& Name, bool ByApplication, const TRect& Bounds) {
    auto* F = new TForm(ByApplication ? static_cast<TComponent*>(Application) : nullptr);
    F->SetName(Name);
    F->SetBoundsRect(Bounds);
    return F;
}

TChart* NewChart(TForm* Form, const String& Name, const String& Title) {
    auto* C = new TChart(Form);
    C->SetName(Name);
    C->SetParent(Form);
    C->SetBounds(8, 8, 300, 200);
    C->GetTitle()->GetText()->SetText(Title);
    return C;
}

// A line series with points of its own and a bar series fed by it, named apart from those
// CreateNewSeries would give.
void AddFedPair(TForm* Form, TChart* Chart, const String& Line, const String& Bar) {
    TChartSeries* L = CreateNewSeries(Form, Chart, TLineSeries::StaticClass());
    L->SetName(Line);
    for (Integer I = 0; I < 5; ++I)
        L->AddXY(I, 3 + I % 3);
    L->ForceSaveData = true;
    TChartSeries* B = CreateNewSeries(Form, Chart, TBarSeries::StaticClass());
    B->SetName(Bar);
    B->SetDataSource(L);
    CreateNewZelFunction(B, TZelMovingFunction::StaticClass());
}

// Text with the first From replaced by To (From must be there).
String Replaced(const String& Text, const String& From, const String& To) {
    const size_t At = Text.find(From);
    if (At == String::npos) {
        ADD_FAILURE() << "no " << From << " in\n" << Text;
        return Text;
    }
    return Text.substr(0, At) + To + Text.substr(At + From.size());
}

// Text with Lines put in before the last "end" (inside the root).
String BeforeLastEnd(const String& Text, const String& Lines) {
    const size_t At = Text.rfind("end");
    return Text.substr(0, At) + Lines + Text.substr(At);
}

// The live window "Main": Chart1 with a series of the window (Series1, with points) and one
// of the chart (Series2, fed by Series1). "Form9", another window, has a Series1 of its own.
struct TLive {
    TForm* Main = nullptr;
    TChart* Chart = nullptr;
    TForm* Other = nullptr;
    void Make(bool ByApplication) {
        Main = NewWindow("Main", ByApplication, Rect(10, 20, 650, 320));
        Main->SetCaption("Main window");
        Chart = NewChart(Main, "Chart1", "Live");
        Chart->SetView3D(false);
        TChartSeries* Own = CreateNewSeries(Main, Chart, TLineSeries::StaticClass());
        for (Integer I = 0; I < 4; ++I)
            Own->AddXY(I, 10 - I);
        Own->ForceSaveData = true;
        CreateNewSeries(Chart, Chart, TBarSeries::StaticClass())->SetDataSource(Own);
        Other = NewWindow("Form9", ByApplication, Rect(0, 0, 320, 240));
        CreateNewSeries(Other, NewChart(Other, "Chart1", "Elsewhere"), TLineSeries::StaticClass())
            ->FillSampleValues(3);
    }
    // In the order given by Order: the chart first or not, the other window first or last.
    void Free(int Order) {
        if (Order == 1) delete Other;
        if (Order == 2) delete Chart;
        delete Main;
        if (Order != 1) delete Other;
    }
};

// The layout of a window "Form1" of another caption, colour and bounds, whose chart (named
// ChartName) holds Series7 and Series8 fed by it, and the layout of that chart alone.
struct TSourceTexts {
    String Window;
    String Chart;
};

TSourceTexts SourceTexts(const String& ChartName) {
    TForm* Source = NewWindow("Form1", false, Rect(100, 120, 600, 520));
    Source->SetCaption("Other");
    Source->SetColor(clRed);
    TChart* C = NewChart(Source, ChartName, "Other");
    C->SetBounds(20, 30, 400, 250);
    AddFedPair(Source, C, "Series7", "Series8");
    const TSourceTexts T{WriteLayoutText(Source), WriteLayoutText(C)};
    delete Source;
    return T;
}

struct TRefusedCase {
    const char* Name;
    String Text;
    const char* Error;
};

// Reads each case into Root (the live window's root picked by RootOf), for windows owned by
// the application and by nothing and frees in every order: the read is refused with the
// case's error and changes nothing.
void CheckRefusedReads(const std::vector<TRefusedCase>& Cases,
                       const std::function<TComponent*(TLive&)>& RootOf) {
    for (const TRefusedCase& C : Cases)
        for (bool ByApplication : {false, true})
            for (int Order = 0; Order < 3; ++Order) {
                SCOPED_TRACE(String(C.Name) + (ByApplication ? ", of the application" : ", alone") +
                             ", free order " + IntToStr(Order));
                TLive L;
                L.Make(ByApplication);
                auto* Root = static_cast<TControl*>(RootOf(L));
                const String Name = Root->GetName();
                const TRect Bounds = Root->GetBoundsRect();
                const String RootBefore = WriteLayoutText(Root);
                const String WindowBefore = WriteLayoutText(L.Main);
                const Integer Components = L.Main->ComponentCount();
                try {
                    ReadLayoutInto(Root, C.Text);
                    ADD_FAILURE() << "read without an error";
                } catch (const Exception& E) {
                    EXPECT_NE(E.Message().find(C.Error), String::npos) << E.Message();
                }
                EXPECT_EQ(Root->GetName(), Name);
                EXPECT_EQ(Root->GetBoundsRect(), Bounds);
                EXPECT_EQ(WriteLayoutText(Root), RootBefore);
                EXPECT_EQ(WriteLayoutText(L.Main), WindowBefore);
                EXPECT_EQ(L.Main->ComponentCount(), Components);
                EXPECT_EQ(L.Chart->SeriesCount(), 2);
                EXPECT_FALSE(Root->ComponentState.Contains(csLoading));
                // The series left draw, and the window opens again as it writes.
                TBitmap Bmp;
                Bmp.SetSize(300, 200);
                L.Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 300, 200});
                EXPECT_EQ(OpensAgain(L.Main), "");
                L.Free(Order);
            }
}

TEST_F(RefusedRead, AWindowReadIntoStaysAsItWas) {
    const TSourceTexts Same = SourceTexts("Chart1");
    const TSourceTexts Free = SourceTexts("Chart7");
    const String LateBadChild = "  object Panel9: TPanel\n    BevelOuter = bvNowhere\n  end\n";
    CheckRefusedReads(
        {
            {"Form1's layout, at its first child", Same.Window,
             "A component named Chart1 already exists"},
            {"an unresolved reference",
             Replaced(Free.Window, "DataSource = Series7", "DataSource = Form1.Nowhere7"),
             "Unresolved reference to 'Form1.Nowhere7'"},
            {"a bad value in a late child", BeforeLastEnd(Free.Window, LateBadChild),
             "Invalid property value (bvNowhere)"},
            // A series read into the live chart joins it before the read is refused.
            {"a new series of the live chart, then a bad value",
             BeforeLastEnd(Free.Window,
                           "  inherited Chart1: TChart\n    object Series9: TBarSeries\n"
                           "      DataSource = Series7\n    end\n  end\n" +
                               LateBadChild),
             "Invalid property value (bvNowhere)"},
            {"a quoted source on another window",
             Replaced(Free.Window, "DataSource = Series7", "DataSource = 'Form9.Series1'"),
             "Invalid property value"},
        },
        [](TLive& L) -> TComponent* { return L.Main; });
}

TEST_F(RefusedRead, AChartReadIntoStaysAsItWas) {
    const String Text = SourceTexts("Chart7").Chart;
    CheckRefusedReads(
        {
            {"a first series of an unknown class",
             Replaced(Text, "object Series7: TLineSeries", "object Series7: TNoSuchSeries"),
             "Class TNoSuchSeries not found"},
            {"an unresolved reference",
             Replaced(Text, "DataSource = Series7", "DataSource = Chart7.Nowhere7"),
             "Unresolved reference to 'Chart7.Nowhere7'"},
            {"a bad value in the last series",
             Replaced(Text, "DataSource = Series7",
                      "DataSource = Series7\n    CustomBarWidth = 2147483647"),
             "Bar size must not be larger than 32767"},
            // The second function of Series8 frees the first before the read is refused.
            {"a function freed by the read, then a bad value",
             BeforeLastEnd(
                 Replaced(Text, "object ZelFunction1: TZelMovingFunction",
                          "object ZelFunction0: TZelMovingFunction\n    end\n"
                          "    object ZelFunction1: TZelMovingFunction"),
                 "  object Series10: TBarSeries\n    CustomBarWidth = 2147483647\n  end\n"),
             "Bar size must not be larger than 32767"},
            // Series7 is read before the quoted source refuses Series8.
            {"a quoted source on another window",
             Replaced(Text, "DataSource = Series7", "DataSource = 'Form9.Series1'"),
             "Invalid property value"},
        },
        [](TLive& L) -> TComponent* { return L.Chart; });
}

// ---- Every setting in a refused layout -----------------------------------------------------------

// A value of P other than the one Holder holds, as a layout writes it; empty when none is made
// (a single letter, a kind no layout line holds).
String OtherValueText(TObject* Holder, PPropInfo P) {
    const TTypeInfo* T = P->PropType;
    if (P->GetStr) return "'Text1'";
    if (P->GetFloat) {
        char Buf[64];
        std::snprintf(Buf, sizeof Buf, "%.6Lg", P->GetFloat(Holder) + 1.5L);
        return Buf;
    }
    if (!P->GetOrd) return String();
    const Int64 V = P->GetOrd(Holder);
    switch (T->Kind) {
    case tkEnumeration:
        if (T->EnumNames.size() < 2) return String();
        return T->EnumNames[static_cast<size_t>((V + 1) % static_cast<Int64>(T->EnumNames.size()))];
    case tkSet: {
        const uint64_t Mask = static_cast<uint64_t>(V) ^ 1u;
        String R;
        for (size_t I = 0; T->CompType != nullptr && I < T->CompType->EnumNames.size(); ++I)
            if ((Mask >> I) & 1u) R += (R.empty() ? "" : ", ") + T->CompType->EnumNames[I];
        return "[" + R + "]";
    }
    case tkInteger:
    case tkInt64: return IntToStr(static_cast<Integer>(V + 3));
    default: return String();
    }
}

// The defined values of an object: each name, in the order the object defines them.
class TDefinedNames : public TFiler {
public:
    TDefinedNames() : TFiler(nullptr, 0) {}
    std::vector<String> Names;
    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&,
                        bool) override {
        if (ReadData) Names.push_back(Name);
    }
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&,
                              bool) override {
        if (ReadData) Names.push_back(Name);
    }
};

// The "Name = value" text of the value that Layout (a written layout) gives Name at Indent.
String LayoutLine(const String& Layout, const String& Indent, const String& Name) {
    const String Head = "\n" + Indent + Name + " = ";
    const size_t At = Layout.find(Head);
    if (At == String::npos) {
        ADD_FAILURE() << "no " << Name << " in\n" << Layout;
        return String();
    }
    // A block of bytes or a list goes on to its closing bracket.
    size_t End = Layout.find('\n', At + Head.size());
    const char Open = Layout[At + Head.size()];
    if (Open == '{' || Open == '(') End = Layout.find(Open == '{' ? '}' : ')', At) + 1;
    String Line = Layout.substr(At + 1 + Indent.size(), End - At - 1 - Indent.size());
    // Inner lines lose the indent of the written layout.
    for (size_t I = Line.find("\n" + Indent); I != String::npos;
         I = Line.find("\n" + Indent, I + 1))
        Line.erase(I + 1, Indent.size());
    return Line;
}

// Another value of each defined value a layout may give a window, a chart, a series and their
// parts, as a layout line (a block of bytes is taken from a written layout).
std::map<String, String> OtherDefinedValues() {
    std::map<String, String> R = {
        {"AllowZoom", "AllowZoom = False"},
        {"AnimatedZoom", "AnimatedZoom = True"},
        {"AnimatedZoomSteps", "AnimatedZoomSteps = 9"},
        {"BackColor", "BackColor = clRed"},
        {"ColorPaletteIndex", "ColorPaletteIndex = 5"},
        {"CustomHorizAxis", "CustomHorizAxis = 0"},
        {"CustomVertAxis", "CustomVertAxis = 0"},
        {"DataSources", "DataSources = (\n  'Series1'\n  'Series2')"},
        {"Identifier", "Identifier = 'Id7'"},
        {"MaxPointsPerPage", "MaxPointsPerPage = 3"},
        {"Multiplier", "Multiplier = 2"},
        {"Page", "Page = 2"},
        {"PrintMargins", "PrintMargins = (\n  1\n  2\n  3\n  4)"},
        {"ScaleLastPage", "ScaleLastPage = False"},
        {"ShadowColor", "ShadowColor = clRed"},
        {"ShadowSize", "ShadowSize = 7"},
        {"Style", "Style = 3"},
        {"FilterItems", "FilterItems = <\n  item\n    ItemClass = 'TInvertFilter'\n  end>"},
        {"PartnerAxisID", "PartnerAxisID = 1"},
        {"ZZero", "ZZero = True"},
    };
    // Six points in place of the live series' four.
    TForm* F = NewWindow("Form1", false, Rect(0, 0, 200, 100));
    TChartSeries* S = CreateNewSeries(F, NewChart(F, "Chart1", "Six"), TLineSeries::StaticClass());
    for (Integer I = 0; I < 6; ++I)
        S->AddXY(I, 2 * I);
    S->ForceSaveData = true;
    // A mark of its own, apart from the others.
    S->GetMarks()->GetItem(1)->SetTransparent(true);
    const String Written = WriteLayoutText(S);
    R["Data"] = LayoutLine(Written, "  ", "Data");
    R["Items"] = LayoutLine(Written, "  ", "Marks.Items").substr(6);
    delete F;
    return R;
}

// Each value of Obj and of its parts (not of collection items, which a layout holds as items),
// as a layout line giving it another value ("Legend.Title.Font.Color = 3"): published values,
// those never stored too, and defined ones; parts that a layout leaves out too. Obj is a probe
// (parts are made on demand). A defined value without another value in Defined is named in
// Unknown.
void CollectOtherSettings(TObject* Obj, const String& Prefix, int Depth, std::vector<String>& Out,
                          std::set<TObject*>& Seen, const std::map<String, String>& Defined,
                          std::set<String>& Unknown) {
    if (Depth > 6 || !Seen.insert(Obj).second) return;
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (P->PropType->Kind == tkClass) {
            if (!P->GetObj) continue;
            TObject* Sub = P->GetObj(Obj);
            auto* Comp = dynamic_cast<TComponent*>(Sub);
            if (Sub != nullptr && dynamic_cast<TCollection*>(Sub) == nullptr &&
                dynamic_cast<TStrings*>(Sub) == nullptr &&
                (Comp == nullptr || (Comp->ComponentStyle.Contains(csSubComponent) &&
                                     Comp->Owner() == Obj)))
                CollectOtherSettings(Sub, Prefix + P->Name + ".", Depth + 1, Out, Seen, Defined,
                                     Unknown);
            continue;
        }
        // The name heads the layout.
        if (!(P->GetOrd || P->GetFloat || P->GetStr) || !P->Writable() || P->Name == "Name")
            continue;
        const String Value = OtherValueText(Obj, P);
        if (!Value.empty()) Out.push_back(Prefix + P->Name + " = " + Value);
    }
    if (auto* Persistent = dynamic_cast<TPersistent*>(Obj)) {
        TDefinedNames Names;
        Persistent->DefineProperties(&Names);
        for (const String& Name : Names.Names) {
            const auto It = Defined.find(Name);
            if (It == Defined.end()) {
                Unknown.insert(Prefix + Name);
                continue;
            }
            // Inner lines of a value go under its first.
            String Line = Prefix + It->second;
            for (size_t I = Line.find('\n'); I != String::npos; I = Line.find('\n', I + 1))
                Line.insert(I + 1, "  ");
            Out.push_back(Line);
        }
    }
}

std::vector<String> OtherSettings(TComponent* Probe) {
    std::vector<String> Out;
    std::set<TObject*> Seen;
    std::set<String> Unknown;
    CollectOtherSettings(Probe, "", 0, Out, Seen, OtherDefinedValues(), Unknown);
    String Names;
    for (const String& N : Unknown)
        Names += " " + N;
    EXPECT_EQ(Names, "") << "defined values with no other value to read";
    return Out;
}

// The layout of Root's class and name holding Lines, cut short by its last byte: the reader
// has set every line when it finds the layout ends too soon.
void ReadCutShort(TComponent* Root, const String& Lines) {
    TStringStream Source("object " + Root->GetName() + ": " + Root->ClassName() + "\n" + Lines +
                         "end\n");
    TMemoryStream Binary;
    ObjectTextToBinary(&Source, &Binary);
    Binary.SetSize(Binary.GetSize() - 1);
    Binary.SetPosition(0);
    TReader Reader(&Binary);
    Reader.ReadRootComponent(Root);
}

// The lines of one text that the other lacks, at most a few of each, for a failure message.
String LinesApart(const String& Before, const String& After) {
    const auto Lines = [](const String& Text) {
        std::multiset<String> R;
        std::istringstream In(Text);
        for (String L; std::getline(In, L);)
            R.insert(L);
        return R;
    };
    const std::multiset<String> B = Lines(Before), A = Lines(After);
    String R;
    int Shown = 0;
    for (const String& L : B)
        if (A.count(L) < B.count(L) && Shown++ < 3) R += "\n  - " + L;
    Shown = 0;
    for (const String& L : A)
        if (B.count(L) < A.count(L) && Shown++ < 3) R += "\n  + " + L;
    return R;
}

// Each setting of the window, of its chart and of a series of the window, read into it (the
// root) in a layout that is then refused, and each setting of the chart read into the window
// as the chart the layout inherits: published and defined values alike, in parts the layout
// leaves out too. The window writes the same text as before, the series keep their points and
// sources, and their colours stay the chart's.
enum TSettingsRoot { wWindow, wChart, wSeries, wChartInWindow };

struct TSettingsRootCase {
    const char* Name;
    TSettingsRoot Where;
    bool ByApplication;
};

// One root kind a test: each is long, and shards stay short.
class EachSettingRefused : public RefusedRead,
                           public ::testing::WithParamInterface<TSettingsRootCase> {};

TEST_P(EachSettingRefused, InALayoutChangesNothing) {
    // The picture filters a layout names.
    RegisterChartCoreUnits();
    InitializeUnits();
    {
        const TSettingsRootCase& R = GetParam();
        SCOPED_TRACE(R.Name);
        TLive L;
        // Two custom axes, the series bound to the second: a layout can bind it to the first.
        const auto Make = [&R](TLive& Live) {
            Live.Make(R.ByApplication);
            TChartCustomAxes* Axes = Live.Chart->GetCustomAxes();
            Axes->Add();
            auto* Horizontal = static_cast<TChartAxis*>(Axes->Add());
            Horizontal->SetHorizontal(true);
            auto* Vertical = static_cast<TChartAxis*>(Axes->Add());
            Live.Chart->GetSeries(0)->SetCustomVertAxis(Vertical);
            Live.Chart->GetSeries(0)->SetCustomHorizAxis(Horizontal);
        };
        // The root read into, and the component whose settings the layout gives.
        const auto RootOf = [&R](TLive& Live) -> TComponent* {
            if (R.Where == wChart) return Live.Chart;
            if (R.Where == wSeries) return Live.Chart->GetSeries(0);
            return Live.Main;
        };
        const auto SetOf = [&R, &RootOf](TLive& Live) -> TComponent* {
            return R.Where == wChartInWindow ? Live.Chart : RootOf(Live);
        };
        std::vector<String> Settings;
        {
            // Asked of a probe: the parts a layout leaves out are made on first use.
            TLive Probe;
            Make(Probe);
            Settings = OtherSettings(SetOf(Probe));
            Probe.Free(0);
        }
        EXPECT_GT(Settings.size(), 20u);
        Make(L);
        const String Before = WriteLayoutText(L.Main);
        // Reads the lines in one refused layout: empty when nothing changed, else what did.
        // Whole is cleared when a line was refused before the layout's end.
        const auto Refused = [&](const std::vector<String>& Lines, bool* Whole = nullptr) -> String {
            TComponent* Root = RootOf(L);
            String Text, Failed;
            for (const String& Line : Lines)
                Text += R.Where == wChartInWindow ? "    " + Line + "\n" : "  " + Line + "\n";
            if (R.Where == wChartInWindow) Text = "  inherited Chart1: TChart\n" + Text + "  end\n";
            try {
                ReadCutShort(Root, Text);
                Failed = ": read without an error";
            } catch (const Exception& E) {
                // The reader came to the end of the layout: every line was read.
                if (Whole != nullptr) *Whole = E.Message().rfind("Stream read error", 0) == 0;
            }
            const String After = WriteLayoutText(L.Main);
            const bool Kept = L.Chart->SeriesCount() == 2 && L.Chart->GetSeries(0)->Count() == 4 &&
                              L.Chart->GetSeries(1)->GetDataSource() == L.Chart->GetSeries(0) &&
                              L.Chart->GetSeries(1)->Count() == 4 &&
                              !L.Chart->GetSeries(0)->IsColorStored() &&
                              !L.Chart->GetSeries(1)->IsColorStored();
            if (After != Before || !Kept || Root->ComponentState.Contains(csLoading) ||
                SetOf(L)->ComponentState.Contains(csLoading))
                Failed += LinesApart(Before, After) + (Kept ? "" : "\n  (series changed)");
            if (Failed.empty()) return Failed;
            // The next layouts start from the window as it was.
            L.Free(0);
            Make(L);
            return Failed;
        };
        // A few settings to a layout keeps the table fast; a layout that changes something is
        // read again a setting at a time, to name each one that does.
        constexpr size_t Batch = 64;
        String Changed;
        for (size_t First = 0; First < Settings.size(); First += Batch) {
            const std::vector<String> Lines(
                Settings.begin() + static_cast<std::ptrdiff_t>(First),
                Settings.begin() + static_cast<std::ptrdiff_t>(std::min(First + Batch, Settings.size())));
            bool Whole = true;
            if (Refused(Lines, &Whole).empty() && Whole) continue;
            for (const String& Line : Lines)
                if (const String Failed = Refused({Line}); !Failed.empty())
                    Changed += "\n" + Line + Failed;
        }
        EXPECT_EQ(Changed, "");
        L.Free(0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RefusedRead, EachSettingRefused,
    ::testing::Values(TSettingsRootCase{"TheWindow", wWindow, true},
                      TSettingsRootCase{"TheChart", wChart, false},
                      TSettingsRootCase{"ASeries", wSeries, true},
                      TSettingsRootCase{"TheWindowItsChartInherited", wChartInWindow, false}),
    [](const ::testing::TestParamInfo<TSettingsRootCase>& Info) {
        return std::string(Info.param.Name);
    });

// ---- Custom axes, groups, filters and tools -----------------------------------------------------

// A tool bound to an axis of its chart.
class TAxisBoundTool : public TZelCustomToolAxis {
    ZEL_CLASS(TAxisBoundTool, TZelCustomToolAxis)
public:
    explicit TAxisBoundTool(TComponent* AOwner) : TZelCustomToolAxis(AOwner) {}
};

// The live chart with a custom axis that its own series and a tool are bound to, a group
// holding the series, and a grey-scale filter on its back wall's picture, as the game's chart
// of records has one (read from its layout, as the game reads it).
TEST_F(RefusedRead, TheChartsSeriesAndToolsKeepItsAxesGroupsAndFilters) {
    RegisterChartCoreUnits();
    InitializeUnits();
    RegisterClass(TAxisBoundTool::StaticClass());
    const String Axes = "  CustomAxes = <\n    item\n      Horizontal = True\n    end>\n";
    const String Groups = "  SeriesGroups = <\n    item\n      Name = 'Read'\n    end>\n";
    const String Filters = "  BackWall.Picture.FilterItems = <\n    item\n"
                           "      ItemClass = 'TInvertFilter'\n    end>\n";
    const struct {
        const char* Name;
        String Lines;
    } Cases[] = {
        {"custom axes", Axes},
        {"series groups", Groups},
        {"picture filters", Filters},
        {"all three", Axes + Groups + Filters},
        {"none, emptied", "  CustomAxes = <>\n  SeriesGroups = <>\n"},
    };
    for (const auto& C : Cases)
        for (bool ByApplication : {false, true}) {
            SCOPED_TRACE(String(C.Name) + (ByApplication ? ", of the application" : ", alone"));
            TLive L;
            L.Make(ByApplication);
            ReadLayoutInto(L.Chart, "object Chart1: TChart\n"
                                    "  BackWall.Picture.FilterItems = <\n    item\n"
                                    "      ItemClass = 'TGrayScaleFilter'\n    end>\n"
                                    "end\n");
            TChartSeries* Own = L.Chart->GetSeries(0);
            auto* Axis = static_cast<TChartAxis*>(L.Chart->GetCustomAxes()->Add());
            Own->SetCustomVertAxis(Axis);
            TSeriesGroup* Group = L.Chart->GetSeriesGroups()->Add();
            Group->SetName("Live");
            Group->Add(Own);
            auto* Tool = new TAxisBoundTool(L.Main);
            Tool->SetName("Tool1");
            Tool->SetParentChart(L.Chart);
            Tool->SetAxis(Axis);
            TFilterItems* Kept = L.Chart->GetBackWall()->GetPicture()->GetFilters();
            ASSERT_EQ(Kept->Count(), 1);
            TZelFilter* Gray = Kept->Items(0);
            const String Before = WriteLayoutText(L.Main);
            EXPECT_THROW(ReadCutShort(L.Chart, C.Lines), Exception);
            EXPECT_EQ(WriteLayoutText(L.Main), Before);
            ASSERT_EQ(L.Chart->GetCustomAxes()->Count(), 1);
            EXPECT_EQ(L.Chart->GetCustomAxes()->Get(0), Axis);
            EXPECT_EQ(Own->CustomVertAxis, Axis);
            EXPECT_EQ(Own->VertAxisInUse(), Axis);
            EXPECT_EQ(Tool->GetAxis(), Axis);
            ASSERT_EQ(L.Chart->GetSeriesGroups()->Count(), 1);
            EXPECT_EQ(L.Chart->GetSeriesGroups()->Get(0), Group);
            EXPECT_EQ(Group->Series()->Count(), 1);
            EXPECT_EQ(L.Chart->GetSeriesGroups()->Contains(Own), 0);
            ASSERT_EQ(Kept->Count(), 1);
            EXPECT_EQ(Kept->Items(0), Gray);
            EXPECT_EQ(Own->Count(), 4);
            TBitmap Bmp;
            Bmp.SetSize(300, 200);
            L.Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 300, 200});
            EXPECT_EQ(OpensAgain(L.Main), "");
            // The items kept through the refused read go with their chart, and a read that
            // succeeds replaces them as it always did.
            ReadLayoutInto(L.Chart, "object Chart1: TChart\n" + Axes + Groups + Filters + "end\n");
            EXPECT_EQ(Own->CustomVertAxis, nullptr);
            EXPECT_EQ(Tool->GetAxis(), nullptr);
            EXPECT_EQ(L.Chart->GetSeriesGroups()->Contains(Own), -1);
            ASSERT_EQ(Kept->Count(), 1);
            EXPECT_NE(dynamic_cast<TInvertFilter*>(Kept->Items(0)), nullptr);
            L.Free(ByApplication ? 1 : 2);
        }
    UnRegisterClass(TAxisBoundTool::StaticClass());
}

// A series and a tool of the live window bound to a custom axis of its chart, read again as
// inherited in a window layout that replaces the chart's custom axes (and binds them to the new
// ones, or leaves them be), refused at its end: both keep their axis, and the window writes it.
TEST_F(RefusedRead, AxesOfSeriesAndToolsReadAsInheritedStay) {
    RegisterChartCoreUnits();
    InitializeUnits();
    RegisterClass(TAxisBoundTool::StaticClass());
    const String Axes = "    CustomAxes = <\n      item\n      end\n      item\n"
                        "        Horizontal = True\n      end>\n";
    const struct {
        const char* Name;
        String SeriesLines, ToolLines;
    } Cases[] = {
        {"bound to the new axes", "      CustomVertAxis = 0\n", "      AxisID = 0\n"},
        {"left be", "", ""},
        {"other values only", "      Title = 'Read'\n", "      Active = False\n"},
    };
    for (const auto& C : Cases)
        for (bool ByApplication : {false, true}) {
            SCOPED_TRACE(String(C.Name) + (ByApplication ? ", of the application" : ", alone"));
            TLive L;
            L.Make(ByApplication);
            L.Chart->GetCustomAxes()->Add();
            auto* Axis = static_cast<TChartAxis*>(L.Chart->GetCustomAxes()->Add());
            TChartSeries* Own = L.Chart->GetSeries(0);
            Own->SetCustomVertAxis(Axis);
            auto* Tool = new TAxisBoundTool(L.Main);
            Tool->SetName("Tool1");
            Tool->SetParentChart(L.Chart);
            Tool->SetAxis(Axis);
            const String Before = WriteLayoutText(L.Main);
            ASSERT_NE(Before.find("CustomVertAxis = 1"), String::npos) << Before;
            // The tool names its axis by its place among all axes of the chart: the first
            // custom axis, read anew.
            String ToolLines = C.ToolLines;
            if (!ToolLines.empty() && ToolLines.find("AxisID") != String::npos)
                ToolLines =
                    "      AxisID = " + IntToStr(L.Chart->GetCustomAxes()->Get(0)->LayoutPlace()) +
                    "\n";
            const String Lines = "  inherited Chart1: TChart\n" + Axes + "    inherited " +
                                 Own->GetName() + ": TLineSeries\n" + C.SeriesLines +
                                 "    end\n    inherited Tool1: TAxisBoundTool\n" + ToolLines +
                                 "    end\n  end\n";
            EXPECT_THROW(ReadCutShort(L.Main, Lines), Exception);
            EXPECT_EQ(WriteLayoutText(L.Main), Before);
            EXPECT_EQ(L.Chart->GetCustomAxes()->Count(), 2);
            EXPECT_EQ(Own->CustomVertAxis, Axis);
            EXPECT_EQ(Own->VertAxisInUse(), Axis);
            EXPECT_EQ(Tool->GetAxis(), Axis);
            EXPECT_EQ(OpensAgain(L.Main), "");
            L.Free(ByApplication ? 2 : 1);
        }
    UnRegisterClass(TAxisBoundTool::StaticClass());
}

// A tool of no axis given one by a refused read has none again; a partner axis named by a
// chart layout refused before the chart's Loaded is not bound by the next read.
TEST_F(RefusedRead, AToolOfNoAxisAndAnAxisOfNoPartnerStaySo) {
    RegisterChartCoreUnits();
    InitializeUnits();
    RegisterClass(TAxisBoundTool::StaticClass());
    for (bool ByApplication : {false, true}) {
        SCOPED_TRACE(ByApplication ? "of the application" : "alone");
        TLive L;
        L.Make(ByApplication);
        L.Chart->GetCustomAxes()->Add();
        auto* Tool = new TAxisBoundTool(L.Main);
        Tool->SetName("Tool1");
        Tool->SetParentChart(L.Chart);
        const String Before = WriteLayoutText(L.Main);
        EXPECT_THROW(ReadCutShort(L.Main, "  inherited Chart1: TChart\n"
                                          "    inherited Tool1: TAxisBoundTool\n"
                                          "      AxisID = 6\n    end\n  end\n"),
                     Exception);
        EXPECT_EQ(Tool->GetAxis(), nullptr);
        EXPECT_EQ(Tool->ParentChart(), L.Chart);
        EXPECT_EQ(WriteLayoutText(L.Main), Before);
        // The chart alone, its left axis given the custom one as its partner.
        EXPECT_THROW(ReadCutShort(L.Chart, "  LeftAxis.PartnerAxisID = 6\n"), Exception);
        EXPECT_EQ(L.Chart->GetLeftAxis()->GetPartnerAxis(), nullptr);
        ReadLayoutInto(L.Chart, "object Chart1: TChart\n  Title.Text.Strings = (\n"
                                "    'Next')\nend\n");
        EXPECT_EQ(L.Chart->GetLeftAxis()->GetPartnerAxis(), nullptr);
        EXPECT_EQ(WriteLayoutText(L.Main).find("PartnerAxisID"), String::npos);
        EXPECT_EQ(OpensAgain(L.Main), "");
        L.Free(ByApplication ? 2 : 0);
    }
    UnRegisterClass(TAxisBoundTool::StaticClass());
}

// Values that a refused layout gives through defined values and parts made on demand, each
// with what must hold afterwards besides the same written text.
TEST_F(RefusedRead, DefinedValuesAndPartsMadeOnDemandComeBack) {
    enum TWhere { wWindow, wChart, wSeries };
    String SixPoints;
    {
        TForm* F = NewWindow("Form1", false, Rect(0, 0, 200, 100));
        TChartSeries* S =
            CreateNewSeries(F, NewChart(F, "Chart1", "Six"), TLineSeries::StaticClass());
        for (Integer I = 0; I < 6; ++I)
            S->AddXY(I, 2 * I);
        S->ForceSaveData = true;
        SixPoints = "  " + LayoutLine(WriteLayoutText(S), "  ", "Data") + "\n";
        delete F;
    }
    const struct {
        const char* Name;
        TWhere Where;
        String Lines;
        std::function<void(TLive&)> Check;
    } Cases[] = {
        {"a palette, then another palette", wChart, "  ColorPaletteIndex = 5\n",
         [](TLive& L) {
             // The series' colours are still the chart's: another palette recolours them.
             const TColor Before = L.Chart->GetSeries(1)->GetSeriesColor();
             L.Chart->SetColorPaletteIndex(L.Chart->GetColorPaletteIndex() == 3 ? 4 : 3);
             EXPECT_NE(L.Chart->GetSeries(1)->GetSeriesColor(), Before);
             EXPECT_EQ(WriteLayoutText(L.Main).find("SeriesColor"), String::npos);
         }},
        {"a series' own colour", wSeries, "  SeriesColor = clRed\n",
         [](TLive& L) { EXPECT_FALSE(L.Chart->GetSeries(0)->IsColorStored()); }},
        {"six points of a live series", wSeries, SixPoints,
         [](TLive& L) {
             TChartSeries* Own = L.Chart->GetSeries(0);
             TChartSeries* Fed = L.Chart->GetSeries(1);
             ASSERT_EQ(Own->Count(), 4);
             // The series it feeds gets its four points, and the next one.
             Own->AddXY(4, 1);
             Fed->CheckDataSource();
             ASSERT_EQ(Fed->Count(), 5);
             for (Integer I = 0; I < 5; ++I)
                 EXPECT_EQ(Fed->GetYValues()->Value[I], Own->GetYValues()->Value[I]);
         }},
        {"the window's constraints", wWindow,
         "  Constraints.MinWidth = 900\n  Constraints.MaxHeight = 100\n",
         [](TLive& L) {
             EXPECT_EQ(L.Main->GetConstraints()->GetMinWidth(), 0);
             EXPECT_EQ(L.Main->GetConstraints()->GetMaxHeight(), 0);
         }},
        {"the chart's constraints", wChart, "  Constraints.MinHeight = 400\n",
         [](TLive& L) { EXPECT_EQ(L.Chart->GetConstraints()->GetMinHeight(), 0); }},
        {"the chart's gradient shown", wChart,
         "  Gradient.Visible = True\n  Gradient.MidColor = clRed\n",
         [](TLive& L) {
             EXPECT_FALSE(L.Chart->GetGradient()->GetVisible());
             EXPECT_EQ(L.Chart->GetGradient()->GetMidColor(), clNone);
         }},
    };
    for (const auto& C : Cases)
        for (bool ByApplication : {false, true}) {
            SCOPED_TRACE(String(C.Name) + (ByApplication ? ", of the application" : ", alone"));
            TLive L;
            L.Make(ByApplication);
            TComponent* Root = C.Where == wWindow  ? static_cast<TComponent*>(L.Main)
                               : C.Where == wChart ? static_cast<TComponent*>(L.Chart)
                                                   : L.Chart->GetSeries(0);
            const TRect Bounds =
                static_cast<TControl*>(C.Where == wSeries ? L.Chart : Root)->GetBoundsRect();
            const String Before = WriteLayoutText(L.Main);
            try {
                ReadCutShort(Root, C.Lines);
                ADD_FAILURE() << "read without an error";
            } catch (const Exception& E) {
                // Refused at the layout's end: every line was read.
                EXPECT_EQ(E.Message().rfind("Stream read error", 0), 0u) << E.Message();
            }
            EXPECT_EQ(WriteLayoutText(L.Main), Before);
            EXPECT_EQ(static_cast<TControl*>(C.Where == wSeries ? L.Chart : Root)->GetBoundsRect(),
                      Bounds);
            EXPECT_FALSE(Root->ComponentState.Contains(csLoading));
            C.Check(L);
            EXPECT_EQ(OpensAgain(L.Main), "");
            L.Free(ByApplication ? 1 : 0);
        }
}

// ---- A part reached by two paths ---------------------------------------------------------------

// The paths ("LeftWall.Gradient.", "LeftWall.Brush.Gradient.") by which Obj's parts are reached,
// by part (collections and lists of strings left out, as a layout holds them apart).
void PathsOfParts(TObject* Obj, const String& Prefix, int Depth,
                  std::map<TObject*, std::vector<String>>& Paths) {
    if (Depth > 6) return;
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (P->PropType->Kind != tkClass || !P->GetObj) continue;
        TObject* Sub = P->GetObj(Obj);
        auto* Comp = dynamic_cast<TComponent*>(Sub);
        if (Sub == nullptr || dynamic_cast<TCollection*>(Sub) != nullptr ||
            dynamic_cast<TStrings*>(Sub) != nullptr ||
            (Comp != nullptr &&
             !(Comp->ComponentStyle.Contains(csSubComponent) && Comp->Owner() == Obj)))
            continue;
        std::vector<String>& Of = Paths[Sub];
        Of.push_back(Prefix + P->Name + ".");
        if (Of.size() == 1) PathsOfParts(Sub, Prefix + P->Name + ".", Depth + 1, Paths);
    }
}

// For each setting of each part of Obj that two paths reach, the layout lines giving it the
// same other value through each path.
std::vector<std::vector<String>> SettingsByTwoPaths(TComponent* Obj) {
    std::map<TObject*, std::vector<String>> Paths;
    PathsOfParts(Obj, "", 0, Paths);
    const std::map<String, String> Defined = OtherDefinedValues();
    std::vector<std::vector<String>> Out;
    for (const auto& [Part, Ways] : Paths) {
        if (Ways.size() < 2) continue;
        std::vector<String> Settings;
        std::set<TObject*> Seen;
        std::set<String> Unknown;
        CollectOtherSettings(Part, "", 0, Settings, Seen, Defined, Unknown);
        for (const String& Setting : Settings) {
            std::vector<String> Lines;
            for (const String& Way : Ways)
                Lines.push_back(Way + Setting);
            Out.push_back(std::move(Lines));
        }
    }
    return Out;
}

// A refused layout giving a value through both paths of one part (a wall's Gradient is its
// Brush.Gradient, a bar's Gradient its BarBrush.Gradient) changes nothing: with the part as
// it is by default, and once a good read has given it other values (a gradient shown that
// the refused read would hide).
TEST_F(RefusedRead, APartReachedByTwoPathsStaysAsItWas) {
    RegisterChartCoreUnits();
    InitializeUnits();
    const struct {
        const char* Name;
        bool ByApplication;
        std::function<TComponent*(TLive&)> RootOf;
    } Roots[] = {
        {"the chart", false, [](TLive& L) -> TComponent* { return L.Chart; }},
        {"a bar series", true, [](TLive& L) -> TComponent* { return L.Chart->GetSeries(1); }},
    };
    for (const auto& R : Roots)
        for (bool Given : {false, true}) {
            SCOPED_TRACE(String(R.Name) + (Given ? ", other values given first" : ""));
            TLive L;
            L.Make(R.ByApplication);
            TComponent* Root = R.RootOf(L);
            std::vector<std::vector<String>> Settings = SettingsByTwoPaths(Root);
            ASSERT_FALSE(Settings.empty());
            if (Given) {
                // A good read gives each part the other values, through its first path; the
                // refused read then gives other values again.
                // One the part refuses leaves it as it was.
                const String Head = "object " + Root->GetName() + ": " + Root->ClassName() + "\n";
                for (const std::vector<String>& Lines : Settings) {
                    try {
                        ReadLayoutInto(Root, Head + "  " + Lines.front() + "\nend\n");
                    } catch (const Exception&) {
                    }
                }
                Settings = SettingsByTwoPaths(Root);
            }
            const String Before = WriteLayoutText(L.Main);
            // What the refused layout changed; Whole is cleared when a line was refused before
            // the layout's end.
            const auto Refused = [&](const std::vector<std::vector<String>>& Batch,
                                     bool* Whole = nullptr) -> String {
                String Text;
                for (const std::vector<String>& Lines : Batch)
                    for (const String& Line : Lines)
                        Text += "  " + Line + "\n";
                try {
                    ReadCutShort(Root, Text);
                    return ": read without an error";
                } catch (const Exception& E) {
                    if (Whole != nullptr) *Whole = E.Message().rfind("Stream read error", 0) == 0;
                }
                return LinesApart(Before, WriteLayoutText(L.Main));
            };
            // All at once; when that changes something, or stops early, each setting alone.
            String Changed;
            bool Whole = true;
            if (!Refused(Settings, &Whole).empty() || !Whole)
                for (const std::vector<String>& Lines : Settings)
                    if (const String Failed = Refused({Lines}); !Failed.empty())
                        Changed += "\n" + Lines.front() + Failed;
            EXPECT_EQ(Changed, "");
            EXPECT_EQ(WriteLayoutText(L.Main), Before);
            EXPECT_EQ(OpensAgain(L.Main), "");
            L.Free(0);
        }
}

// A window layout refused at its links after giving a series a list of sources (its own, in
// another order, or another one): the series keeps its own list, in its order, and its points.
TEST_F(RefusedRead, ASeriesRefusedAtItsLinksKeepsItsSourcesAndPoints) {
    const struct {
        const char* Name;
        bool TwoSources;
        const char* Given;
    } Cases[] = {
        {"its own list", false, "'Series1'"},
        {"its own list in another order", true, "'Series3'\n        'Series1'"},
        {"another list", false, "'Series3'"},
        {"another list of two", false, "'Series3'\n        'Series1'"},
    };
    for (const auto& C : Cases)
        for (bool ByApplication : {false, true}) {
            SCOPED_TRACE(String(C.Name) + (ByApplication ? ", of the application" : ", alone"));
            TLive L;
            L.Make(ByApplication);
            TChartSeries* Own = L.Chart->GetSeries(0);
            ASSERT_EQ(Own->GetName(), "Series1");
            // Fed by Series1, a series of the window as the layout can name it.
            TChartSeries* Fed = new TBarSeries(L.Main);
            Fed->SetName("Series4");
            Fed->SetParentChart(L.Chart);
            Fed->SetDataSource(Own);
            TChartSeries* Third = new TLineSeries(L.Main);
            Third->SetName("Series3");
            Third->SetParentChart(L.Chart);
            for (Integer I = 0; I < 4; ++I)
                Third->AddXY(I, 20 + I);
            Third->ForceSaveData = true;
            if (C.TwoSources) Fed->GetDataSources()->Add(Third);
            Fed->CheckDataSource();
            std::vector<void*> Sources;
            for (Integer I = 0; I < Fed->GetDataSources()->Count(); ++I)
                Sources.push_back(Fed->GetDataSources()->Get(I));
            std::vector<double> Values;
            for (Integer I = 0; I < Fed->Count(); ++I)
                Values.push_back(Fed->GetYValues()->Value[I]);
            ASSERT_FALSE(Values.empty());
            const String Before = WriteLayoutText(L.Main);
            const String Text = "object Main: TForm\n  inherited Chart1: TChart\n"
                                "    inherited " + Fed->GetName() + ": TBarSeries\n"
                                "      DataSources = (\n        " + C.Given + ")\n    end\n"
                                "    object Series9: TBarSeries\n"
                                "      DataSource = Main.Nowhere9\n    end\n  end\nend\n";
            try {
                ReadLayoutInto(L.Main, Text);
                ADD_FAILURE() << "read without an error";
            } catch (const Exception& E) {
                EXPECT_NE(E.Message().find("Unresolved reference to 'Main.Nowhere9'"),
                          String::npos)
                    << E.Message();
            }
            ASSERT_EQ(L.Chart->SeriesCount(), 4);
            std::vector<void*> SourcesAfter;
            for (Integer I = 0; I < Fed->GetDataSources()->Count(); ++I)
                SourcesAfter.push_back(Fed->GetDataSources()->Get(I));
            EXPECT_EQ(SourcesAfter, Sources);
            std::vector<double> ValuesAfter;
            for (Integer I = 0; I < Fed->Count(); ++I)
                ValuesAfter.push_back(Fed->GetYValues()->Value[I]);
            EXPECT_EQ(ValuesAfter, Values);
            EXPECT_EQ(WriteLayoutText(L.Main), Before);
            // It goes on following its sources.
            Own->AddXY(9, 1);
            Fed->CheckDataSource();
            EXPECT_EQ(Fed->Count(), Integer(Values.size()) + 1);
            EXPECT_EQ(OpensAgain(L.Main), "");
            L.Free(ByApplication ? 1 : 2);
        }
}

// A chart layout refused once its links are fixed up leaves the chart's series as they were:
// the window read next, which reads the chart as inherited with its groups, reads.
TEST_F(RefusedRead, AChartRefusedAtItsLinksLetsTheNextReadRead) {
    RegisterChartCoreUnits();
    InitializeUnits();
    const String Refused = Replaced(SourceTexts("Chart7").Chart, "DataSource = Series7",
                                    "DataSource = Chart7.Nowhere7");
    for (bool ByApplication : {false, true}) {
        SCOPED_TRACE(ByApplication ? "of the application" : "alone");
        TLive L;
        L.Make(ByApplication);
        TSeriesGroup* Group = L.Chart->GetSeriesGroups()->Add();
        Group->SetName("Live");
        Group->Add(L.Chart->GetSeries(1));
        const String Before = WriteLayoutText(L.Main);
        EXPECT_THROW(ReadLayoutInto(L.Chart, Refused), Exception);
        EXPECT_EQ(L.Chart->SeriesCount(), 2);
        EXPECT_EQ(WriteLayoutText(L.Main), Before);
        const String Next = "object Main: TForm\n  inherited Chart1: TChart\n"
                            "    SeriesGroups = <\n      item\n        Name = 'Both'\n"
                            "        Series = (\n          '0'\n          '1')\n      end>\n"
                            "  end\nend\n";
        try {
            ReadLayoutInto(L.Main, Next);
        } catch (const Exception& E) {
            ADD_FAILURE() << E.Message();
        }
        ASSERT_EQ(L.Chart->GetSeriesGroups()->Count(), 1);
        EXPECT_EQ(L.Chart->GetSeriesGroups()->Get(0)->Series()->Count(), 2);
        EXPECT_EQ(OpensAgain(L.Main), "");
        L.Free(ByApplication ? 2 : 0);
    }
}

} // namespace
