// How a layout names a series of another window, with the windows built as the program builds
// them (owned by the Application, whose name is empty) and as tests build them (owned by
// nothing): the writer names it "Window.Name" whoever owns the series, and refuses a name that
// would read back as another component; the reader finds it in the open window of that name, or
// sets it when that window is read later; a caller's own value wins over a link still waiting;
// a chart named where a series belongs is no source. Each read is written again, read again and
// checked, and the windows are freed in several orders under the sanitizers.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/Series.h"
#include "tests/chart/series/CrossWindowFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CrossWindow;

constexpr Integer SourcePoints = 5; // Form1's Series1
constexpr Integer OwnPoints = 3;    // the fed window's own Series1
constexpr Integer OtherPoints = 7;  // a Series1 of a third window

// The sources of S by window and name, in order ("Form2.Series1 Form1.Series1"), and a note
// when S does not hold the points of its first source.
String SourcesOf(TChartSeries* S) {
    if (S == nullptr) return "no series";
    String R;
    TDataSourcesList* L = S->GetDataSources();
    for (Integer I = 0; I < L->Count(); ++I) {
        TCustomForm* W = WindowOf(L->Get(I));
        R += (R.empty() ? "" : " ") + (W != nullptr ? W->GetName() : String("?")) + "." +
             L->Get(I)->GetName();
    }
    if (auto* First = dynamic_cast<TChartSeries*>(S->GetDataSource()))
        if (S->Count() != First->Count())
            R += " (" + IntToStr(S->Count()) + " points of " + IntToStr(First->Count()) + ")";
    return R;
}

// Whether writing Root is refused with EWriteError "Cannot write <RootName>: ..." naming
// Qualified, and nothing written. Empty when it is, else what happened.
String WriteRefused(TComponent* Root, const String& RootName, const String& Qualified) {
    TMemoryStream Binary;
    try {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Root);
    } catch (const EWriteError& E) {
        if (E.Message().rfind("Cannot write " + RootName + ":", 0) != 0 ||
            !Contains(E.Message(), Qualified))
            return "refused with: " + E.Message();
        if (Binary.GetSize() != 0)
            return "refused after writing " + IntToStr(Binary.GetSize()) + " bytes";
        return String();
    }
    return "written";
}

// Form2's layout as a person writes it: its own Series1 and a line Series2 fed by Named, alone
// or after its own Series1.
String FedLayout(const String& Named, bool List) {
    return String("object Form2: TForm\n"
                  "  object Chart1: TChart\n"
                  "    object Series1: TBarSeries\n"
                  "    end\n"
                  "    object Series2: TLineSeries\n") +
           (List ? "      DataSources = (\n"
                   "        'Series1'\n"
                   "        '" + Named + "')\n"
                 : "      DataSource = " + Named + "\n") +
           "    end\n"
           "  end\n"
           "end\n";
}

class WindowNames : public CrossWindowFixture {
protected:
    // A chart of no owner, made by code and placed on Window, which frees it.
    static TChart* NewLooseChart(TForm* Window, const String& Name) {
        auto* Chart = new TChart(nullptr);
        Chart->SetName(Name);
        Chart->SetParent(Window);
        Chart->SetBounds(0, 200, 300, 200);
        return Chart;
    }

    // Written, read into a new window, written again: the texts, or what went wrong.
    static String WrittenTwice(TComponent* Root, String& Text) {
        try {
            Text = WriteLayoutText(Root);
            auto Again = ReadLayoutText(Text);
            const String Second = WriteLayoutText(Again.get());
            return Second == Text ? String() : "written again:\n" + Second;
        } catch (const Exception& E) {
            return E.Message();
        }
    }

    // W written, freed and read again as the program opens a window (the other windows stay
    // open), then written again: what went wrong, or empty. The series Fed of the window read
    // back is fed by Sources (as SourcesOf gives them). W is the window read back.
    String Reopened(TForm*& W, TWindowOwner O, const String& Fed, const String& Sources) {
        String Text;
        try {
            Text = WriteLayoutText(W);
        } catch (const Exception& E) {
            return "not written: " + E.Message();
        }
        Free(W);
        W = nullptr;
        try {
            W = ReadWindow(O, Text);
        } catch (const Exception& E) {
            return "does not read: " + E.Message() + "\n" + Text;
        }
        String R;
        if (SourcesOf(SeriesIn(W, Fed)) != Sources)
            R += "read back fed by '" + SourcesOf(SeriesIn(W, Fed)) + "'; ";
        try {
            const String Again = WriteLayoutText(W);
            if (Again != Text) R += "written again:\n" + Again + "first:\n" + Text;
        } catch (const Exception& E) {
            R += "not written again: " + E.Message();
        }
        return R;
    }

    // A window named Name owned by the window Owner, with a Chart1, as a program makes one.
    static TForm* NewOwnedWindow(TForm* Owner, const String& Name) {
        auto* F = new TForm(Owner);
        F->SetName(Name);
        auto* Chart = new TChart(F);
        Chart->SetName("Chart1");
        Chart->SetParent(F);
        return F;
    }
};

// ---- Both windows saved and opened again -------------------------------------------------------

// Form2's Series2 is fed by Form1's Series1 (alone, or after a Series1 of Form2's own). Both
// windows are written, freed and read again, the source window first or the fed one first;
// Form2's layout written again is the same and reads back to the same link; then either window
// goes first.
TEST_F(WindowNames, SourceOfAnotherWindowOpensAgainInEitherOrder) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart, soNothing})
            for (const bool List : {false, true})
                for (const bool SourceReadFirst : {true, false})
                    for (const bool SourceFreedFirst : {true, false}) {
                        FreeAll(); // what the row before left, if it stopped early
                        const String What =
                            String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                            (List ? ", a list with an own source" : ", a single source") +
                            (SourceReadFirst ? ", source window read first"
                                             : ", fed window read first") +
                            (SourceFreedFirst ? ", source window freed first"
                                              : ", fed window freed first");
                        TForm* Src = NewWindow(O, "Form1");
                        TChartSeries* Source =
                            NewSource(SO, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
                        TForm* Fed = NewWindow(O, "Form2");
                        TChart* FedChart = ChartIn(Fed, "Chart1");
                        TChartSeries* Own =
                            NewSource(soWindow, Fed, FedChart, "Series1", OwnPoints);
                        TChartSeries* Line = NewLine(Fed, FedChart, "Series2");
                        if (List) {
                            Line->SetDataSource(Own);
                            Line->GetDataSources()->Add(Source);
                        } else {
                            Line->SetDataSource(Source);
                        }
                        const String Linked =
                            List ? "Form2.Series1 Form1.Series1" : "Form1.Series1";
                        ASSERT_EQ(SourcesOf(Line), Linked) << What;

                        String FedText, SrcText;
                        ASSERT_NO_THROW(FedText = WriteLayoutText(Fed)) << What;
                        EXPECT_TRUE(Contains(FedText, List ? "'Form1.Series1'"
                                                           : "DataSource = Form1.Series1"))
                            << What << "\n"
                            << FedText;
                        ASSERT_NO_THROW(SrcText = WriteLayoutText(Src)) << What;
                        // A chart frees the series it holds whoever owns them: the source of no
                        // owner goes before its window.
                        Free(Fed);
                        Loose.clear();
                        Free(Src);

                        TForm* ReadSrc = nullptr;
                        TForm* ReadFed = nullptr;
                        if (SourceReadFirst && (ReadSrc = Read(O, SrcText, What)) == nullptr)
                            continue;
                        if ((ReadFed = Read(O, FedText, What)) == nullptr) continue;
                        if (!SourceReadFirst) {
                            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")),
                                      List ? "Form2.Series1" : "")
                                << What << ": before Form1 is read";
                            if ((ReadSrc = Read(O, SrcText, What)) == nullptr) continue;
                        }
                        ASSERT_NE(SeriesIn(ReadFed, "Series2"), nullptr) << What;
                        EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), Linked) << What;
                        EXPECT_EQ(SeriesIn(ReadFed, "Series2")->Count(),
                                  List ? OwnPoints : SourcePoints)
                            << What;

                        // Written again: the same text, which reads back to the same link.
                        String Again;
                        ASSERT_NO_THROW(Again = WriteLayoutText(ReadFed)) << What;
                        EXPECT_EQ(Again, FedText) << What;
                        Free(ReadFed);
                        if ((ReadFed = Read(O, Again, What)) == nullptr) continue;
                        EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), Linked)
                            << What << ": read again";

                        if (SourceFreedFirst) {
                            Free(ReadSrc);
                            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")),
                                      List ? "Form2.Series1" : "")
                                << What;
                            String Left;
                            ASSERT_NO_THROW(Left = WriteLayoutText(ReadFed)) << What;
                            // A source that goes with its window waits for it again: the
                            // link is written as read.
                            EXPECT_EQ(Left, FedText) << What;
                            Free(ReadFed);
                        } else {
                            Free(ReadFed);
                            ASSERT_NE(SeriesIn(ReadSrc, "Series1"), nullptr) << What;
                            EXPECT_EQ(SeriesIn(ReadSrc, "Series1")->Count(), SourcePoints) << What;
                            EXPECT_EQ(OpensAgain(ReadSrc), "") << What;
                            Free(ReadSrc);
                        }
                    }
}

// ---- As the previous version wrote them --------------------------------------------------------

// The previous version named a chart's own source with its chart ("Form1.Chart1.Series1"). Such
// a Form2 is read while Form1 is open or before Form1 is read: the link is found in Form1, and
// written again it is "Form1.Series1".
TEST_F(WindowNames, ThreePartNamesOfThePreviousVersionAreRead) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool List : {false, true})
            for (const bool SourceReadFirst : {true, false}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) +
                                    (List ? ", a list" : ", a single source") +
                                    (SourceReadFirst ? ", Form1 read first" : ", Form1 read later");
                TForm* Src = NewWindow(O, "Form1");
                NewSource(soChart, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
                const String SrcText = WriteLayoutText(Src);
                Free(Src);
                const String FedText = FedLayout("Form1.Chart1.Series1", List);
                const String Linked = List ? "Form2.Series1 Form1.Series1" : "Form1.Series1";
                TForm* ReadSrc = nullptr;
                TForm* ReadFed = nullptr;
                if (SourceReadFirst && (ReadSrc = Read(O, SrcText, What)) == nullptr) continue;
                if ((ReadFed = Read(O, FedText, What)) == nullptr) continue;
                if (!SourceReadFirst) {
                    if ((ReadSrc = Read(O, SrcText, What)) == nullptr) continue;
                }
                EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), Linked) << What;

                String Again;
                ASSERT_NO_THROW(Again = WriteLayoutText(ReadFed)) << What;
                EXPECT_TRUE(
                    Contains(Again, List ? "'Form1.Series1'" : "DataSource = Form1.Series1"))
                    << What << "\n"
                    << Again;
                EXPECT_FALSE(Contains(Again, "Chart1.Series1")) << What << "\n" << Again;
                Free(ReadFed);
                if ((ReadFed = Read(O, Again, What)) == nullptr) continue;
                EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), Linked)
                    << What << ": read again";
                EXPECT_EQ(WriteLayoutText(ReadFed), Again) << What;
                Free(ReadSrc);
                Free(ReadFed);
            }
}

// The version before the previous one named a series by its owners: "Form1.Chart1.Src1" for
// Src1 owned by Chart1 and shown on Chart2. Form1 as built keeps that path; opened again from
// its layout it owns Src1 itself, and the path holds nowhere: then the window's one Src1 is
// taken, whether Form1 is open at Form2's read or read after it. Where Form1 also holds
// another Src1 (a chart of Form3 given to it by a change of owner), the path alone tells them
// apart; where it holds nowhere nothing is taken. Form2 written again reads back to the same
// link and writes the same text.
TEST_F(WindowNames, ThreePartNameWhosePathHoldsNowhereTakesTheWindowsOneComponentOfThatName) {
    enum TForm1 { AsBuilt, Opened, ReadLater };
    const struct {
        const char* Name;
        TForm1 Form1;
        bool Second; // Form1 holds a second Src1
        bool Linked; // to Src1
    } Cases[] = {
        {"the path holds", AsBuilt, false, true},
        {"the path holds nowhere", Opened, false, true},
        {"the path holds nowhere, Form1 read later", ReadLater, false, true},
        {"the path holds, a second Src1", AsBuilt, true, true},
        {"the path holds nowhere, a second Src1", Opened, true, false},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const auto& C : Cases)
            for (const bool List : {false, true}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", " + C.Name +
                                    (List ? ", a list" : ", a single source");
                TForm* Src = NewWindow(O, "Form1", 2);
                TChartSeries* Src1 = NewSource(soChart, Src, ChartIn(Src, "Chart1"), "Src1", SourcePoints);
                Src1->SetParentChart(ChartIn(Src, "Chart2"));
                const String SrcText = WriteLayoutText(Src);
                if (C.Form1 != AsBuilt) {
                    Free(Src);
                    Src = C.Form1 == Opened ? Read(O, SrcText, What) : nullptr;
                    if (C.Form1 == Opened && Src == nullptr) continue;
                }
                TChart* Given = nullptr;
                if (C.Second) {
                    TForm* Donor = NewWindow(O, "Form3");
                    Given = ChartIn(Donor, "Chart1");
                    NewSource(soChart, Donor, Given, "Src1", OtherPoints);
                    Given->SetName("Chart3");
                    Src->InsertComponent(Given);
                    Given->SetParent(Src);
                }
                TForm* Fed = Read(O, FedLayout("Form1.Chart1.Src1", List), What);
                if (Fed == nullptr) continue;
                if (C.Form1 == ReadLater && (Src = Read(O, SrcText, What)) == nullptr) continue;
                Src1 = SeriesIn(Src, "Src1");
                ASSERT_NE(Src1, nullptr) << What;
                TChartSeries* Line = SeriesIn(Fed, "Series2");
                ASSERT_NE(Line, nullptr) << What;
                const String Own = List ? "Form2.Series1" : "";
                const String Linked = List ? "Form2.Series1 Form1.Src1" : "Form1.Src1";
                EXPECT_EQ(SourcesOf(Line), C.Linked ? Linked : Own) << What;
                if (C.Linked) {
                    TDataSourcesList* Sources = Line->GetDataSources();
                    EXPECT_TRUE(Sources->Count() > 0 && Sources->Get(Sources->Count() - 1) == Src1)
                        << What;
                    if (!List) EXPECT_EQ(Line->Count(), SourcePoints) << What;
                }
                if (C.Second && C.Linked) {
                    // Two components of Form1 have the name: it is not written.
                    EXPECT_EQ(WriteRefused(Fed, "Form2", "Form1.Src1"), "") << What;
                    delete Given;
                }

                // Written again: the link by the name written now, or as read while it waits.
                String Text;
                ASSERT_NO_THROW(Text = WriteLayoutText(Fed)) << What;
                const String Named = C.Linked ? "Form1.Src1" : "Form1.Chart1.Src1";
                EXPECT_TRUE(Contains(Text, List ? "'" + Named + "'" : "DataSource = " + Named))
                    << What << "\n"
                    << Text;
                Free(Fed);
                if ((Fed = Read(O, Text, What)) == nullptr) continue;
                EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), C.Linked ? Linked : Own)
                    << What << ": read back";
                EXPECT_EQ(WriteLayoutText(Fed), Text) << What;
            }
}

// ---- A chart written alone ---------------------------------------------------------------------

// Chart1 of Form1 holds Series2, fed by Series1 of Chart2 (owned by Chart2), alone or after a
// Series3 of Chart1. Chart1 is written alone, the window is saved and opened again, and the
// chart's layout (as written now, or with the three-part name of the previous version) is read
// into a fresh Chart1 of the window, twice: the link is to the window's Series1 and the chart
// writes the same text.
TEST_F(WindowNames, ChartWrittenAloneOpensInItsReopenedWindow) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool List : {false, true})
            for (const bool Previous : {false, true}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) +
                                    (List ? ", a list" : ", a single source") +
                                    (Previous ? ", three-part name" : ", as written now");
                TForm* W = NewWindow(O, "Form1", 2);
                TChart* Chart2 = ChartIn(W, "Chart2");
                TChartSeries* Source = NewSource(soChart, W, Chart2, "Series1", SourcePoints);
                TChart* Chart1 = ChartIn(W, "Chart1");
                TChartSeries* Own =
                    List ? NewSource(soWindow, W, Chart1, "Series3", OwnPoints) : nullptr;
                TChartSeries* Line = NewLine(W, Chart1, "Series2");
                Line->SetDataSource(List ? Own : Source);
                if (List) Line->GetDataSources()->Add(Source);
                const String Linked = List ? "Form1.Series3 Form1.Series1" : "Form1.Series1";
                ASSERT_EQ(SourcesOf(Line), Linked) << What;

                String ChartText;
                ASSERT_NO_THROW(ChartText = WriteLayoutText(Chart1)) << What;
                EXPECT_TRUE(
                    Contains(ChartText, List ? "'Form1.Series1'" : "DataSource = Form1.Series1"))
                    << What << "\n"
                    << ChartText;
                const String WindowText = WriteLayoutText(W);
                Free(W);
                TForm* Reopened = nullptr;
                if ((Reopened = Read(O, WindowText, What)) == nullptr) continue;
                EXPECT_EQ(SourcesOf(SeriesIn(Reopened, "Series2")), Linked) << What;

                String Text = Previous
                                  ? ReplaceAll(ChartText, "Form1.Series1", "Form1.Chart2.Series1")
                                  : ChartText;
                for (int Pass = 0; Pass < 2; ++Pass) {
                    // A fresh Chart1 in place of the one read with the window.
                    TChart* Old = ChartIn(Reopened, "Chart1");
                    while (Old->SeriesCount() > 0)
                        delete Old->GetSeries(0);
                    delete Old;
                    auto* Fresh = new TChart(Reopened);
                    Fresh->SetName("Chart1");
                    Fresh->SetParent(Reopened);
                    try {
                        ReadLayoutInto(Fresh, Text);
                    } catch (const Exception& E) {
                        // The window is freed with what the read left.
                        ADD_FAILURE() << What << ", pass " << Pass
                                      << ": does not read: " << E.Message() << "\n"
                                      << Text;
                        break;
                    }
                    EXPECT_EQ(SourcesOf(SeriesIn(Reopened, "Series2")), Linked)
                        << What << ", pass " << Pass;
                    ASSERT_NO_THROW(Text = WriteLayoutText(Fresh)) << What;
                    EXPECT_EQ(Text, ChartText) << What << ", pass " << Pass;
                }
                EXPECT_EQ(OpensAgain(Reopened), "") << What;
                Free(Reopened);
            }
}

// ---- Names alike across windows ----------------------------------------------------------------

// Form1 holds a component named like the window Form2, Series1 of its own, and Series3 fed by
// Form2's Series1 (of seven points). A series named Form2 holds nothing: either the layout
// reads back to Form2's Series1 (with Form2 open, or read later) and never to Form1's own, or
// the write is refused. A chart named Form2 that holds a Series1 would take the name: the write
// is refused.
TEST_F(WindowNames, ComponentNamedLikeAnotherWindowNeverTakesItsLink) {
    const struct {
        const char* Name;
        bool ChartHolds; // a chart named Form2 owning Form1's Series1; else a series named Form2
        bool OtherReadLater; // Form2 is freed before Form1 is read and read afterwards
    } Cases[] = {
        {"a series named Form2, Form2 open", false, false},
        {"a series named Form2, Form2 read later", false, true},
        {"a chart named Form2 holding Series1", true, false},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const auto& C : Cases) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + C.Name;
            TForm* Other = NewWindow(O, "Form2");
            TChartSeries* Theirs =
                NewSource(soWindow, Other, ChartIn(Other, "Chart1"), "Series1", OtherPoints);
            TForm* W = NewWindow(O, "Form1");
            TChart* Chart1 = ChartIn(W, "Chart1");
            if (C.ChartHolds) {
                auto* Holder = new TChart(W);
                Holder->SetName("Form2");
                Holder->SetParent(W);
                NewSource(soChart, W, Holder, "Series1", SourcePoints);
            } else {
                NewSource(soWindow, W, Chart1, "Form2", 2);
                NewSource(soWindow, W, Chart1, "Series1", SourcePoints);
            }
            TChartSeries* Fed = NewLine(W, Chart1, "Series3");
            Fed->SetDataSource(Theirs);
            ASSERT_EQ(SourcesOf(Fed), "Form2.Series1") << What;

            if (C.ChartHolds) {
                EXPECT_EQ(WriteRefused(W, "Form1", "Form2.Series1"), "") << What;
                Free(W);
                Free(Other);
                continue;
            }
            String Text;
            try {
                Text = WriteLayoutText(W);
            } catch (const EWriteError& E) {
                // Refusing is sound too, with the window and the name in the message.
                EXPECT_EQ(E.Message().rfind("Cannot write Form1:", 0), 0u)
                    << What << ": " << E.Message();
                EXPECT_TRUE(Contains(E.Message(), "Form2.Series1")) << What << ": " << E.Message();
                Free(W);
                Free(Other);
                continue;
            }
            const String OtherText = WriteLayoutText(Other);
            Free(W);
            if (C.OtherReadLater) Free(Other);
            TForm* ReadW = nullptr;
            if ((ReadW = Read(O, Text, What)) == nullptr) continue;
            if (C.OtherReadLater) {
                EXPECT_EQ(SourcesOf(SeriesIn(ReadW, "Series3")), "")
                    << What << ": before Form2 is read";
                if ((Other = Read(O, OtherText, What)) == nullptr) continue;
            }
            ASSERT_NE(SeriesIn(ReadW, "Series3"), nullptr) << What;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadW, "Series3")), "Form2.Series1") << What;
            EXPECT_EQ(SeriesIn(ReadW, "Series3")->Count(), OtherPoints) << What;
            EXPECT_EQ(WriteLayoutText(ReadW), Text) << What;
            // Form2 goes first this time.
            Free(Other);
            EXPECT_EQ(SourcesOf(SeriesIn(ReadW, "Series3")), "") << What;
            Free(ReadW);
        }
}

// A name that another open window or the layout's own root would answer is not written: the
// write is refused, names the root and the source, writes nothing and changes nothing; once the
// names differ it writes "Form1.Series1".
TEST_F(WindowNames, NameThatWouldReadAsAnotherComponentIsNotWritten) {
    const struct {
        const char* Name;
        TWindowOwner FedOwner;
        bool FedWindowNamedForm1; // Form2 renamed "Form1"
        bool TwinOpen;            // a third window named "Form1", with a Series1, is open
        bool ChartAlone;          // Chart1 of Form2 is named "Form1" and written alone
    } Cases[] = {
        {"the fed window renamed Form1", woNothing, true, false, false},
        {"the fed window of the Application renamed Form1", woApplication, true, false, false},
        {"another window named Form1 open", woNothing, false, true, false},
        {"the chart written alone named Form1", woApplication, false, false, true},
        {"the chart written alone named Form1, windows of no owner", woNothing, false, false, true},
    };
    for (const auto& C : Cases) {
        FreeAll(); // what the row before left, if it stopped early
        TForm* Src = NewWindow(woNothing, "Form1");
        TChartSeries* Source =
            NewSource(soChart, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
        TForm* Twin = nullptr;
        if (C.TwinOpen) {
            Twin = NewWindow(woNothing, "Form1");
            NewSource(soWindow, Twin, ChartIn(Twin, "Chart1"), "Series1", OtherPoints);
        }
        TForm* Fed = NewWindow(C.FedOwner, "Form2");
        TChart* FedChart = ChartIn(Fed, "Chart1");
        TChartSeries* Line = NewLine(Fed, FedChart, "Series2");
        Line->SetDataSource(Source);
        TComponent* Root = Fed;
        if (C.FedWindowNamedForm1) Fed->SetName("Form1");
        if (C.ChartAlone) {
            FedChart->SetName("Form1");
            Root = FedChart;
        }
        EXPECT_EQ(WriteRefused(Root, Root->GetName(), "Form1.Series1"), "") << C.Name;
        EXPECT_EQ(Line->GetDataSource(), Source) << C.Name;
        EXPECT_EQ(Line->Count(), SourcePoints) << C.Name;

        if (C.FedWindowNamedForm1) Fed->SetName("Form2");
        if (C.ChartAlone) FedChart->SetName("Chart1");
        if (Twin != nullptr) Free(Twin);
        String Text;
        ASSERT_NO_THROW(Text = WriteLayoutText(Root)) << C.Name;
        EXPECT_TRUE(Contains(Text, "DataSource = Form1.Series1")) << C.Name << "\n" << Text;
        Free(Fed);
        Free(Src);
    }
}

// ---- Links waiting for a window ----------------------------------------------------------------

// Form2 is read while Form1 is not open: Series2's link to Form1's Series1 waits. What the caller
// does meanwhile, and an unrelated window read meanwhile, decide what Form1's read sets. Form2
// is then written, read again with Form1 open and gives the same sources.
TEST_F(WindowNames, WaitingLinkYieldsToTheCallerAndWaitsForItsWindow) {
    const struct {
        const char* Name;
        bool List;
        std::function<void(TChartSeries* Line, TChartSeries* Own)> Meanwhile;
        bool UnrelatedRead;   // Form3, with a Series1 of its own, is read meanwhile
        const char* Expected; // Series2's sources once Form1 is read
    } Cases[] = {
        {"set to its own Series1, then cleared", false,
         [](TChartSeries* L, TChartSeries* Own) {
             L->SetDataSource(Own);
             L->SetDataSource(nullptr);
         },
         false, ""},
        {"cleared while unset", false,
         [](TChartSeries* L, TChartSeries*) { L->SetDataSource(nullptr); }, false, ""},
        {"set to its own Series1", false,
         [](TChartSeries* L, TChartSeries* Own) { L->SetDataSource(Own); }, false, "Form2.Series1"},
        {"list emptied", true, [](TChartSeries* L, TChartSeries*) { L->GetDataSources()->Clear(); },
         false, ""},
        {"list's own source removed", true,
         [](TChartSeries* L, TChartSeries*) { L->SetDataSource(nullptr); }, false, ""},
        {"an unrelated window read", false, nullptr, true, "Form1.Series1"},
        {"an unrelated window read, a list", true, nullptr, true, "Form2.Series1 Form1.Series1"},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (size_t I = 0; I < std::size(Cases); ++I) {
            FreeAll(); // what the row before left, if it stopped early
            const auto& C = Cases[I];
            const String What = String(WindowOwnerNames[O]) + ", " + C.Name;
            TForm* Src = NewWindow(O, "Form1");
            TChartSeries* Source =
                NewSource(soWindow, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
            TForm* Fed = NewWindow(O, "Form2");
            TChart* FedChart = ChartIn(Fed, "Chart1");
            TChartSeries* Own = NewSource(soWindow, Fed, FedChart, "Series1", OwnPoints);
            TChartSeries* Line = NewLine(Fed, FedChart, "Series2");
            Line->SetDataSource(C.List ? Own : Source);
            if (C.List) Line->GetDataSources()->Add(Source);
            TForm* Unrelated = NewWindow(O, "Form3");
            NewSource(soWindow, Unrelated, ChartIn(Unrelated, "Chart1"), "Series1", OtherPoints);
            String FedText, SrcText, UnrelatedText;
            ASSERT_NO_THROW(FedText = WriteLayoutText(Fed)) << What;
            EXPECT_TRUE(Contains(FedText, "Form1.Series1")) << What << "\n" << FedText;
            SrcText = WriteLayoutText(Src);
            UnrelatedText = WriteLayoutText(Unrelated);
            Free(Unrelated);
            Free(Fed);
            Free(Src);

            TForm* ReadFed = nullptr;
            if ((ReadFed = Read(O, FedText, What)) == nullptr) continue;
            TChartSeries* ReadLine = SeriesIn(ReadFed, "Series2");
            ASSERT_NE(ReadLine, nullptr) << What;
            const String Waiting = C.List ? "Form2.Series1" : "";
            EXPECT_EQ(SourcesOf(ReadLine), Waiting) << What << ": Form1 not open";
            if (C.Meanwhile) C.Meanwhile(ReadLine, SeriesIn(ReadFed, "Series1"));
            const String Given = SourcesOf(ReadLine);
            TForm* ReadUnrelated = nullptr;
            if (C.UnrelatedRead) {
                if ((ReadUnrelated = Read(O, UnrelatedText, What)) == nullptr) continue;
                EXPECT_EQ(SourcesOf(ReadLine), Given) << What << ": after Form3 is read";
            }
            TForm* ReadSrc = nullptr;
            if ((ReadSrc = Read(O, SrcText, What)) == nullptr) continue;
            EXPECT_EQ(SourcesOf(ReadLine), C.Expected) << What << ": after Form1 is read";

            // Written and read again with Form1 open: the same sources.
            String Again;
            ASSERT_NO_THROW(Again = WriteLayoutText(ReadFed)) << What;
            if (String(C.Expected) == (C.List ? "Form2.Series1 Form1.Series1" : "Form1.Series1")) {
                EXPECT_EQ(Again, FedText) << What;
            }
            Free(ReadFed);
            if ((ReadFed = Read(O, Again, What)) == nullptr) continue;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), C.Expected)
                << What << ": read again";
            // Freed in turn, source window first in every other case.
            if (I % 2 == 0) Free(ReadSrc);
            Free(ReadFed);
            if (ReadUnrelated != nullptr) Free(ReadUnrelated);
            if (I % 2 != 0) Free(ReadSrc);
        }
}

// ---- A chart where a series belongs ------------------------------------------------------------

// A hand-written Form2 names Form1's chart, or the window Form1 alone, as a source (alone, or
// in a list after its own Series1): the link stays unset, whether Form1 is open at the read or
// read later, and nothing is raised. Written again, no name of Form1 is left, and that reads
// back the same.
TEST_F(WindowNames, ChartOrWindowNamedAsSourceOfAnotherWindowLeavesTheLinkUnset) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const String Named : {"Form1.Chart1", "Form1"})
            for (const bool List : {false, true})
                for (const bool SourceOpen : {true, false}) {
                    FreeAll(); // what the row before left, if it stopped early
                    const String What = String(WindowOwnerNames[O]) + ", " + Named +
                                        (List ? ", a list" : ", a single source") +
                                        (SourceOpen ? ", Form1 open" : ", Form1 read later");
                    TForm* Src = NewWindow(O, "Form1");
                    NewSource(soWindow, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
                    const String SrcText = WriteLayoutText(Src);
                    if (!SourceOpen) {
                        Free(Src);
                        Src = nullptr;
                    }
                    const String FedText = FedLayout(Named, List);
                    const String Unset = List ? "Form2.Series1" : "";
                    TForm* Fed = nullptr;
                    if ((Fed = Read(O, FedText, What)) == nullptr) continue;
                    EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), Unset) << What;
                    if (!SourceOpen) {
                        if ((Src = Read(O, SrcText, What)) == nullptr) continue;
                        EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), Unset)
                            << What << ": after Form1 is read";
                    }
                    String Again;
                    ASSERT_NO_THROW(Again = WriteLayoutText(Fed)) << What;
                    EXPECT_FALSE(Contains(Again, "Form1.")) << What << "\n" << Again;
                    Free(Fed);
                    if ((Fed = Read(O, Again, What)) == nullptr) continue;
                    EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), Unset) << What << ": read again";
                    EXPECT_EQ(WriteLayoutText(Fed), Again) << What;
                    Free(Src);
                    Free(Fed);
                }
}

// ---- Which window writes a component ---------------------------------------------------------

// Chart9, of no owner, is placed on Form1 by code: Form1's layout does not write it, so it
// names its series apart from Form1's and is written alone. (a) Chart9 holds a Series1 of its
// own and Series2 fed by Form1's Series1: written alone, it names the source "Form1.Series1",
// and read into a fresh chart of no owner on Form1 the link is to Form1's series, not the
// chart's own. (b) Form1's own series fed by Chart9's Series7 and (c) Form2's fed by it: no
// layout holds Series7, so the link is left out; the window is written, and reads back to
// the same text.
TEST_F(WindowNames, ChartOfNoOwnerOnAWindowIsALayoutOfItsOwn) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart}) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO];
            TForm* W = NewWindow(O, "Form1");
            TChartSeries* Source = NewSource(SO, W, ChartIn(W, "Chart1"), "Series1", SourcePoints);
            TChart* Chart9 = NewLooseChart(W, "Chart9");
            ASSERT_NO_THROW(NewSource(soChart, W, Chart9, "Series1", OwnPoints)) << What;
            TChartSeries* Line = CreateNewSeries(Chart9, Chart9, TLineSeries::StaticClass());
            Line->SetName("Series2");
            Line->SetDataSource(Source);
            TChartSeries* Series7 = NewSource(soChart, W, Chart9, "Series7", OtherPoints);
            TChartSeries* FedBy7 = NewLine(W, ChartIn(W, "Chart1"), "Series3");
            FedBy7->SetDataSource(Series7);
            TForm* Other = NewWindow(O, "Form2");
            NewLine(Other, ChartIn(Other, "Chart1"), "Series1")->SetDataSource(Series7);

            // (a) Chart9 alone.
            String ChartText;
            ASSERT_NO_THROW(ChartText = WriteLayoutText(Chart9)) << What;
            EXPECT_TRUE(Contains(ChartText, "DataSource = Form1.Series1")) << What << "\n"
                                                                           << ChartText;
            // (b), (c): the windows are written without Series7, and read back the same.
            for (TForm* F : {W, Other}) {
                String Text;
                EXPECT_EQ(WrittenTwice(F, Text), "") << What << ", " << F->GetName() << "\n"
                                                     << Text;
                EXPECT_FALSE(Contains(Text, "Series7")) << What << "\n" << Text;
            }
            EXPECT_EQ(FedBy7->GetDataSource(), Series7) << What;

            delete Chart9;
            auto* Fresh = NewLooseChart(W, "Chart9");
            try {
                ReadLayoutInto(Fresh, ChartText);
            } catch (const Exception& E) {
                ADD_FAILURE() << What << ": Chart9 does not read: " << E.Message() << "\n"
                              << ChartText;
                continue;
            }
            auto* ReadLine = dynamic_cast<TChartSeries*>(Fresh->FindComponent("Series2"));
            ASSERT_NE(ReadLine, nullptr) << What;
            EXPECT_EQ(ReadLine->GetDataSource(), Source) << What;
            EXPECT_EQ(ReadLine->Count(), SourcePoints) << What;
            String Again;
            ASSERT_NO_THROW(Again = WriteLayoutText(Fresh)) << What;
            EXPECT_EQ(Again, ChartText) << What;
            EXPECT_EQ(OpensAgain(W), "") << What;
        }
}

// Chart9, of no owner on Form1, holds a Series1 fed by Form1's Series1 and is written alone
// ("DataSource = Form1.Series1"). Read into Form1's Chart1, which names the read series apart
// from the window's, the link is to Form1's Series1, never the read series itself; the window
// then reads back and writes the same text.
TEST_F(WindowNames, ChartOfNoOwnerReadIntoAChartOfItsWindowKeepsTheWindowsSource) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart}) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO];
            TForm* W = NewWindow(O, "Form1");
            TChart* Chart1 = ChartIn(W, "Chart1");
            TChartSeries* Source = NewSource(SO, W, Chart1, "Series1", SourcePoints);
            TChart* Chart9 = NewLooseChart(W, "Chart9");
            TChartSeries* Own = CreateNewSeries(Chart9, Chart9, TLineSeries::StaticClass());
            Own->SetName("Series1");
            Own->SetDataSource(Source);
            String ChartText;
            ASSERT_NO_THROW(ChartText = WriteLayoutText(Chart9)) << What;
            EXPECT_TRUE(Contains(ChartText, "DataSource = Form1.Series1")) << What << "\n"
                                                                           << ChartText;
            try {
                ReadLayoutInto(Chart1, ChartText);
            } catch (const Exception& E) {
                ADD_FAILURE() << What << ": does not read: " << E.Message() << "\n" << ChartText;
                continue;
            }
            TChartSeries* ReadLine = nullptr;
            for (Integer I = 0; I < Chart1->SeriesCount(); ++I)
                if (Chart1->GetSeries(I) != Source) ReadLine = Chart1->GetSeries(I);
            ASSERT_NE(ReadLine, nullptr) << What;
            EXPECT_EQ(ReadLine->GetDataSource(), Source) << What;
            EXPECT_EQ(ReadLine->Count(), SourcePoints) << What;
            const String LineName = ReadLine->GetName();
            String Text;
            ASSERT_NO_THROW(Text = WriteLayoutText(W)) << What;
            Free(W);
            TForm* ReadW = nullptr;
            if ((ReadW = Read(O, Text, What)) == nullptr) continue;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadW, LineName)), "Form1.Series1") << What;
            String Again;
            ASSERT_NO_THROW(Again = WriteLayoutText(ReadW)) << What;
            EXPECT_EQ(Again, Text) << What;
        }
}

// Chart9, of no owner on Form1, holds a Series1 of its own, Series2 fed by Form1's Series1 and
// Series3 fed by its own Series1; written alone it names them "Form1.Series1" and "Series1".
// Read into Chart1 of Form1 (the window as built, or saved and opened again from its layout),
// which names the read Series1 apart from the window's: Series2 is fed by the window's Series1,
// never by the read copy, and Series3 by the read copy; the window then reads back to the same
// links and writes the same text. Read into a chart of no window while Form1 is closed, Series2
// waits for Form1 and takes its Series1 when Form1 is read, and the chart writes the same text.
TEST_F(WindowNames, ChartReadIntoAChartOfItsWindowFindsTheWindowsNamesFirst) {
    enum TInto { ChartOfForm1, ChartOfReopenedForm1, ChartOfNoWindow };
    const char* const IntoNames[] = {"into Chart1 of Form1", "into Chart1 of Form1 opened again",
                                     "into a chart of no window, Form1 read later"};
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart})
            for (const TInto Into : {ChartOfForm1, ChartOfReopenedForm1, ChartOfNoWindow}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What =
                    String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] + ", " + IntoNames[Into];
                TForm* W = NewWindow(O, "Form1");
                NewSource(SO, W, ChartIn(W, "Chart1"), "Series1", SourcePoints);
                TChart* Chart9 = NewLooseChart(W, "Chart9");
                TChartSeries* Own = NewSource(soChart, W, Chart9, "Series1", OwnPoints);
                TChartSeries* Source = SeriesIn(W, "Series1");
                ASSERT_NE(Source, Own) << What;
                for (const auto& [Name, From] : {std::pair{"Series2", Source}, std::pair{"Series3", Own}}) {
                    TChartSeries* Line = CreateNewSeries(Chart9, Chart9, TLineSeries::StaticClass());
                    Line->SetName(Name);
                    Line->SetDataSource(From);
                }
                String ChartText;
                ASSERT_NO_THROW(ChartText = WriteLayoutText(Chart9)) << What;
                EXPECT_TRUE(Contains(ChartText, "DataSource = Form1.Series1")) << What << "\n"
                                                                               << ChartText;
                EXPECT_TRUE(Contains(ChartText, "DataSource = Series1")) << What << "\n"
                                                                            << ChartText;
                delete Chart9;
                const String WindowText = WriteLayoutText(W);
                std::unique_ptr<TChart> Alone;
                TChart* Into1 = nullptr;
                if (Into == ChartOfForm1) {
                    Into1 = ChartIn(W, "Chart1");
                } else {
                    Free(W);
                    W = nullptr;
                    if (Into == ChartOfReopenedForm1) {
                        if ((W = Read(O, WindowText, What)) == nullptr) continue;
                        Into1 = ChartIn(W, "Chart1");
                    } else {
                        Alone = std::make_unique<TChart>(nullptr);
                        Alone->SetName("Chart9");
                        Into1 = Alone.get();
                    }
                }
                const Integer Before = Into1->SeriesCount();
                try {
                    ReadLayoutInto(Into1, ChartText);
                } catch (const Exception& E) {
                    ADD_FAILURE() << What << ": does not read: " << E.Message() << "\n"
                                  << ChartText;
                    continue;
                }
                // The read series follow the chart's own, in the layout's order.
                ASSERT_EQ(Into1->SeriesCount(), Before + 3) << What;
                TChartSeries* ReadOwn = Into1->GetSeries(Before);
                TChartSeries* FedByWindow = Into1->GetSeries(Before + 1);
                TChartSeries* FedByOwn = Into1->GetSeries(Before + 2);
                const String OwnLinked = (W != nullptr ? "Form1." : "?.") + ReadOwn->GetName();
                EXPECT_EQ(SourcesOf(FedByOwn), OwnLinked) << What;
                EXPECT_EQ(FedByOwn->Count(), OwnPoints) << What;
                if (Into == ChartOfNoWindow) {
                    EXPECT_EQ(SourcesOf(FedByWindow), "") << What << ": Form1 not open";
                    if ((W = Read(O, WindowText, What)) == nullptr) continue;
                } else {
                    EXPECT_NE(ReadOwn->GetName(), "Series1") << What;
                }
                EXPECT_EQ(FedByWindow->GetDataSource(), SeriesIn(W, "Series1")) << What;
                EXPECT_EQ(SourcesOf(FedByWindow), "Form1.Series1") << What;
                EXPECT_EQ(FedByWindow->Count(), SourcePoints) << What;
                EXPECT_EQ(SourcesOf(FedByOwn), OwnLinked) << What;

                if (Into == ChartOfNoWindow) {
                    EXPECT_EQ(WriteLayoutText(Alone.get()), ChartText) << What;
                    continue;
                }
                const String ByWindow = FedByWindow->GetName(), ByOwn = FedByOwn->GetName();
                String Text;
                ASSERT_NO_THROW(Text = WriteLayoutText(W)) << What;
                Free(W);
                if ((W = Read(O, Text, What)) == nullptr) continue;
                EXPECT_EQ(SourcesOf(SeriesIn(W, ByWindow)), "Form1.Series1") << What << ": read back";
                EXPECT_EQ(SourcesOf(SeriesIn(W, ByOwn)), OwnLinked) << What << ": read back";
                String Again;
                ASSERT_NO_THROW(Again = WriteLayoutText(W)) << What;
                EXPECT_EQ(Again, Text) << What;
            }
}

// Form1's Series4 is fed by Form1's Series3 (owned by the window or by its chart), which is
// then shown on Form2's chart: Form2's layout writes Series3, so Form1 names it
// "Form2.Series3". Both windows are written, freed and read in either order: the link is to
// Form2's Series3, and Form1 written again gives the same text.
TEST_F(WindowNames, SourceShownOnAnotherWindowsChartIsNamedByThatWindow) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart})
            for (const bool FedReadFirst : {false, true}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                                    (FedReadFirst ? ", Form1 read first" : ", Form2 read first");
                TForm* W = NewWindow(O, "Form1");
                TForm* Other = NewWindow(O, "Form2");
                TChartSeries* Shown =
                    NewSource(SO, W, ChartIn(W, "Chart1"), "Series3", SourcePoints);
                TChartSeries* Fed = NewLine(W, ChartIn(W, "Chart1"), "Series4");
                Fed->SetDataSource(Shown);
                Shown->SetParentChart(ChartIn(Other, "Chart1"));
                ASSERT_EQ(SourcesOf(Fed), "Form2.Series3") << What;

                String Text, OtherText;
                ASSERT_NO_THROW(Text = WriteLayoutText(W)) << What;
                EXPECT_TRUE(Contains(Text, "DataSource = Form2.Series3")) << What << "\n" << Text;
                ASSERT_NO_THROW(OtherText = WriteLayoutText(Other)) << What;
                Free(Other);
                Free(W);

                TForm* ReadW = nullptr;
                TForm* ReadOther = nullptr;
                if (!FedReadFirst && (ReadOther = Read(O, OtherText, What)) == nullptr) continue;
                if ((ReadW = Read(O, Text, What)) == nullptr) continue;
                if (FedReadFirst && (ReadOther = Read(O, OtherText, What)) == nullptr) continue;
                TChartSeries* ReadFed = SeriesIn(ReadW, "Series4");
                EXPECT_EQ(SourcesOf(ReadFed), "Form2.Series3") << What;
                ASSERT_NE(ReadFed, nullptr) << What;
                EXPECT_EQ(ReadFed->Count(), SourcePoints) << What;
                String Again;
                ASSERT_NO_THROW(Again = WriteLayoutText(ReadW)) << What;
                EXPECT_EQ(Again, Text) << What;
            }
}

// ChartX, of no owner, is placed by code on Form1 (opened from its layout) and holds a Series1
// of its own (owned by the chart or by nothing); Form1 holds another Series1 and a Series2 on
// Chart1. Form2, as the previous version wrote it, names a three-part path: where the path holds
// (through ChartX too, a layout of its own placed on the window) it wins over the window's one
// component of that name; where it holds nowhere the window's one component of the last name is
// taken. Form2 written again names Form1's series by the window, leaves out ChartX's (no
// window's layout writes it), and reads back to the same link.
TEST_F(WindowNames, ThreePartNameThatHoldsThroughAChartOfNoOwnerFindsThatChartsSeries) {
    const struct {
        const char* Name;
        const char* Found; // "ChartX", "Form1" or "Form1's Series2": whose series is linked
    } Names[] = {{"Form1.ChartX.Series1", "ChartX"},
                 {"Form1.Chart1.Series1", "Form1"},
                 {"Form1.ChartX.Series2", "Form1's Series2"}};
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner XO : {soChart, soNothing})
            for (const auto& N : Names) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", ChartX's " +
                                    SourceOwnerNames[XO] + ", " + N.Name;
                TForm* Src = ReadWindow(O, "object Form1: TForm\n"
                                           "  object Chart1: TChart\n"
                                           "  end\n"
                                           "end\n");
                TChartSeries* Own = NewSource(soChart, Src, "Series1", SourcePoints);
                TChartSeries* Second = NewSource(soWindow, Src, "Series2", OwnPoints);
                TChart* ChartX = NewLooseChart(Src, "ChartX");
                TChartSeries* OfX = NewSource(XO, Src, ChartX, "Series1", OtherPoints);
                ASSERT_EQ(OfX->GetName(), "Series1") << What;
                const String FedText = String("object Form2: TForm\n"
                                              "  object Chart1: TChart\n"
                                              "    object Series1: TLineSeries\n"
                                              "      DataSource = ") +
                                       N.Name +
                                       "\n"
                                       "    end\n"
                                       "  end\n"
                                       "end\n";
                TForm* Fed = nullptr;
                if ((Fed = Read(O, FedText, What)) == nullptr) continue;
                const String Found = N.Found;
                TChartSeries* Want = Found == "ChartX" ? OfX : Found == "Form1" ? Own : Second;
                EXPECT_EQ(SeriesIn(Fed, "Series1")->GetDataSource(), Want) << What;
                EXPECT_EQ(SeriesIn(Fed, "Series1")->Count(), Want->Count()) << What;
                EXPECT_EQ(Reopened(Fed, O, "Series1",
                                   Found == "ChartX"  ? ""
                                   : Found == "Form1" ? "Form1.Series1"
                                                      : "Form1.Series2"),
                          "")
                    << What;
                // ChartX's series of no owner goes before the chart that would free it.
                Loose.clear();
            }
}

// ---- A series leaving a chart ------------------------------------------------------------------

// Form1, opened from its layout, shows Series1 (of no owner, or of its chart) on Chart1, and
// Form1's names are asked. The series then leaves the chart every way it can: taken off it,
// removed by the chart, the chart's list cleared, freed with the chart's series, or moved to
// Form2's chart. Form1's layout holds it only while its chart still owns it on no chart: else
// Form1 takes a Series1 of its own, and a series moved is Form2's. Both windows are written and
// read back the same; a series of no owner put back on Form1's chart takes a name Form1 has free.
TEST_F(WindowNames, SeriesLeavingItsChartLeavesTheWindowsNames) {
    enum TWay { Off, Removed, Cleared, FreedAll, Moved };
    const char* const WayNames[] = {"taken off its chart", "removed by its chart",
                                    "its chart's list cleared", "freed with its chart's series",
                                    "moved to Form2's chart"};
    for (const TWay Way : {Off, Removed, Cleared, FreedAll, Moved})
        for (const TSourceOwner SO : {soNothing, soChart})
            for (const bool AskedFirst : {false, true}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(SourceOwnerNames[SO]) + ", " + WayNames[Way] +
                                    (AskedFirst ? ", names asked before it joined" : "");
                const String Layout = "object Form1: TForm\n"
                                      "  object Chart1: TChart\n"
                                      "  end\n"
                                      "end\n";
                TForm* W1 = ReadWindow(woApplication, Layout);
                TForm* W2 = ReadWindow(woApplication, ReplaceAll(Layout, "Form1", "Form2"));
                TChart* Chart1 = ChartIn(W1, "Chart1");
                if (AskedFirst) {
                    ASSERT_EQ(FindInWindow(W1, "Series1"), nullptr) << What;
                    ASSERT_EQ(FindInWindow(W2, "Series1"), nullptr) << What;
                }
                TChartSeries* S = NewSource(SO, W1, Chart1, "Series1", SourcePoints);
                ASSERT_EQ(FindInWindow(W1, "Series1"), S) << What;
                ASSERT_EQ(FindInWindow(W2, "Series1"), nullptr) << What;
                switch (Way) {
                case Off:
                    S->SetParentChart(nullptr);
                    break;
                case Removed:
                    Chart1->RemoveSeries(S);
                    break;
                case Cleared:
                    Chart1->SeriesList()->Clear();
                    break;
                case FreedAll:
                    if (SO == soNothing) Loose.back().release();
                    Loose.clear();
                    Chart1->FreeAllSeries();
                    S = nullptr;
                    break;
                case Moved:
                    S->SetParentChart(ChartIn(W2, "Chart1"));
                    break;
                }
                const bool Held = SO == soChart && (Way == Off || Way == Removed || Way == Cleared);
                EXPECT_EQ(FindInWindow(W1, "Series1"), Held ? S : nullptr) << What;
                EXPECT_EQ(FindInWindow(W2, "Series1"), Way == Moved ? S : nullptr) << What;
                if (Held)
                    EXPECT_THROW(NewLine(W1, Chart1, "Series1"), EComponentError) << What;
                else
                    EXPECT_NO_THROW(NewLine(W1, Chart1, "Series1")) << What;
                EXPECT_EQ(OpensAgain(W1), "") << What;
                EXPECT_EQ(OpensAgain(W2), "") << What;
                if (S != nullptr && SO == soNothing && Way != Moved) {
                    S->SetParentChart(Chart1);
                    EXPECT_NE(UpperCase(S->GetName()), "SERIES1") << What;
                    EXPECT_EQ(FindInWindow(W1, S->GetName()), S) << What;
                    EXPECT_EQ(OpensAgain(W1), "") << What;
                }
            }
}

// ---- A component named like a window -----------------------------------------------------------

// Form2 holds a chart named Form1 with a Series1 of its own, and Series2 on Chart1 names a
// source by a three-part name, as the previous version wrote one. "Form1.Chart1.Series1" is
// Form1's series (Form1 open at the read, or read later), never the chart's own; so is a path
// that holds nowhere ("Form1.Series1.Series1"), Form1 holding one Series1; a name Form1 does
// not hold finds nothing. Written again, the layout holding the chart named Form1 cannot name
// Form1's Series1 so that it reads back: the write is refused.
TEST_F(WindowNames, ThreePartNameIsNotTakenByAChartNamedLikeItsWindow) {
    const struct {
        const char* Name;
        bool Found;
    } Names[] = {{"Form1.Chart1.Series1", true},
                 {"Form1.Series1.Series1", true},
                 {"Form1.Chart1.Nowhere", false}};
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const auto& N : Names)
            for (const bool SourceOpen : {true, false}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", " + N.Name +
                                    (SourceOpen ? ", Form1 open" : ", Form1 read later");
                TForm* Src = NewWindow(O, "Form1");
                NewSource(soChart, Src, ChartIn(Src, "Chart1"), "Series1", SourcePoints);
                const String SrcText = WriteLayoutText(Src);
                if (!SourceOpen) Free(Src);
                const String FedText = String("object Form2: TForm\n"
                                              "  object Form1: TChart\n"
                                              "    object Series1: TBarSeries\n"
                                              "    end\n"
                                              "  end\n"
                                              "  object Chart1: TChart\n"
                                              "    object Series2: TLineSeries\n"
                                              "      DataSource = ") +
                                       N.Name +
                                       "\n"
                                       "    end\n"
                                       "  end\n"
                                       "end\n";
                TForm* Fed = nullptr;
                if ((Fed = Read(O, FedText, What)) == nullptr) continue;
                if (!SourceOpen) {
                    EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), "") << What << ": at the read";
                    if (Read(O, SrcText, What) == nullptr) continue;
                }
                EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), N.Found ? "Form1.Series1" : "")
                    << What;
                if (N.Found) {
                    EXPECT_EQ(SeriesIn(Fed, "Series2")->Count(), SourcePoints) << What;
                    EXPECT_EQ(WriteRefused(Fed, "Form2", "Form1.Series1"), "") << What;
                }
            }
}

// A window renamed like a component of its layout, or a component renamed like its window,
// would be read back as the window itself: both are refused, and the layout still reads back.
TEST_F(WindowNames, WindowAndItsComponentNeverShareAName) {
    const struct {
        const char* Name;
        const char* Renamed; // the component renamed
        const char* NewName;
    } Cases[] = {
        {"the window renamed like a source", "Form1", "Main"},
        {"the window renamed like a chart, in other letters", "Form1", "chart1"},
        {"a source renamed like the window", "Main", "Form1"},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const auto& C : Cases) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + C.Name;
            TForm* W = NewWindow(O, "Form1");
            TChartSeries* Source =
                NewSource(soWindow, W, ChartIn(W, "Chart1"), "Main", SourcePoints);
            NewLine(W, ChartIn(W, "Chart1"), "Series2")->SetDataSource(Source);
            const String Before = WriteLayoutText(W);
            TComponent* Renamed =
                SameText(C.Renamed, "Form1") ? static_cast<TComponent*>(W) : Source;
            try {
                Renamed->SetName(C.NewName);
                ADD_FAILURE() << What << ": renamed";
            } catch (const EComponentError& E) {
                EXPECT_EQ(E.Message(), String("A component named ") + C.NewName + " already exists")
                    << What;
            }
            EXPECT_EQ(Renamed->GetName(), C.Renamed) << What;
            String Text;
            EXPECT_EQ(WrittenTwice(W, Text), "") << What;
            EXPECT_EQ(Text, Before) << What;
        }
}

// Form1 and another window of that name are open: a link read to "Form1.Series1" is to
// neither of them, alone or in a list.
TEST_F(WindowNames, TwoOpenWindowsOfOneNameGiveNoLink) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool List : {false, true}) {
            FreeAll(); // what the row before left, if it stopped early
            const String What =
                String(WindowOwnerNames[O]) + (List ? ", a list" : ", a single source");
            TForm* First = NewWindow(O, "Form1");
            NewSource(soWindow, First, ChartIn(First, "Chart1"), "Series1", SourcePoints);
            // Owned by nothing: the Application refuses a second component of a name.
            TForm* Second = NewWindow(woNothing, "Form1");
            NewSource(soWindow, Second, ChartIn(Second, "Chart1"), "Series1", OtherPoints);
            const String FedText = String("object Form2: TForm\n"
                                          "  object Chart1: TChart\n"
                                          "    object Series1: TBarSeries\n"
                                          "    end\n"
                                          "    object Series2: TLineSeries\n") +
                                   (List ? "      DataSources = (\n"
                                           "        'Series1'\n"
                                           "        'Form1.Series1')\n"
                                         : "      DataSource = Form1.Series1\n") +
                                   "    end\n"
                                   "  end\n"
                                   "end\n";
            TForm* Fed = nullptr;
            if ((Fed = Read(O, FedText, What)) == nullptr) continue;
            EXPECT_EQ(SourcesOf(SeriesIn(Fed, "Series2")), List ? "Form2.Series1" : "") << What;
        }
}

// ---- Which names a window's layout holds, whatever windows are open ---------------------------

// Form1 is opened from its layout, then Form2's series is linked by code to Form1's Series1
// (alone, or after a source of Form2's own), before anything looked up a name of Form1: Form2 is
// written, and reads back linked.
TEST_F(WindowNames, WindowReadFromItsLayoutThenLinkedByCodeIsWritten) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart})
            for (const bool List : {false, true}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                                    (List ? ", a list" : ", a single source");
                TForm* Built = NewWindow(O, "Form1");
                NewSource(SO, Built, "Series1", SourcePoints);
                const String SrcText = WriteLayoutText(Built);
                Free(Built);
                TForm* Src = Read(O, SrcText, What);
                if (Src == nullptr) continue;
                TForm* Fed = NewWindow(O, "Form2");
                TChartSeries* Line = NewLine(Fed, "Series2");
                if (List) {
                    Line->SetDataSource(NewSource(soWindow, Fed, "Series1", SourcePoints));
                    Line->GetDataSources()->Add(SeriesIn(Src, "Series1"));
                } else {
                    Line->SetDataSource(SeriesIn(Src, "Series1"));
                }
                EXPECT_EQ(Reopened(Fed, O, "Series2",
                                   List ? "Form2.Series1 Form1.Series1" : "Form1.Series1"),
                          "")
                    << What;
                EXPECT_EQ(OpensAgain(Src), "") << What;
            }
}

// Form0's series is fed by a list of the Series1 of 1 to 12 other windows (owned by the window,
// its chart or nothing, in turn): Form0 is written, and reads back fed by all of them in order.
TEST_F(WindowNames, WindowFedByAnyNumberOfWindowsIsWritten) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (Integer N = 1; N <= 12; ++N) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + IntToStr(N) + " windows";
            TForm* Fed = NewWindow(O, "Form0");
            TChartSeries* Line = NewLine(Fed, "Series1");
            String Want;
            for (Integer I = 1; I <= N; ++I) {
                const String Name = "Form" + IntToStr(I);
                TForm* W = NewWindow(O, Name);
                TChartSeries* S = NewSource(TSourceOwner(I % 3), W, "Series1", SourcePoints);
                if (I == 1)
                    Line->SetDataSource(S);
                else
                    Line->GetDataSources()->Add(S);
                Want += (Want.empty() ? "" : " ") + Name + ".Series1";
            }
            EXPECT_EQ(Reopened(Fed, O, "Series1", Want), "") << What;
        }
}

// Chart5, owned by Form1, stands on Form1 holding Series7 (owned by the chart, or by nothing)
// while Form3, fed by Form1's Series1, is written; then it is placed on Form2 by code. No
// window's layout writes it there (Form1's writes what it owns only where it writes the parent,
// Form2's only its own), so Form1 takes a series named Series7 of its own, Chart5's series takes
// the name Series1 although Form1 has one, and Form3 is still written and reads back linked;
// Form1 and Form2 read back as written.
TEST_F(WindowNames, ChartOfOneWindowPlacedOnAnotherIsALayoutOfItsOwn) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart, soNothing})
            for (const TSourceOwner Chart5Owns : {soChart, soNothing}) {
                FreeAll(); // what the row before left, if it stopped early
                const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                                    ", Chart5's " + SourceOwnerNames[Chart5Owns];
                TForm* W1 = NewWindow(O, "Form1");
                TForm* W2 = NewWindow(O, "Form2");
                TChartSeries* Source = NewSource(SO, W1, "Series1", SourcePoints);
                auto* Chart5 = new TChart(W1);
                Chart5->SetName("Chart5");
                Chart5->SetParent(W1);
                TChartSeries* Series7 = NewSource(Chart5Owns, W1, Chart5, "Series7", OtherPoints);
                TForm* Fed = NewWindow(O, "Form3");
                NewLine(Fed, "Series2")->SetDataSource(Source);
                String Text;
                ASSERT_NO_THROW(Text = WriteLayoutText(Fed)) << What;

                Chart5->SetParent(W2);
                EXPECT_EQ(LayoutWindowOf(Series7), Chart5) << What;
                EXPECT_NO_THROW(NewLine(W1, "Series7")) << What;
                EXPECT_NO_THROW(Series7->SetName("Series1")) << What;
                EXPECT_EQ(Reopened(Fed, O, "Series2", "Form1.Series1"), "") << What;
                for (TForm* W : {W1, W2}) {
                    String Written;
                    EXPECT_EQ(WrittenTwice(W, Written), "") << What << ", " << W->GetName();
                    EXPECT_FALSE(Contains(Written, "Chart5")) << What << "\n" << Written;
                }
                // Chart5's series of no owner goes before the chart that would free it.
                Loose.clear();
            }
}

// Form0 owns the window Form1, whose layout is its own: Form0's series fed by Form1's Series1
// is written as "Form1.Series1". Both are freed and read again, Form0 first (the link waits)
// and Form1 into a window of the new Form0: the link comes back, and both write the same.
TEST_F(WindowNames, WindowOwnedByAWindowIsALayoutOfItsOwn) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart, soNothing}) {
            FreeAll(); // what the row before left, if it stopped early
            const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO];
            TForm* W0 = NewWindow(O, "Form0");
            TForm* W1 = NewOwnedWindow(W0, "Form1");
            TChartSeries* Source = NewSource(SO, W1, "Series1", SourcePoints);
            NewLine(W0, "Series1")->SetDataSource(Source);
            EXPECT_EQ(LayoutWindowOf(Source), W1) << What;
            String Text0, Text1;
            ASSERT_NO_THROW(Text0 = WriteLayoutText(W0)) << What;
            EXPECT_TRUE(Contains(Text0, "DataSource = Form1.Series1")) << What << "\n" << Text0;
            EXPECT_FALSE(Contains(Text0, "object Form1")) << What << "\n" << Text0;
            ASSERT_NO_THROW(Text1 = WriteLayoutText(W1)) << What;
            Loose.clear();
            Free(W0);

            TForm* Read0 = Read(O, Text0, What);
            if (Read0 == nullptr) continue;
            auto* Read1 = new TForm(Read0);
            try {
                ReadLayoutInto(Read1, Text1);
            } catch (const Exception& E) {
                ADD_FAILURE() << What << ": Form1 does not read: " << E.Message() << "\n" << Text1;
                continue;
            }
            EXPECT_EQ(SourcesOf(SeriesIn(Read0, "Series1")), "Form1.Series1") << What;
            EXPECT_EQ(SeriesIn(Read0, "Series1")->Count(), SourcePoints) << What;
            EXPECT_EQ(WriteLayoutText(Read0), Text0) << What;
            EXPECT_EQ(WriteLayoutText(Read1), Text1) << What;
        }
}

// Two windows of no owner named F, one read from the other's layout, each with Chart2 fed by a
// series of its Chart1: each Chart2 is written alone, naming the source "F.Series1", and read
// into a chart of its own window again it is fed by that window's series.
TEST_F(WindowNames, ChartsOfTwoWindowsOfOneNameAreWrittenAlike) {
    for (const TSourceOwner SO : {soWindow, soChart, soNothing}) {
        FreeAll(); // what the row before left, if it stopped early
        const String What = SourceOwnerNames[SO];
        TForm* F = NewWindow(woNothing, "F", 2);
        NewSource(SO, F, ChartIn(F, "Chart1"), "Series1", SourcePoints);
        NewLine(F, ChartIn(F, "Chart2"), "Series2")->SetDataSource(SeriesIn(F, "Series1"));
        TForm* G = Read(woNothing, WriteLayoutText(F), What);
        if (G == nullptr) continue;
        for (TForm* W : {F, G}) {
            const String Which = What + (W == F ? ", the window made" : ", the window read");
            String Text;
            try {
                Text = WriteLayoutText(ChartIn(W, "Chart2"));
            } catch (const Exception& E) {
                ADD_FAILURE() << Which << ": not written: " << E.Message();
                continue;
            }
            EXPECT_TRUE(Contains(Text, "DataSource = F.Series1")) << Which << "\n" << Text;
            delete ChartIn(W, "Chart2");
            auto* Chart = new TChart(W);
            Chart->SetParent(W);
            try {
                ReadLayoutInto(Chart, Text);
            } catch (const Exception& E) {
                ADD_FAILURE() << Which << ": does not read: " << E.Message() << "\n" << Text;
                continue;
            }
            TChartSeries* Line = SeriesIn(W, "Series2");
            ASSERT_NE(Line, nullptr) << Which;
            EXPECT_EQ(Line->GetDataSource(), SeriesIn(W, "Series1")) << Which;
            EXPECT_EQ(WriteLayoutText(Chart), Text) << Which;
        }
        Loose.clear();
    }
}

} // namespace
