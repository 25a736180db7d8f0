// The chart's published names in a stored layout: the paging settings and the chart's events
// load, are written back as they were read, and call the window's handlers they name.
#include "tests/chart/LayoutText.h"
#include "tests/chart/ChartTestSupport.h"
#include "platform/forms/Menus.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose handlers note their names when called.
class TChartEventsForm : public TForm {
    ZEL_CLASS(TChartEventsForm, TForm)
public:
    explicit TChartEventsForm(TComponent* AOwner) : TForm(AOwner) {}
    // The names of the handlers called, in call order. The tests clear it before each call.
    std::vector<String> Calls;

    // Every handler that has an out parameter sets a value the Cases table checks, so the test can
    // tell the handler's answer was used.
    void AllowScroll(TChartAxis*, Double&, Double&, bool& Allow) {
        Calls.push_back("AllowScroll");
        Allow = false;
    }
    void ClickAxis(TCustomChart*, TChartAxis*, TMouseButton, TShiftState, Integer, Integer) {
        Calls.push_back("ClickAxis");
    }
    void ClickBackground(TCustomChart*, TMouseButton, TShiftState, Integer, Integer) {
        Calls.push_back("ClickBackground");
    }
    void ClickLegend(TCustomChart*, TMouseButton, TShiftState, Integer, Integer) {
        Calls.push_back("ClickLegend");
    }
    void ClickSeries(TCustomChart*, TChartSeries*, Integer, TMouseButton, TShiftState, Integer,
                     Integer) {
        Calls.push_back("ClickSeries");
    }
    void ClickTitle(TCustomChart*, TChartTitle*, TMouseButton, TShiftState, Integer, Integer) {
        Calls.push_back("ClickTitle");
    }
    void LegendPos(TCustomChart*, Integer, Integer& X, Integer&, Integer&) {
        Calls.push_back("LegendPos");
        X = 7;
    }
    void LegendRect(TCustomChart*, TRect& R) {
        Calls.push_back("LegendRect");
        R.Left = 9;
    }
    void LegendText(TCustomAxisPanel*, TLegendStyle, Integer, String& Text) {
        Calls.push_back("LegendText");
        Text += "!";
    }
    void AxisLabel(TChartAxis*, TChartSeries*, Integer, String& Text) {
        Calls.push_back("AxisLabel");
        Text = "label";
    }
    void NextAxisLabel(TChartAxis*, Integer, Double&, bool& Stop) {
        Calls.push_back("NextAxisLabel");
        Stop = true;
    }
    void PageChange(TObject*) { Calls.push_back("PageChange"); }
    void ValidSource(TCustomAxisPanel*, TCustomChartSeries*, TComponent*, bool& Valid) {
        Calls.push_back("ValidSource");
        Valid = false;
    }
    void SymbolDraw(TLegendSymbol*, TChartSeries*, Integer, const TRect&) {
        Calls.push_back("SymbolDraw");
    }
    // Refuses widths over 500 and rounds the others down to tens.
    void CanResize(TObject*, Integer& NewWidth, Integer&, bool& Resize) {
        Calls.push_back("CanResize");
        if (NewWidth > 500)
            Resize = false;
        else
            NewWidth -= NewWidth % 10;
    }
    void ConstrainedResize(TObject*, Integer&, Integer&, Integer& MaxWidth, Integer&) {
        Calls.push_back("ConstrainedResize");
        // Requesting a width of 480 therefore gives 300.
        MaxWidth = 300;
    }
    void DockDrop(TObject*, TDragDockObject*, Integer, Integer) { Calls.push_back("DockDrop"); }
    void DockOver(TObject*, TDragDockObject*, Integer, Integer, TDragState, bool& Accept) {
        Calls.push_back("DockOver");
        Accept = false;
    }
    void EndDock(TObject*, TObject*, Integer, Integer) { Calls.push_back("EndDock"); }
    void GetSiteInfo(TObject*, TControl*, TRect& InfluenceRect, TPoint, bool& CanDock) {
        Calls.push_back("GetSiteInfo");
        InfluenceRect.Top = 5;
        CanDock = true;
    }
    void StartDock(TObject*, TDragDockObject*& DragObject) {
        Calls.push_back("StartDock");
        DragObject = nullptr;
    }
    void UnDock(TObject*, TControl*, TWinControl*, bool& Allow) {
        Calls.push_back("UnDock");
        Allow = false;
    }

    // Binds each method to the name a layout uses. A line such as "OnClickAxis = ClickAxis" is
    // resolved through this table, so a method not listed here cannot be named in a layout.
    static void Publish(TPublisher<TChartEventsForm>& P) {
        using T = TChartEventsForm;
        P.Method<&T::AllowScroll>("AllowScroll");
        P.Method<&T::ClickAxis>("ClickAxis");
        P.Method<&T::ClickBackground>("ClickBackground");
        P.Method<&T::ClickLegend>("ClickLegend");
        P.Method<&T::ClickSeries>("ClickSeries");
        P.Method<&T::ClickTitle>("ClickTitle");
        P.Method<&T::LegendPos>("LegendPos");
        P.Method<&T::LegendRect>("LegendRect");
        P.Method<&T::LegendText>("LegendText");
        P.Method<&T::AxisLabel>("AxisLabel");
        P.Method<&T::NextAxisLabel>("NextAxisLabel");
        P.Method<&T::PageChange>("PageChange");
        P.Method<&T::ValidSource>("ValidSource");
        P.Method<&T::SymbolDraw>("SymbolDraw");
        P.Method<&T::CanResize>("CanResize");
        P.Method<&T::ConstrainedResize>("ConstrainedResize");
        P.Method<&T::DockDrop>("DockDrop");
        P.Method<&T::DockOver>("DockOver");
        P.Method<&T::EndDock>("EndDock");
        P.Method<&T::GetSiteInfo>("GetSiteInfo");
        P.Method<&T::StartDock>("StartDock");
        P.Method<&T::UnDock>("UnDock");
    }
};

// Registers the form and series classes so a layout can build them by class name, and unregisters
// them in TearDown.
class ChartLayout : public StartedChartUnits {
protected:
    void SetUp() override {
        StartedChartUnits::SetUp();
        RegisterClasses({TChartEventsForm::StaticClass(), TChartSeries::StaticClass()});
    }
    void TearDown() override {
        UnRegisterClasses({TChartEventsForm::StaticClass(), TChartSeries::StaticClass()});
        StartedChartUnits::TearDown();
    }
    static std::unique_ptr<TChartEventsForm> Read(const String& Text) {
        return ReadLayoutText<TChartEventsForm>(Text);
    }
    // A window "Form1" holding the chart "Chart1".
    static std::unique_ptr<TChartEventsForm> NewChartForm(TChart*& Chart) {
        // The chart is owned and parented by the form, so it is written as the form's child
        // "Chart1".
        auto Form = std::make_unique<TChartEventsForm>(nullptr);
        Form->SetName("Form1");
        Chart = new TChart(Form.get());
        Chart->SetName("Chart1");
        Chart->SetParent(Form.get());
        return Form;
    }
};

// The lines of the chart's events and of its paging and symbol settings, in written order
// (the other settings a window writes are not the subject here).
// The trimmed lines of Text that start with one of Prefixes (every line when none given).
std::vector<String> LinesStarting(const String& Text, std::initializer_list<const char*> Prefixes) {
    std::vector<String> R;
    TStringList Lines;
    Lines.SetText(Text);
    for (Integer I = 0; I < Lines.Count(); ++I) {
        const String L = Trim(Lines.Get(I));
        // With no prefixes, every line matches. Otherwise rfind(P, 0) == 0 tests that L starts
        // with P; for example, "  OnClick = X" with {"On"} gives "OnClick = X".
        bool Match = Prefixes.size() == 0;
        for (const char* P : Prefixes) Match = Match || L.rfind(P, 0) == 0;
        if (Match) R.push_back(L);
    }
    return R;
}

std::vector<String> ChartLines(const String& Text) {
    // Only the event lines, the Pages settings and the legend symbol settings are compared; the
    // rest of what the chart writes is ignored.
    return LinesStarting(Text, {"On", "Pages.", "Legend.Symbol."});
}

// Every published name the chart lacked before, in the order the chart writes them.
const char* const EveryName = R"(object Form1: TChartEventsForm
  object Chart1: TChart
    OnGetAxisLabel = AxisLabel
    OnGetNextAxisLabel = NextAxisLabel
    OnPageChange = PageChange
    OnValidDataSource = ValidSource
    Pages.AutoScale = True
    Pages.MaxPointsPerPage = 10
    Pages.ScaleLastPage = False
    Legend.Symbol.OnDraw = SymbolDraw
    OnAllowScroll = AllowScroll
    OnClickAxis = ClickAxis
    OnClickBackground = ClickBackground
    OnClickLegend = ClickLegend
    OnClickSeries = ClickSeries
    OnClickTitle = ClickTitle
    OnGetLegendPos = LegendPos
    OnGetLegendRect = LegendRect
    OnGetLegendText = LegendText
    OnCanResize = CanResize
    OnConstrainedResize = ConstrainedResize
    OnDockDrop = DockDrop
    OnDockOver = DockOver
    OnEndDock = EndDock
    OnGetSiteInfo = GetSiteInfo
    OnStartDock = StartDock
    OnUnDock = UnDock
  end
end
)";

TEST_F(ChartLayout, PublishedNamesLoadWriteBackAndCallTheirHandlers) {
    std::unique_ptr<TChartEventsForm> Form = Read(EveryName);
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    ASSERT_NE(Chart, nullptr);
    EXPECT_TRUE(Chart->GetPages()->GetAutoScale());
    EXPECT_EQ(Chart->GetPages()->GetMaxPointsPerPage(), 10);
    EXPECT_FALSE(Chart->GetPages()->GetScaleLastPage());
    // The comparison is line by line, so the written order must match the order in EveryName.
    EXPECT_EQ(ChartLines(WriteLayoutText(Form.get())), ChartLines(EveryName));

    // A standalone series, not in the chart, passed to handlers that take a series.
    TChartSeries Series(nullptr);
    TChartAxis* Axis = Chart->GetLeftAxis();
    // Call fires one event, directly or through a path of the chart. Answer, when present, checks
    // that the handler's out value took effect. Calls is left empty when only Handler is expected.
    struct Case {
        const char* Handler;
        std::function<void()> Call;
        std::function<bool()> Answer;
        std::vector<String> Calls = {}; // the handlers called, when not Handler alone
    };
    // These variables are shared by every case's lambdas. Each Call first resets what its Answer
    // reads, because earlier cases leave values behind.
    Double Min = 0, Max = 1;
    bool Flag = true;
    Integer X = 0, Y = 0, XColor = 0;
    TRect R{};
    String Text;
    TRect Old{};
    TDragDockObject Dock(Chart);
    TDragDockObject* DockObject = nullptr;
    // A resize that is not refused calls CanResize and then ConstrainedResize.
    const std::vector<String> BothResize{"CanResize", "ConstrainedResize"};
    // The lambdas capture by reference, so the series added after this table exist by the time
    // NextPage and IsValidDataSource run.
    const Case Cases[] = {
        {"AllowScroll", [&] { Flag = true, Chart->OnAllowScroll(Axis, Min, Max, Flag); },
         [&] { return !Flag; }},
        {"ClickAxis", [&] { Chart->OnClickAxis(Chart, Axis, mbLeft, TShiftState(), 1, 2); }, nullptr},
        {"ClickBackground", [&] { Chart->OnClickBackground(Chart, mbLeft, TShiftState(), 1, 2); },
         nullptr},
        {"ClickLegend", [&] { Chart->OnClickLegend(Chart, mbLeft, TShiftState(), 1, 2); }, nullptr},
        {"ClickSeries",
         [&] { Chart->OnClickSeries(Chart, &Series, 0, mbLeft, TShiftState(), 1, 2); },
         nullptr},
        {"ClickTitle",
         [&] { Chart->OnClickTitle(Chart, Chart->GetTitle(), mbLeft, TShiftState(), 1, 2); },
         nullptr},
        {"LegendPos", [&] { Chart->OnGetLegendPos(Chart, 0, X, Y, XColor); },
         [&] { return X == 7; }},
        {"LegendRect", [&] { Chart->OnGetLegendRect(Chart, R); }, [&] { return R.Left == 9; }},
        {"LegendText", [&] { Text = "a", Chart->OnGetLegendText(Chart, lsAuto, 0, Text); },
         [&] { return Text == "a!"; }},
        {"AxisLabel", [&] { Chart->OnGetAxisLabel(Axis, &Series, 0, Text); },
         [&] { return Text == "label"; }},
        {"NextAxisLabel", [&] { Flag = false, Chart->OnGetNextAxisLabel(Axis, 0, Min, Flag); },
         [&] { return Flag; }},
        {"SymbolDraw",
         [&] { Chart->GetLegend()->GetSymbol()->OnDraw(nullptr, &Series, -1, TRect{}); },
         nullptr},
        // The chart's own paths call these two.
        {"PageChange", [&] { Chart->NextPage(); }, nullptr},
        {"ValidSource", [&] { Flag = Chart->IsValidDataSource(&Series, Chart->GetSeries(0)); },
         [&] { return !Flag; }},
        // Asked when the chart's bounds change: a refusal keeps the old size, a changed size or
        // changed limits give the size the chart takes.
        {"CanResize", [&] { Old = Chart->GetBoundsRect(), Chart->SetBounds(0, 0, 600, 200); },
         [&] { return Chart->GetBoundsRect() == Old; }},
        {"CanResize", [&] { Chart->SetBounds(0, 0, 255, 200); },
         [&] { return Chart->GetWidth() == 250; }, BothResize},
        {"ConstrainedResize", [&] { Chart->SetBounds(0, 0, 480, 200); },
         [&] { return Chart->GetWidth() == 300; }, BothResize},
        // Nothing docks: the docking handlers are only bound.
        {"DockDrop", [&] { Chart->OnDockDrop(Chart, &Dock, 1, 2); }, nullptr},
        {"DockOver", [&] { Flag = true, Chart->OnDockOver(Chart, &Dock, 1, 2, dsDragMove, Flag); },
         [&] { return !Flag; }},
        {"EndDock", [&] { Chart->OnEndDock(Chart, nullptr, 1, 2); }, nullptr},
        {"GetSiteInfo",
         [&] {
             // Flag is cleared and R emptied first, so only the handler can make the answer true.
             Flag = false, R = TRect{}, Chart->OnGetSiteInfo(Chart, Chart, R, Point(1, 2), Flag);
         },
         [&] { return Flag && R.Top == 5; }},
        {"StartDock", [&] { DockObject = &Dock, Chart->OnStartDock(Chart, DockObject); },
         [&] { return DockObject == nullptr; }},
        {"UnDock", [&] { Flag = true, Chart->OnUnDock(Chart, Chart, Form.get(), Flag); },
         [&] { return !Flag; }},
    };
    // Two series of 25 points: three pages, and the second series a valid source of the first.
    for (int I = 0; I < 2; ++I) {
        // Each series is owned by the form and gets 25 points, 0 to 24.
        auto* S = new TChartSeries(Form.get());
        S->SetParentChart(Chart);
        for (int J = 0; J < 25; ++J)
            S->AddY(J);
    }
    for (const Case& C : Cases) {
        Form->Calls.clear();
        C.Call();
        // Both the handler names and their order must match.
        EXPECT_EQ(Form->Calls, C.Calls.empty() ? std::vector<String>{C.Handler} : C.Calls)
            << C.Handler;
        if (C.Answer) {
            EXPECT_TRUE(C.Answer()) << C.Handler << ": the handler's answer is used";
        }
    }
}

TEST_F(ChartLayout, TheChartPublishesItsWholeTable) {
    TChart Chart(nullptr);
    // Each name must be a published property of the chart, including the events read in the layout
    // test above.
    for (const char* Name :
         {"Title", "SubTitle", "Foot", "SubFoot", "Legend", "BackWall", "LeftWall", "BottomWall",
          "RightWall", "Frame", "OnAllowScroll", "OnClickAxis", "OnClickBackground",
          "OnClickLegend", "OnClickSeries", "OnClickTitle", "OnGetLegendPos", "OnGetLegendRect",
          "OnGetLegendText", "AllowPanning", "BackImage", "BackImageInside", "BackImageMode",
          "BackImageTransp", "Gradient", "Border", "BorderRound", "Emboss", "Shadow",
          "MarginLeft", "MarginTop", "MarginRight", "MarginBottom", "MarginUnits",
          "PrintProportional", "Monochrome", "ScrollMouseButton", "Panning", "Zoom", "View3D",
          "View3DOptions", "View3DWalls", "Chart3DPercent", "AxisBehind", "AxisVisible",
          "ClipPoints", "BottomAxis", "LeftAxis", "RightAxis", "TopAxis", "DepthAxis",
          "DepthTopAxis", "CustomAxes", "Animations", "Tools", "SeriesList", "SeriesGroups",
          "Pages", "OnAddSeries", "OnRemoveSeries", "OnAfterDraw", "OnBeforeDrawAxes",
          "OnBeforeDrawChart", "OnBeforeDrawSeries", "OnBeforePrint", "OnGetAxisLabel",
          "OnGetNextAxisLabel", "OnPageChange", "OnScroll", "OnUndoZoom", "OnZoom",
          "OnValidDataSource",
          // The control's own.
          "Constraints", "DockSite", "PopupMenu", "UseDockManager", "OnContextPopup",
          "Align", "AutoSize", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "Color",
          "DragCursor", "DragKind", "DragMode", "Enabled", "Locked", "ParentColor",
          "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove",
          "OnMouseUp", "OnMouseWheel", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnEnter", "OnExit",
          "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag", "OnResize",
          // Resize and docking events.
          "OnCanResize", "OnConstrainedResize", "OnDockDrop", "OnDockOver", "OnEndDock",
          "OnGetSiteInfo", "OnStartDock", "OnUnDock"})
        EXPECT_TRUE(IsPublishedProp(&Chart, Name)) << Name;
    // The paging settings are published on the Pages object, which is why layouts name them as
    // "Pages.".
    for (const char* Name : {"AutoScale", "Current", "MaxPointsPerPage", "ScaleLastPage"})
        EXPECT_TRUE(IsPublishedProp(Chart.GetPages(), Name)) << "Pages." << Name;
    // The legend symbol's draw event is published on the symbol, written as
    // "Legend.Symbol.OnDraw".
    EXPECT_TRUE(IsPublishedProp(Chart.GetLegend()->GetSymbol(), "OnDraw"));
}

// The control settings of the class library that a chart's layout names.
const char* const ControlNames = R"(object Form1: TChartEventsForm
  object PopupMenu1: TPopupMenu
    object Item1: TMenuItem
      Caption = 'Copy'
      OnClick = PageChange
    end
  end
  object Chart1: TChart
    Constraints.MaxWidth = 300
    Constraints.MinHeight = 120
    PopupMenu = PopupMenu1
    DockSite = True
    UseDockManager = True
  end
end
)";

TEST_F(ChartLayout, ControlSettingsLoadWriteBackAndActOnTheChart) {
    std::unique_ptr<TChartEventsForm> Form = Read(ControlNames);
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
    // The menu is read as the form's child and found by the name PopupMenu1.
    auto* Menu = dynamic_cast<TPopupMenu*>(Form->FindComponent("PopupMenu1"));
    ASSERT_TRUE(Chart && Menu);
    EXPECT_EQ(Chart->GetPopupMenu(), Menu);
    EXPECT_TRUE(Chart->GetDockSite());
    EXPECT_TRUE(Chart->GetUseDockManager());
    // The constraints clamp 500 x 50 to a width of 300 and a height of 120.
    Chart->SetBounds(0, 0, 500, 50);
    EXPECT_EQ(Chart->GetWidth(), 300);
    EXPECT_EQ(Chart->GetHeight(), 120);

    // Only the lines this layout names, in written order.
    EXPECT_EQ(LinesStarting(WriteLayoutText(Form.get()),
                            {"object", "end", "Caption", "OnClick", "Constraints.", "PopupMenu",
                             "DockSite", "UseDockManager"}),
              LinesStarting(ControlNames, {}));

    // The menu's item calls the handler it names; freeing the menu clears the chart's reference.
    Form->Calls.clear();
    // Clicking the item runs PageChange, through the "OnClick = PageChange" line the layout names.
    Menu->GetItems()->Items(0)->Click();
    EXPECT_EQ(Form->Calls, std::vector<String>{"PageChange"});
    // Freeing the menu must not leave the chart pointing at it.
    delete Menu;
    EXPECT_EQ(Chart->GetPopupMenu(), nullptr);
}

TEST_F(ChartLayout, UnboundTablesOfTheChartAreNotStored) {
    // The tools, animations and series are the chart's children in a layout, not properties.
    TChart* Chart = nullptr;
    std::unique_ptr<TChartEventsForm> Form = NewChartForm(Chart);
    auto* S = new TChartSeries(Form.get());
    S->SetName("Series1");
    S->SetParentChart(Chart);
    // These names are published, yet the written layout must leave them out.
    for (const char* Name : {"Tools", "Animations", "SeriesList", "Pages"})
        EXPECT_TRUE(IsPublishedProp(Chart, Name)) << Name;
    const String Text = WriteLayoutText(Form.get());
    // The series is written as its own object under the form.
    EXPECT_NE(Text.find("object Series1: TChartSeries"), String::npos) << Text;
    for (const char* Name : {"Tools", "Animations", "SeriesList", "Pages"})
        EXPECT_EQ(Text.find(Name), String::npos) << Name << " in\n" << Text;
}

TEST_F(ChartLayout, TheStoredPageSurvivesTheSeriesReadAfterIt) {
    TChart* Chart = nullptr;
    std::unique_ptr<TChartEventsForm> Form = NewChartForm(Chart);
    auto* S = new TChartSeries(Form.get());
    S->SetName("Series1");
    S->SetParentChart(Chart);
    S->ManualData = true;
    for (int J = 0; J < 25; ++J)
        S->AddY(J);
    // 25 points at 10 per page make 3 pages, so page 3 is the last one, holding points 20 to 24.
    Chart->GetPages()->SetPointsPerPage(10);
    Chart->GetPages()->SetCurrent(3);
    const String Text = WriteLayoutText(Form.get());
    ASSERT_NE(Text.find("Pages.Current = 3"), String::npos) << Text;

    // The series is read after the chart's Pages line, yet the current page must still be 3 once
    // reading ends.
    std::unique_ptr<TChartEventsForm> Copy = Read(Text);
    auto* C = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
    ASSERT_NE(C, nullptr);
    ASSERT_EQ(C->SeriesCount(), 1);
    EXPECT_EQ(C->GetPages()->GetCurrent(), 3);
    // Writing the copy must give exactly the text it was read from.
    EXPECT_EQ(WriteLayoutText(Copy.get()), Text);

    // A stored page beyond the pages of the stored series stays as read, as the chart keeps
    // it when points are removed, and is written again; the series shows its points.
    String Beyond = Text;
    // 17 is the length of "Pages.Current = 3", so only the page number changes.
    Beyond.replace(Beyond.find("Pages.Current = 3"), 17, "Pages.Current = 8");
    std::unique_ptr<TChartEventsForm> Kept = Read(Beyond);
    auto* K = dynamic_cast<TChart*>(Kept->FindComponent("Chart1"));
    ASSERT_NE(K, nullptr);
    EXPECT_EQ(K->GetPages()->GetCurrent(), 8);
    EXPECT_EQ(WriteLayoutText(Kept.get()), Beyond);
    Integer First = -1, Last = -1;
    // For page 8, the test expects indices 10 to 19, the range of the second page at 10 points per
    // page.
    K->GetSeries(0)->CalcFirstLastPage(First, Last);
    EXPECT_EQ(First, 10);
    EXPECT_EQ(Last, 19);
}

} // namespace
