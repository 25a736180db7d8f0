// Layouts across two windows: a series fed by a series of another window names it by the
// window's name; the reader finds it among the open windows, leaves the link unset while that
// window is not open and sets it when the window is read later; a name qualified by another
// window never finds a component of the layout's own; and the windows and series free in any
// order after such a read.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr Integer SourcePoints = 5;

class LayoutsAcrossWindows : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }
    void TearDown() override {
        Fed.reset();
        Source.reset();
        SeriesLayoutFixture::TearDown();
    }

    // A window with one chart "Chart1".
    static std::unique_ptr<TForm> NewWindow(const String& Name) {
        auto F = std::make_unique<TForm>(nullptr);
        F->SetName(Name);
        auto* Chart = new TChart(F.get());
        Chart->SetName("Chart1");
        Chart->SetParent(F.get());
        return F;
    }
    static TChart* ChartOf(TForm* F) { return static_cast<TChart*>(F->FindComponent("Chart1")); }
    static TChartSeries* SeriesOf(TComponent* Owner, const String& Name) {
        return Owner != nullptr ? dynamic_cast<TChartSeries*>(Owner->FindComponent(Name)) : nullptr;
    }

    // "Form1": the source window, its window-owned Series1 holding five stored points.
    void OpenSourceWindow() {
        Source = NewWindow("Form1");
        TChartSeries* S = CreateNewSeries(Source.get(), ChartOf(Source.get()), TBarSeries::StaticClass());
        ASSERT_EQ(S->GetName(), "Series1");
        for (Integer I = 0; I < SourcePoints; ++I) S->AddXY(I, 10 + I);
        S->ManualData = true;
    }
    TChartSeries* SourceSeries() const { return SeriesOf(Source.get(), "Series1"); }

    std::unique_ptr<TForm> Source;
    std::unique_ptr<TForm> Fed;
};

// ---- Written by the program ---------------------------------------------------------------------

// "Form2", whose Series2 is fed by Form1's Series1 (and, with Own, by its own Series1 too),
// written while Form1 is open, then read with Form1 open, closed, or read only afterwards.
enum TSourceWindow { swOpen, swClosed, swReadLater };

TEST_F(LayoutsAcrossWindows, SourceOnAnotherWindowIsNamedByItsWindowAndFoundThere) {
    const struct {
        const char* Name;
        TSourceWindow When;
        bool Own; // Series2 is fed by a Series1 of its own window too (a list of sources)
    } Cases[] = {
        {"open", swOpen, false},
        {"closed", swClosed, false},
        {"read later", swReadLater, false},
        {"open, two sources", swOpen, true},
        {"closed, two sources", swClosed, true},
    };
    for (const auto& C : Cases) {
        OpenSourceWindow();
        Fed = NewWindow("Form2");
        TChartSeries* Own = CreateNewSeries(Fed.get(), ChartOf(Fed.get()), TBarSeries::StaticClass());
        ASSERT_EQ(Own->GetName(), "Series1");
        TChartSeries* Line = CreateNewSeries(Fed.get(), ChartOf(Fed.get()), TLineSeries::StaticClass());
        Line->SetDataSource(SourceSeries());
        if (C.Own) Line->GetDataSources()->Add(Own);
        ASSERT_EQ(Line->Count(), SourcePoints) << C.Name;

        const String Written = WriteLayoutText(Fed.get());
        const String Named = C.Own ? "'Form1.Series1'" : "DataSource = Form1.Series1";
        EXPECT_NE(Written.find(Named), String::npos) << C.Name << "\n" << Written;
        const String SourceText = WriteLayoutText(Source.get());
        if (C.When != swOpen) Source.reset();

        std::unique_ptr<TForm> Read;
        ASSERT_NO_THROW(Read = ReadLayoutText(Written)) << C.Name;
        TChartSeries* ReadLine = SeriesOf(Read.get(), Line->GetName());
        ASSERT_NE(ReadLine, nullptr) << C.Name;
        const String Again = WriteLayoutText(Read.get());
        if (C.When == swOpen) {
            EXPECT_EQ(ReadLine->GetDataSources()->Get(0), SourceSeries()) << C.Name;
            EXPECT_EQ(ReadLine->GetDataSources()->Count(), C.Own ? 2 : 1) << C.Name;
            EXPECT_EQ(Again, Written) << C.Name;
        } else {
            // Form1 is not open: the window opens with the link unset (its own source kept),
            // and writes it as it read it while it waits.
            EXPECT_EQ(ReadLine->GetDataSources()->Count(), C.Own ? 1 : 0) << C.Name;
            if (C.Own) {
                EXPECT_EQ(ReadLine->GetDataSource(), SeriesOf(Read.get(), "Series1")) << C.Name;
            }
            EXPECT_EQ(Again, Written) << C.Name;
            // What it writes then opens again and writes the same.
            std::unique_ptr<TForm> Reread;
            ASSERT_NO_THROW(Reread = ReadLayoutText(Again)) << C.Name;
            EXPECT_EQ(WriteLayoutText(Reread.get()), Again) << C.Name;
        }
        if (C.When == swReadLater) {
            // Form1 read afterwards: the link waiting for it is set, and the points come.
            ASSERT_NO_THROW(Source = ReadLayoutText(SourceText)) << C.Name;
            ASSERT_NE(SourceSeries(), nullptr);
            EXPECT_EQ(ReadLine->GetDataSource(), SourceSeries()) << C.Name;
            EXPECT_EQ(ReadLine->Count(), SourcePoints) << C.Name;
            EXPECT_EQ(WriteLayoutText(Read.get()), Written) << C.Name;
        }
        Fed.reset();
        Read.reset();
        Source.reset();
    }
}

// ---- Written by earlier versions ----------------------------------------------------------------

// A chart's layout as earlier versions wrote a chart alone: Series2 fed by "Form1.Series1",
// with or without a Series1 of the layout's own, read into a chart of Form2, into a new window,
// or into a chart of Form1 (whose name the layout gives). A name qualified by a window is found
// in that window's layout; the chart's own copy takes it only where Form1 holds no Series1.
enum TReadInto { riChartOfForm2, riWindowForm2, riChartOfForm1 };
enum TExpected { exSourceWindow, exNone, exOwnCopy };

String EarlierChartText(bool Own) {
    return String("object Chart1: TChart\n") +
           (Own ? "  object Series1: TBarSeries\n"
                  "  end\n"
                : "") +
           "  object Series2: TLineSeries\n"
           "    DataSource = Form1.Series1\n"
           "  end\n"
           "end\n";
}

// The same chart inside a window "Form2", as earlier versions wrote the window.
String EarlierWindowText(bool Own) {
    String Text = "object Form2: TForm\n";
    const String Chart = EarlierChartText(Own);
    for (size_t From = 0; From < Chart.size();) {
        const size_t End = Chart.find('\n', From) + 1;
        Text += "  " + Chart.substr(From, End - From);
        From = End;
    }
    return Text + "end\n";
}

TEST_F(LayoutsAcrossWindows, QualifiedNamesOfEarlierLayoutsAreFoundInTheWindowTheyName) {
    const struct {
        const char* Name;
        TReadInto Into;
        bool Own;
        bool SourceOpen;
        TExpected Expected;
    } Cases[] = {
        {"chart into Form2, own Series1, Form1 open", riChartOfForm2, true, true, exSourceWindow},
        {"chart into Form2, own Series1, Form1 closed", riChartOfForm2, true, false, exNone},
        {"chart into Form2, Form1 open", riChartOfForm2, false, true, exSourceWindow},
        {"chart into Form2, Form1 closed", riChartOfForm2, false, false, exNone},
        {"window Form2, own Series1, Form1 open", riWindowForm2, true, true, exSourceWindow},
        {"window Form2, own Series1, Form1 closed", riWindowForm2, true, false, exNone},
        {"window Form2, Form1 closed", riWindowForm2, false, false, exNone},
        // Read into its own window, the name is the window's Series1 where the window holds
        // one, and the chart's own copy (as earlier versions meant it) only where it does not.
        // Here SourceOpen says whether Form1 holds a Series1.
        {"chart into Form1, own Series1", riChartOfForm1, true, true, exSourceWindow},
        {"chart into Form1 holding no Series1, own Series1", riChartOfForm1, true, false, exOwnCopy},
        {"chart into Form1", riChartOfForm1, false, true, exSourceWindow},
    };
    for (const auto& C : Cases) {
        if (C.SourceOpen) OpenSourceWindow();
        else if (C.Into == riChartOfForm1) Source = NewWindow("Form1");
        // Form1's own chart holds the source; the chart read into Form1 is a second one.
        TComponent* Root = nullptr;
        if (C.Into == riWindowForm2) {
            Fed = std::make_unique<TForm>(nullptr);
            Root = Fed.get();
        } else {
            TForm* Window = Source.get();
            if (C.Into == riChartOfForm2) {
                Fed = NewWindow("Form2");
                Window = Fed.get();
            }
            auto* Chart = new TChart(Window);
            Chart->SetName("Chart9");
            Chart->SetParent(Window);
            Root = Chart;
        }
        const String Text = C.Into == riWindowForm2 ? EarlierWindowText(C.Own) : EarlierChartText(C.Own);
        ASSERT_NO_THROW(ReadLayoutInto(Root, Text)) << C.Name;

        auto* Chart = C.Into == riWindowForm2 ? ChartOf(Fed.get()) : static_cast<TChart*>(Root);
        ASSERT_NE(Chart, nullptr) << C.Name;
        TChartSeries* Line = nullptr;
        TChartSeries* OwnCopy = nullptr;
        for (Integer I = 0; I < Chart->SeriesCount(); ++I)
            if (dynamic_cast<TLineSeries*>(Chart->GetSeries(I)) != nullptr)
                Line = Chart->GetSeries(I);
            else
                OwnCopy = Chart->GetSeries(I);
        ASSERT_NE(Line, nullptr) << C.Name;
        switch (C.Expected) {
        case exSourceWindow:
            EXPECT_EQ(Line->GetDataSource(), SourceSeries()) << C.Name;
            EXPECT_EQ(Line->Count(), SourcePoints) << C.Name;
            break;
        case exNone: EXPECT_EQ(Line->GetDataSource(), nullptr) << C.Name; break;
        case exOwnCopy:
            ASSERT_NE(OwnCopy, nullptr) << C.Name;
            EXPECT_EQ(Line->GetDataSource(), OwnCopy) << C.Name;
            break;
        }
        // Written again, read back and written once more: the same text.
        const String Again = WriteLayoutText(Root);
        String Twice;
        ASSERT_NO_THROW(Twice = ReadAndWriteAgain(Root, Again)) << C.Name << "\n" << Again;
        EXPECT_EQ(Twice, Again) << C.Name;
        if (C.Expected == exSourceWindow && C.Into == riChartOfForm2) {
            EXPECT_NE(Again.find("DataSource = Form1.Series1"), String::npos) << C.Name << "\n" << Again;
        }
        Fed.reset();
        Source.reset();
    }
}

// A reference that waits for a window which is never read, or whose component is not there,
// stays unset; the component holding it may go first.
TEST_F(LayoutsAcrossWindows, WaitingLinkGoesWithItsSeriesOrStaysUnset) {
    for (int Case = 0; Case < 3; ++Case) {
        Fed = std::make_unique<TForm>(nullptr);
        ASSERT_NO_THROW(ReadLayoutInto(Fed.get(), EarlierWindowText(false))) << Case;
        TChartSeries* Line = SeriesOf(Fed.get(), "Series2");
        ASSERT_NE(Line, nullptr);
        if (Case == 0) {
            // The series goes before Form1 is read: nothing is left to set.
            Line->Free();
            OpenSourceWindow();
            Source = ReadLayoutText(WriteLayoutText(Source.get()));
            EXPECT_NE(SourceSeries(), nullptr);
        } else if (Case == 1) {
            // A Form1 without Series1 is read: the link stays unset.
            Source = ReadLayoutText("object Form1: TForm\nend\n");
            EXPECT_EQ(Line->GetDataSource(), nullptr);
        } else {
            // Given a source by code first: a Form1 read afterwards does not replace it.
            TChartSeries* Other = CreateNewSeries(Fed.get(), ChartOf(Fed.get()), TBarSeries::StaticClass());
            Line->SetDataSource(Other);
            OpenSourceWindow();
            Source = ReadLayoutText(WriteLayoutText(Source.get()));
            EXPECT_EQ(Line->GetDataSource(), Other);
        }
        Fed.reset();
        Source.reset();
    }
}

// ---- Frees after the read -----------------------------------------------------------------------

// Form2 read while Form1 is open holds Form1's Series1 as its source; then the source window,
// its series, the fed window and the fed series go in several orders.
TEST_F(LayoutsAcrossWindows, WindowsAndSeriesFreeInAnyOrderAfterTheRead) {
    enum TStep { FreeSourceSeries, FreeSourceWindow, FreeFedSeries, FreeFedWindow };
    const std::vector<std::vector<TStep>> Orders = {
        {FreeSourceWindow, FreeFedWindow},
        {FreeFedWindow, FreeSourceWindow},
        {FreeSourceSeries, FreeFedWindow, FreeSourceWindow},
        {FreeFedSeries, FreeSourceWindow, FreeFedWindow},
        {FreeSourceSeries, FreeFedSeries, FreeSourceWindow, FreeFedWindow},
        {FreeFedSeries, FreeSourceSeries, FreeFedWindow, FreeSourceWindow},
    };
    for (size_t O = 0; O < Orders.size(); ++O) {
        OpenSourceWindow();
        ASSERT_NO_THROW(Fed = ReadLayoutText(EarlierWindowText(true))) << O;
        TChartSeries* Line = SeriesOf(Fed.get(), "Series2");
        ASSERT_NE(Line, nullptr);
        ASSERT_EQ(Line->GetDataSource(), SourceSeries()) << O;
        for (TStep Step : Orders[O]) {
            switch (Step) {
            case FreeSourceSeries:
                if (SourceSeries() != nullptr) SourceSeries()->Free();
                if (Line != nullptr) {
                    EXPECT_EQ(Line->GetDataSource(), nullptr) << O;
                    EXPECT_EQ(Line->Count(), 0) << O;
                }
                break;
            case FreeSourceWindow:
                Source.reset();
                if (Line != nullptr) {
                    EXPECT_EQ(Line->GetDataSource(), nullptr) << O;
                }
                break;
            case FreeFedSeries:
                if (Line != nullptr) Line->Free();
                Line = nullptr;
                break;
            case FreeFedWindow:
                Fed.reset();
                Line = nullptr;
                break;
            }
            // What is left still writes a layout that opens again.
            if (Fed != nullptr) {
                const String Text = WriteLayoutText(Fed.get());
                String Again;
                ASSERT_NO_THROW(Again = ReadAndWriteAgain(Fed.get(), Text)) << O;
                EXPECT_EQ(Again, Text) << O;
            }
            if (Source != nullptr && Source->ComponentCount() > 0) {
                // The source keeps its points whoever went.
                if (TChartSeries* S = SourceSeries()) {
                    EXPECT_EQ(S->Count(), SourcePoints) << O;
                }
            }
        }
    }
}

} // namespace
