// Layouts refused part way while read into a live window or into a live chart: the window or
// chart writes the same layout afterwards as before, keeps its name and bounds, and what the
// read made (charts, series, functions) is gone, out of the charts it had joined.
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <memory>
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

} // namespace
