// Sources that a layout names in a window that is not open: each waits as part of its series,
// by the name it was read with and at its place in the list of sources, until that window is
// read. Meanwhile the window writes it as it read it; a type change, a copy and a clone carry
// it; a caller's change of the sources lets it go, a source freed does not; the same files give
// the same lists, points and texts whatever order the windows open in. Windows are built as the
// program builds them (owned by the Application) and owned by nothing; sources are owned by the
// window, its chart or nothing. Every text written is read back and written again.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/series/Series.h"
#include "platform/classes/WaitingLinks.h"
#include "tests/chart/series/CrossWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CrossWindow;

constexpr Integer SourcePoints = 5; // Form1's Series1
constexpr Integer OwnPoints = 3;    // Form2's own Series1
constexpr Integer OtherPoints = 7;  // Form3's Series1

// The sources of S by window and name, in order, then those waiting in brackets, then the
// number of points: "Form2.Series1 Form1.Series1 [Form3.Series1] 3".
String SourcesOf(TChartSeries* S) {
    if (S == nullptr) return "no series";
    String R;
    TDataSourcesList* L = S->GetDataSources();
    for (Integer I = 0; I < L->Count(); ++I) {
        TCustomForm* W = WindowOf(L->Get(I));
        R += (W != nullptr ? W->GetName() : String("?")) + "." + L->Get(I)->GetName() + " ";
    }
    for (const auto& W : S->WaitingSources())
        R += "[" + W.Name + "@" + IntToStr(W.Place) + "] ";
    return R + IntToStr(S->Count());
}

// A series whose Loaded refuses what was read.
class TRefusingSeries : public TLineSeries {
    ZEL_CLASS(TRefusingSeries, TLineSeries)
public:
    explicit TRefusingSeries(TComponent* AOwner) : TLineSeries(AOwner) {}
    void Loaded() override {
        TLineSeries::Loaded();
        throw EReadError("refused when loaded");
    }
};

// SourcesOf without the number of points.
String LinksOf(TChartSeries* S) {
    const String R = SourcesOf(S);
    const size_t Space = R.rfind(' ');
    return Space == String::npos ? String() : R.substr(0, Space);
}

class WaitingLinks : public CrossWindowFixture {
protected:
    void TearDown() override {
        FreeAll();
        EXPECT_EQ(WaitingLinkCount(), 0u) << "links wait for nothing after every window went";
        CrossWindowFixture::TearDown();
    }

    // Root's layout written, read into a new window and written again: empty when the second
    // text is the first, else what differs.
    String WritesAgain(TWindowOwner O, TComponent* Root, const String& What) {
        String First, Second;
        try {
            First = WriteLayoutText(Root);
        } catch (const Exception& E) {
            return "not written: " + E.Message();
        }
        // Into a window of no owner: one of the Application's has the name already.
        (void)O;
        TForm* Again = Read(woNothing, First, What + ", read back");
        if (Again == nullptr) return "does not read back";
        Second = WriteLayoutText(Again);
        Free(Again);
        return Second == First ? String() : "written again otherwise:\n" + First + "---\n" + Second;
    }
};

// ---- Saved while the link waits ----------------------------------------------------------------

// Form2's Series2 is fed by Form1's Series1 (alone, or after Form2's own Series1). Form2 is
// saved while the link waits: read while Form1 is closed, or open when Form1 closes before it.
// It writes the link as it read it; once Form1 is read, the link is set, with Form1's points,
// and the text is the same again.
TEST_F(WaitingLinks, WindowSavedWhileItsLinkWaitsWritesItAsRead) {
    enum TWhen { wReadWhileClosed, wSourceWindowClosedFirst };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart, soNothing})
            for (const bool List : {false, true})
                for (const TWhen When : {wReadWhileClosed, wSourceWindowClosedFirst}) {
                    // A source of no owner stays when its window goes: it is on no chart then,
                    // and no layout holds it (left out, as documented).
                    if (SO == soNothing && When == wSourceWindowClosedFirst) continue;
                    FreeAll();
                    const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                                        (List ? ", a list" : ", one source") +
                                        (When == wReadWhileClosed ? ", read while Form1 is closed"
                                                                  : ", Form1 closed first");
                    TForm* Src = NewWindow(O, "Form1");
                    NewSource(SO, Src, "Series1", SourcePoints);
                    TForm* Fed = NewWindow(O, "Form2");
                    TChartSeries* Own = NewSource(soWindow, Fed, "Series1", OwnPoints);
                    TChartSeries* Line = NewLine(Fed, "Series2");
                    if (List) Line->SetDataSource(Own);
                    if (List)
                        Line->GetDataSources()->Add(SeriesIn(Src, "Series1"));
                    else
                        Line->SetDataSource(SeriesIn(Src, "Series1"));
                    const String Linked = List ? "Form2.Series1 Form1.Series1 " : "Form1.Series1 ";
                    const Integer Points = List ? OwnPoints : SourcePoints;
                    ASSERT_EQ(SourcesOf(Line), Linked + IntToStr(Points)) << What;
                    const String FedText = WriteLayoutText(Fed);
                    const String SrcText = WriteLayoutText(Src);
                    ASSERT_TRUE(
                        Contains(FedText, List ? "'Form1.Series1'" : "DataSource = Form1.Series1"))
                        << What << "\n"
                        << FedText;

                    TForm* Waiting = Fed;
                    if (When == wReadWhileClosed) {
                        Loose.clear();
                        Free(Fed);
                        Free(Src);
                        if ((Waiting = Read(O, FedText, What)) == nullptr) continue;
                    } else {
                        Loose.clear();
                        Free(Src);
                    }
                    TChartSeries* WaitingLine = SeriesIn(Waiting, "Series2");
                    const String Waits =
                        List ? "Form2.Series1 [Form1.Series1@1] " + IntToStr(OwnPoints)
                             : "[Form1.Series1@0] 0";
                    EXPECT_EQ(SourcesOf(WaitingLine), Waits) << What;
                    EXPECT_EQ(WriteLayoutText(Waiting), FedText) << What;
                    EXPECT_EQ(WritesAgain(O, Waiting, What), "") << What;

                    // Form1 opens: the link takes its place with Form1's points.
                    TForm* ReadSrc = Read(O, SrcText, What);
                    if (ReadSrc == nullptr) continue;
                    EXPECT_EQ(SourcesOf(WaitingLine), Linked + IntToStr(Points)) << What;
                    EXPECT_EQ(WriteLayoutText(Waiting), FedText) << What;
                    EXPECT_EQ(WritesAgain(O, Waiting, What), "") << What;
                    // Either window goes first.
                    if (List) {
                        Free(ReadSrc);
                        Free(Waiting);
                    } else {
                        Free(Waiting);
                        Free(ReadSrc);
                    }
                }
}

// ---- Carried by what carries the sources -------------------------------------------------------

// Form2 is read while Form1 is closed; its waiting Series2 (one source, or a list after its own
// Series1) changes type, is copied into another series or cloned. The new series waits in its
// place: the layout writes it, and once Form1 is read it has the source and Form1's points.
TEST_F(WaitingLinks, TypeChangeCopyAndCloneCarryTheWaitingLink) {
    enum TOp { opChangeType, opAssign, opClone };
    const char* const OpNames[] = {"type change", "Assign", "clone"};
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TOp Op : {opChangeType, opAssign, opClone})
            for (const bool List : {false, true}) {
                FreeAll();
                const String What = String(WindowOwnerNames[O]) + ", " + OpNames[Op] +
                                    (List ? ", a list" : ", one source");
                TForm* Src = NewWindow(O, "Form1");
                NewSource(soWindow, Src, "Series1", SourcePoints);
                TForm* Fed = NewWindow(O, "Form2");
                TChartSeries* Own = NewSource(soWindow, Fed, "Series1", OwnPoints);
                TChartSeries* Line = NewLine(Fed, "Series2");
                if (List) {
                    Line->SetDataSource(Own);
                    Line->GetDataSources()->Add(SeriesIn(Src, "Series1"));
                } else {
                    Line->SetDataSource(SeriesIn(Src, "Series1"));
                }
                const String SrcText = WriteLayoutText(Src);
                const String FedText = WriteLayoutText(Fed);
                Free(Fed);
                Free(Src);
                TForm* Read2 = Read(O, FedText, What);
                if (Read2 == nullptr) continue;
                TChartSeries* S = SeriesIn(Read2, "Series2");
                ASSERT_NE(S, nullptr) << What;
                String NewName = "Series2";
                switch (Op) {
                case opChangeType:
                    ASSERT_NO_THROW(ChangeSeriesType(S, TBarSeries::StaticClass())) << What;
                    break;
                case opAssign: {
                    TChartSeries* Copy = NewLine(Read2, "Series3");
                    ASSERT_NO_THROW(Copy->Assign(S)) << What;
                    NewName = "Series3";
                    break;
                }
                case opClone: {
                    TChartSeries* Clone = nullptr;
                    ASSERT_NO_THROW(Clone = CloneChartSeries(S)) << What;
                    NewName = Clone->GetName();
                    break;
                }
                }
                TChartSeries* New = SeriesIn(Read2, NewName);
                ASSERT_NE(New, nullptr) << What;
                const String Waits = List ? "Form2.Series1 [Form1.Series1@1] " + IntToStr(OwnPoints)
                                          : "[Form1.Series1@0] 0";
                EXPECT_EQ(SourcesOf(New), Waits) << What;
                const String Written = WriteLayoutText(Read2);
                EXPECT_EQ(WritesAgain(O, Read2, What), "") << What;

                TForm* ReadSrc = Read(O, SrcText, What);
                if (ReadSrc == nullptr) continue;
                const String Linked = List ? "Form2.Series1 Form1.Series1 " + IntToStr(OwnPoints)
                                           : "Form1.Series1 " + IntToStr(SourcePoints);
                EXPECT_EQ(SourcesOf(New), Linked) << What;
                if (Op != opChangeType) {
                    EXPECT_EQ(SourcesOf(SeriesIn(Read2, "Series2")), Linked) << What;
                }
                // Written with Form1 open: the text written while the link waited.
                EXPECT_EQ(WriteLayoutText(Read2), Written) << What;
                EXPECT_EQ(WritesAgain(O, Read2, What), "") << What;
                Free(ReadSrc);
            }
}

// ---- Lists across three windows ----------------------------------------------------------------

// Form2's Series2 is fed by Form1's Series1, Form3's Series1 and its own Series1; its layout
// also names a component nobody has ('Nope') and one that is no source (Form3's chart, dropped).
// Read in each of the six orders, the list, the points and the text are the same.
TEST_F(WaitingLinks, ListOfThreeWindowsIsTheSameInEveryReadingOrder) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart, soNothing}) {
            FreeAll();
            TForm* W[3] = {NewWindow(O, "Form1"), NewWindow(O, "Form2"), NewWindow(O, "Form3")};
            NewSource(SO, W[0], "Series1", SourcePoints);
            NewSource(SO, W[2], "Series1", OtherPoints);
            TChartSeries* Own = NewSource(soWindow, W[1], "Series1", OwnPoints);
            TChartSeries* Line = NewLine(W[1], "Series2");
            Line->SetDataSource(SeriesIn(W[0], "Series1"));
            Line->GetDataSources()->Add(SeriesIn(W[2], "Series1"));
            Line->GetDataSources()->Add(Own);
            const String Linked =
                "Form1.Series1 Form3.Series1 Form2.Series1 " + IntToStr(SourcePoints);
            ASSERT_EQ(SourcesOf(Line), Linked);
            String Text[3];
            for (int I = 0; I < 3; ++I)
                Text[I] = WriteLayoutText(W[I]);
            const String Listed =
                "'Form1.Series1'\r\n        'Form3.Series1'\r\n        'Series1')";
            ASSERT_TRUE(Contains(Text[1], Listed)) << Text[1];
            const String Expected = Text[1];
            // The hand-written entries: one unknown in front, one that is no source in the middle.
            Text[1] = ReplaceAll(Text[1], Listed,
                                 "'Nope'\r\n        'Form1.Series1'\r\n        'Form3.Chart1'\r\n"
                                 "        'Form3.Series1'\r\n        'Series1')");
            Loose.clear();
            while (!Windows.empty())
                Free(Windows.back());

            int Order[3] = {0, 1, 2};
            do {
                FreeAll();
                String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] + ", read";
                for (int I : Order)
                    What += " Form" + IntToStr(I + 1);
                TForm* ReadW[3] = {};
                for (int I : Order) {
                    ReadW[I] = Read(O, Text[I], What);
                    ASSERT_NE(ReadW[I], nullptr) << What;
                    if (ReadW[1] == nullptr) continue;
                    // Whatever is open, Form2 writes its list in the order read, the unknown
                    // entry left out; the chart, until Form3 says what it is, as read.
                    const String Now =
                        ReplaceAll(WriteLayoutText(ReadW[1]), "'Form3.Chart1'\r\n        ", "");
                    EXPECT_EQ(Now, Expected) << What << " (after Form" << I + 1 << ")";
                }
                TChartSeries* ReadLine = SeriesIn(ReadW[1], "Series2");
                EXPECT_EQ(SourcesOf(ReadLine), Linked) << What;
                EXPECT_EQ(WriteLayoutText(ReadW[1]), Expected) << What;
                EXPECT_EQ(WritesAgain(O, ReadW[1], What), "") << What;
            } while (std::next_permutation(Order, Order + 3));
        }
}

// A line fed by a list: Form2's own Series1 (3 points) and Series2, which Form3's Series1 (7
// points) feeds. It computes from its first source whichever window opens first.
TEST_F(WaitingLinks, LateLinkRefillsAListFedSeriesAsTheReadDoes) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool FedFirst : {false, true}) {
            FreeAll();
            const String What =
                String(WindowOwnerNames[O]) + (FedFirst ? ", Form2 first" : ", Form3 first");
            TForm* Other = NewWindow(O, "Form3");
            NewSource(soWindow, Other, "Series1", OtherPoints);
            TForm* Fed = NewWindow(O, "Form2");
            TChartSeries* Own = NewSource(soWindow, Fed, "Series1", OwnPoints);
            TChartSeries* Middle = NewLine(Fed, "Series2");
            Middle->SetDataSource(SeriesIn(Other, "Series1"));
            TChartSeries* Line = NewLine(Fed, "Series3");
            Line->SetDataSource(Own);
            Line->GetDataSources()->Add(Middle);
            ASSERT_EQ(Line->Count(), OwnPoints);
            const String FedText = WriteLayoutText(Fed);
            const String OtherText = WriteLayoutText(Other);
            Free(Fed);
            Free(Other);
            TForm* First = Read(O, FedFirst ? FedText : OtherText, What);
            TForm* Second = Read(O, FedFirst ? OtherText : FedText, What);
            if (First == nullptr || Second == nullptr) continue;
            TForm* ReadFed = FedFirst ? First : Second;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")),
                      "Form3.Series1 " + IntToStr(OtherPoints))
                << What;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series3")),
                      "Form2.Series1 Form2.Series2 " + IntToStr(OwnPoints))
                << What;
            EXPECT_EQ(WriteLayoutText(ReadFed), FedText) << What;
        }
}

// ---- What lets a waiting link go, and what does not
// ----------------------------------------------

// Form2's Series2 is fed by its own Series1 and Series3 and by Form1's Series1 (Form1 closed or
// open at the read), or by Form1's Series1 in front of the two or between them, or by the three
// and its own Series4 behind. A caller's change of the sources lets the link waiting for Form1 go
// (an open Form1's source stays); a source freed does not, whether Form1 was open or not: the
// first of the list freed lets the whole list go, one behind a waiting link is not the first,
// and the waiting link keeps its place among the sources left.
TEST_F(WaitingLinks, CallerChangesLetTheWaitingLinkGoFreedSourcesDoNot) {
    // The list as written: F is Form1's Series1, the digits Form2's own series.
    enum TList { l13F, lF13, l1F3, l13F4 };
    const struct {
        const char* Name;
        std::function<void(TChartSeries* Line, TForm* Fed)> Meanwhile;
        const char* Closed; // Series2's sources once Form1 is read, Form1 closed at the read
        const char* Open;   // the same, Form1 open at the read
        TList List = l13F;
    } Cases[] = {
        {"own Series3 freed", [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series3"); },
         "Form2.Series1 Form1.Series1 3", "Form2.Series1 Form1.Series1 3"},
        // Freeing the first source lets the whole list go, as setting no source does.
        {"own Series1 freed", [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series1"); }, "0",
         "0"},
        {"own Series1 freed behind Form1's Series1",
         [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series1"); },
         "Form1.Series1 Form2.Series3 5", "Form1.Series1 Form2.Series3 5", lF13},
        // The first source, with Form1's waiting right behind it, is still the first.
        {"own Series1 freed in front of Form1's Series1",
         [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series1"); }, "0", "0", l1F3},
        {"own Series3 freed behind Form1's Series1",
         [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series3"); },
         "Form2.Series1 Form1.Series1 3", "Form2.Series1 Form1.Series1 3", l1F3},
        // Form1's Series1 moves down with the list: it comes back in front of Series4.
        {"own Series3 freed in front of Form1's Series1 and Series4",
         [](TChartSeries*, TForm* F) { delete SeriesIn(F, "Series3"); },
         "Form2.Series1 Form1.Series1 Form2.Series4 3",
         "Form2.Series1 Form1.Series1 Form2.Series4 3", l13F4},
        {"another source added",
         [](TChartSeries* L, TForm* F) { L->GetDataSources()->Add(SeriesIn(F, "Series4")); },
         "Form2.Series1 Form2.Series3 Form2.Series4 3",
         "Form2.Series1 Form2.Series3 Form1.Series1 Form2.Series4 3"},
        {"own Series3 removed",
         [](TChartSeries* L, TForm* F) { L->GetDataSources()->Remove(SeriesIn(F, "Series3")); },
         "Form2.Series1 3", "Form2.Series1 Form1.Series1 3"},
        {"second entry deleted", [](TChartSeries* L, TForm*) { L->GetDataSources()->Delete(1); },
         "Form2.Series1 3", "Form2.Series1 Form1.Series1 3"},
        {"list emptied", [](TChartSeries* L, TForm*) { L->GetDataSources()->Clear(); }, "0", "0"},
        {"set to Series4",
         [](TChartSeries* L, TForm* F) { L->SetDataSource(SeriesIn(F, "Series4")); },
         "Form2.Series4 2", "Form2.Series4 2"},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool OpenAtRead : {false, true})
            for (const auto& C : Cases) {
                FreeAll();
                const String What =
                    String(WindowOwnerNames[O]) + ", " + C.Name +
                    (OpenAtRead ? ", Form1 open at the read" : ", Form1 closed at the read");
                TForm* Src = NewWindow(O, "Form1");
                NewSource(soWindow, Src, "Series1", SourcePoints);
                TForm* Fed = NewWindow(O, "Form2");
                TChartSeries* Own = NewSource(soWindow, Fed, "Series1", OwnPoints);
                TChartSeries* Line = NewLine(Fed, "Series2");
                TChartSeries* Third = NewSource(soWindow, Fed, "Series3", 4);
                TChartSeries* Fourth = NewSource(soWindow, Fed, "Series4", 2);
                TChartSeries* Form1s = SeriesIn(Src, "Series1");
                std::vector<TChartSeries*> List{Own, Third, Form1s};
                if (C.List == lF13) List = {Form1s, Own, Third};
                if (C.List == l1F3) List = {Own, Form1s, Third};
                if (C.List == l13F4) List.push_back(Fourth);
                Line->SetDataSource(List[0]);
                for (size_t I = 1; I < List.size(); ++I)
                    Line->GetDataSources()->Add(List[I]);
                const String SrcText = WriteLayoutText(Src);
                const String FedText = WriteLayoutText(Fed);
                Free(Fed);
                if (!OpenAtRead) Free(Src);
                TForm* ReadFed = Read(O, FedText, What);
                if (ReadFed == nullptr) continue;
                TChartSeries* ReadLine = SeriesIn(ReadFed, "Series2");
                C.Meanwhile(ReadLine, ReadFed);
                if (!OpenAtRead && Read(O, SrcText, What) == nullptr) continue;
                EXPECT_EQ(SourcesOf(ReadLine), OpenAtRead ? C.Open : C.Closed) << What;
                EXPECT_EQ(WritesAgain(O, ReadFed, What), "") << What;
            }
}

// Form2's waiting link, with two windows named Form1 open (owned by nothing): neither is the
// window the link names, so it keeps waiting, and is written as read.
TEST_F(WaitingLinks, TwoWindowsOfTheNameSetNoLink) {
    TForm* Src = NewWindow(woNothing, "Form1");
    NewSource(soWindow, Src, "Series1", SourcePoints);
    TForm* Fed = NewWindow(woNothing, "Form2");
    NewLine(Fed, "Series2")->SetDataSource(SeriesIn(Src, "Series1"));
    const String SrcText = WriteLayoutText(Src);
    const String FedText = WriteLayoutText(Fed);
    Free(Fed);
    Free(Src);
    TForm* ReadFed = Read(woNothing, FedText, "Form2");
    ASSERT_NE(ReadFed, nullptr);
    NewWindow(woNothing, "Form1"); // an empty Form1 made by code
    ASSERT_NE(Read(woNothing, SrcText, "the second Form1"), nullptr);
    EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), "[Form1.Series1@0] 0");
    EXPECT_EQ(WriteLayoutText(ReadFed), FedText);
}

// ---- Reads that are refused, reads of a live series
// ----------------------------------------------

// A layout naming Form1's Series1 (closed) that is then refused leaves no link waiting, whether
// read into a new window or into a live series; a live series keeps its sources. A live series
// read again and again keeps one waiting state.
TEST_F(WaitingLinks, RefusedReadsLeaveNothingWaitingAndLiveSeriesKeepOneState) {
    TForm* Fed = NewWindow(woApplication, "Form2");
    TChartSeries* Own = NewSource(soWindow, Fed, "Series1", OwnPoints);
    TChartSeries* Line = NewLine(Fed, "Series2");
    Line->SetDataSource(Own);
    const String Refused[] = {
        "object Form2: TForm\n  object Chart1: TChart\n    object Series2: TLineSeries\n"
        "      DataSource = Form1.Series1\n      Nothing = 1\n    end\n  end\nend\n",
        "object Form2: TForm\n  object Chart1: TChart\n    object Series2: TLineSeries\n"
        "      DataSources = (\n        'Series1'\n        'Form1.Series1')\n      Nothing = 1\n"
        "    end\n  end\nend\n",
        // Refused once the links are set: a loop of sources, and a Loaded that raises.
        "object Form2: TForm\n  object Chart1: TChart\n    object Series2: TLineSeries\n"
        "      DataSource = Form1.Series1\n    end\n    object Series3: TLineSeries\n"
        "      DataSource = Series4\n    end\n    object Series4: TLineSeries\n"
        "      DataSource = Series3\n    end\n  end\nend\n",
        "object Form2: TForm\n  object Chart1: TChart\n    object Series2: TLineSeries\n"
        "      DataSource = Form1.Series1\n    end\n    object Series3: TRefusingSeries\n"
        "    end\n  end\nend\n",
    };
    RegisterClass(TRefusingSeries::StaticClass());
    for (const String& Text : Refused) {
        TForm* F = NewForm(woApplication);
        EXPECT_THROW(ReadLayoutInto(F, Text), Exception) << Text;
        EXPECT_EQ(WaitingLinkCount(), 0u) << Text;
        Free(F);
    }
    const String SeriesRefused = "object Series2: TLineSeries\n  DataSources = (\n    'Series1'\n"
                                 "    'Form1.Series1')\n  Nothing = 1\nend\n";
    UnRegisterClass(TRefusingSeries::StaticClass());
    EXPECT_THROW(ReadLayoutInto(Line, SeriesRefused), Exception);
    EXPECT_EQ(SourcesOf(Line), "Form2.Series1 " + IntToStr(OwnPoints));
    EXPECT_EQ(WaitingLinkCount(), 0u);
    // Refused by a loop once its links are set: Series4 is fed by the series read.
    NewLine(Fed, "Series4")->SetDataSource(Line);
    const String LoopRefused = "object Series2: TLineSeries\n  DataSources = (\n"
                               "    'Form1.Series1'\n    'Form2.Series4')\nend\n";
    EXPECT_THROW(ReadLayoutInto(Line, LoopRefused), Exception);
    EXPECT_EQ(SourcesOf(Line), "Form2.Series1 " + IntToStr(OwnPoints));
    EXPECT_EQ(WaitingLinkCount(), 0u);
    delete SeriesIn(Fed, "Series4");

    const String SeriesText = "object Series2: TLineSeries\n  DataSources = (\n    'Series1'\n"
                              "    'Form1.Series1')\nend\n";
    for (int I = 0; I < 3; ++I)
        ASSERT_NO_THROW(ReadLayoutInto(Line, SeriesText));
    // Read as the root, the layout names no Series1 of its own: only Form1's waits.
    EXPECT_EQ(SourcesOf(Line), "[Form1.Series1@0] 0");
    EXPECT_EQ(WaitingLinkCount(), 1u);
    EXPECT_EQ(WritesAgain(woApplication, Fed, "live series"), "");
}

// ---- A source that goes: with the window that writes it, or alone ---------------------------------

// Form2's Series2 is fed by Series1, a series of Form1 or of its chart, shown on Form1's chart or
// on Form3's. Only when the window whose layout writes the source closes does the link wait for
// it again, by the name Form2's layout writes ("Form1.Series1", "Form3.Series1"), written as
// before and set again once that window is read. A source that goes while that window stays open
// goes alone, whatever goes with it: the link is dropped and Form2 writes none. Form2 has a
// Chart1 with a Series1 of its own, which a name such as "Chart1.Series1" would find.
TEST_F(WaitingLinks, ALinkWaitsAgainOnlyWhenTheWindowThatWritesItsSourceCloses) {
    enum TGoes { gForm1, gForm1sOwner, gForm3, gChartFreed, gChartDeleted };
    enum TShown { sOnItsChart, sOffItsChart, sOnForm3 };
    const struct {
        const char* Name;
        TSourceOwner Owner;
        TShown Shown;
        TGoes Goes;
        const char* WaitsFor; // the window whose layout writes the source, or null: dropped
    } Cases[] = {
        {"Form1 closes, source of its window", soWindow, sOnItsChart, gForm1, "Form1"},
        {"Form1 closes, source of its chart", soChart, sOnItsChart, gForm1, "Form1"},
        {"Form1's owner closes, source of Form1", soWindow, sOnItsChart, gForm1sOwner, "Form1"},
        {"Form1's owner closes, source of Form1's chart", soChart, sOnItsChart, gForm1sOwner,
         "Form1"},
        {"Form1 closes, source of no owner", soNothing, sOnItsChart, gForm1, "Form1"},
        {"Form3 closes, Form1's source shown on it", soWindow, sOnForm3, gForm3, "Form3"},
        {"Form3 closes, source of no owner shown on it", soNothing, sOnForm3, gForm3, "Form3"},
        {"Form1's chart freed with its source on it", soChart, sOnItsChart, gChartFreed, nullptr},
        {"Form1's chart freed with a source of no owner on it", soNothing, sOnItsChart, gChartFreed,
         nullptr},
        {"Form1's chart freed with its source off it", soChart, sOffItsChart, gChartFreed, nullptr},
        {"Form1 closes with its source off its chart", soWindow, sOffItsChart, gForm1, nullptr},
        {"Form1's chart deleted with its source off it", soChart, sOffItsChart, gChartDeleted,
         nullptr},
        {"Form1's chart freed, its source shown on Form3", soChart, sOnForm3, gChartFreed, nullptr},
        {"Form1 closes, its source shown on Form3", soWindow, sOnForm3, gForm1, nullptr},
        {"Form1 closes, its chart's source shown on Form3", soChart, sOnForm3, gForm1, nullptr},
    };
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const auto& C : Cases) {
            FreeAll();
            const String What = String(WindowOwnerNames[O]) + ", " + C.Name;
            // Form1 owned by Form0 where Form0 is to close.
            TForm* Form0 = C.Goes == gForm1sOwner ? NewWindow(O, "Form0") : nullptr;
            TForm* Src = nullptr;
            if (Form0 != nullptr) {
                Src = new TForm(Form0);
                Src->SetName("Form1");
                auto* Chart = new TChart(Src);
                Chart->SetName("Chart1");
                Chart->SetParent(Src);
            } else {
                Src = NewWindow(O, "Form1");
            }
            TForm* Third = C.Shown == sOnForm3 ? NewWindow(O, "Form3") : nullptr;
            TChart* Chart1 = ChartIn(Src, "Chart1");
            TChart* ShownOn = C.Shown == sOnForm3 ? ChartIn(Third, "Chart1") : Chart1;
            TChartSeries* Source = nullptr;
            if (C.Owner == soNothing) {
                // Freed by the chart that shows it, as a chart frees all its series.
                Source = new TBarSeries(nullptr);
                Source->SetName("Series1");
                Source->SetParentChart(ShownOn);
            } else {
                Source = CreateNewSeries(C.Owner == soWindow ? static_cast<TComponent*>(Src) : Chart1,
                                         ShownOn, TBarSeries::StaticClass());
                Source->SetName("Series1");
            }
            for (Integer I = 0; I < SourcePoints; ++I)
                Source->AddXY(I, 10 + I);
            Source->ManualData = true;
            TForm* Fed = NewWindow(O, "Form2");
            NewSource(soWindow, Fed, "Series1", OwnPoints);
            TChartSeries* Line = NewLine(Fed, "Series2");
            Line->SetDataSource(Source);
            if (C.Shown == sOffItsChart) Source->SetParentChart(nullptr);
            const String SrcText = WriteLayoutText(C.Goes == gForm3 ? Third : Src);
            const String FedText = WriteLayoutText(Fed);
            switch (C.Goes) {
            case gForm1: Free(Src); break;
            case gForm1sOwner: Free(Form0); break;
            case gForm3: Free(Third); break;
            case gChartFreed: Chart1->Free(); break;
            case gChartDeleted: delete Chart1; break;
            }
            if (C.WaitsFor != nullptr) {
                const String Name = String(C.WaitsFor) + ".Series1";
                EXPECT_EQ(SourcesOf(Line), "[" + Name + "@0] 0") << What;
                EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
                EXPECT_EQ(WritesAgain(O, Fed, What), "") << What;
                ASSERT_NE(Read(O, SrcText, What), nullptr) << What;
                EXPECT_EQ(SourcesOf(Line), Name + " " + IntToStr(SourcePoints)) << What;
                EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
            } else {
                EXPECT_EQ(LinksOf(Line), "") << What;
                const String Written = WriteLayoutText(Fed);
                EXPECT_FALSE(Contains(Written, "DataSource")) << What << "\n" << Written;
            }
            EXPECT_EQ(WritesAgain(O, Fed, What), "") << What;
        }
}

// Form1's Fed1 is fed by Form2's SrcB and SrcA, in that order, after its own Own1 or not; Form2
// made them in either order, owned by the window or by its chart. Form2 closes and is read again:
// each entry waits at its place meanwhile and comes back there, and Form1 writes its list as
// before all along.
TEST_F(WaitingLinks, WaitingEntriesKeepTheirPlacesAcrossACloseAndOpen) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const TSourceOwner SO : {soWindow, soChart})
            for (const bool OwnFirst : {false, true})
                for (const bool AMadeFirst : {false, true}) {
                    FreeAll();
                    const String What = String(WindowOwnerNames[O]) + ", " + SourceOwnerNames[SO] +
                                        (OwnFirst ? ", own source first" : "") +
                                        (AMadeFirst ? ", SrcA made first" : ", SrcB made first");
                    TForm* Fed = NewWindow(O, "Form1");
                    TChartSeries* Own = NewSource(soWindow, Fed, "Own1", 2);
                    TChartSeries* Line = NewLine(Fed, "Fed1");
                    TForm* Src = NewWindow(O, "Form2");
                    TChartSeries* A = nullptr;
                    TChartSeries* B = nullptr;
                    if (AMadeFirst) A = NewSource(SO, Src, "SrcA", 3);
                    B = NewSource(SO, Src, "SrcB", 5);
                    if (!AMadeFirst) A = NewSource(SO, Src, "SrcA", 3);
                    Line->SetDataSource(OwnFirst ? Own : B);
                    if (OwnFirst) Line->GetDataSources()->Add(B);
                    Line->GetDataSources()->Add(A);
                    const String Own1 = OwnFirst ? "Form1.Own1 " : "";
                    const String Linked =
                        Own1 + "Form2.SrcB Form2.SrcA " + (OwnFirst ? "2" : "5");
                    ASSERT_EQ(SourcesOf(Line), Linked) << What;
                    const String FedText = WriteLayoutText(Fed);
                    const String SrcText = WriteLayoutText(Src);
                    Free(Src);
                    const String At = OwnFirst ? "1" : "0";
                    EXPECT_EQ(SourcesOf(Line), Own1 + "[Form2.SrcB@" + At + "] [Form2.SrcA@" + At +
                                                   "] " + (OwnFirst ? "2" : "0"))
                        << What;
                    EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
                    ASSERT_NE(Read(O, SrcText, What), nullptr) << What;
                    EXPECT_EQ(SourcesOf(Line), Linked) << What;
                    EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
                    EXPECT_EQ(WritesAgain(O, Fed, What), "") << What;
                }
}

// Form2's Fed is fed by a list of Form3's SA (4 points) and Form2's own Series3, which Form3's SB
// (2 points) feeds. A read fills each series from its first source when it is loaded, and the
// series fed by it follow the points it gets: loaded before Series3, Fed ends with Series3's
// points; after it, with SA's. Read before Form3, Form2 shows the same once Form3 is read.
TEST_F(WaitingLinks, ListFedSeriesShowTheSamePointsWhicheverWindowIsReadFirst) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool FedFirst : {false, true}) {
            FreeAll();
            const String What = String(WindowOwnerNames[O]) +
                                (FedFirst ? ", Fed loaded first" : ", Series3 loaded first");
            TForm* Other = NewWindow(O, "Form3");
            TChartSeries* SA = NewSource(soWindow, Other, "SA", 4);
            TChartSeries* SB = NewSource(soWindow, Other, "SB", 2);
            TForm* Fed = NewWindow(O, "Form2");
            TChartSeries* List = FedFirst ? NewLine(Fed, "Fed") : nullptr;
            TChartSeries* Middle = NewLine(Fed, "Series3");
            if (!FedFirst) List = NewLine(Fed, "Fed");
            Middle->SetDataSource(SB);
            List->SetDataSource(SA);
            List->GetDataSources()->Add(Middle);
            const String FedText = WriteLayoutText(Fed);
            const String OtherText = WriteLayoutText(Other);
            const String Expected = "Form3.SA Form2.Series3 " + String(FedFirst ? "2" : "4");
            for (const bool OtherFirst : {true, false}) {
                FreeAll();
                const String Order = What + (OtherFirst ? ", Form3 read first" : ", Form2 read first");
                TForm* First = Read(O, OtherFirst ? OtherText : FedText, Order);
                TForm* Second = Read(O, OtherFirst ? FedText : OtherText, Order);
                if (First == nullptr || Second == nullptr) continue;
                TForm* ReadFed = OtherFirst ? Second : First;
                EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Fed")), Expected) << Order;
                EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series3")), "Form3.SB 2") << Order;
                EXPECT_EQ(WriteLayoutText(ReadFed), FedText) << Order;
            }
        }
}

// ---- Names a waiting link cannot be written or read back by -----------------------------------------

// Form2's Series2 waits for Form1's Series1, alone or after Form2's own Series3. A chart of Form2
// named Form1 that holds a Series1 would take that name when the layout is read back: the write is
// refused, as it is for a live link, and changes nothing; without that chart it is written as read.
// Form2 cannot be renamed Form1 either: its layout would name its own window.
TEST_F(WaitingLinks, AWaitingNameTheLayoutWouldTakeAsItsOwnIsRefused) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool List : {false, true}) {
            FreeAll();
            const String What = String(WindowOwnerNames[O]) + (List ? ", a list" : ", one source");
            TForm* Src = NewWindow(O, "Form1");
            NewSource(soWindow, Src, "Series1", SourcePoints);
            TForm* Fed = NewWindow(O, "Form2");
            TChartSeries* Own = NewSource(soWindow, Fed, "Series3", OwnPoints);
            TChartSeries* Line = NewLine(Fed, "Series2");
            if (List) Line->SetDataSource(Own);
            if (List)
                Line->GetDataSources()->Add(SeriesIn(Src, "Series1"));
            else
                Line->SetDataSource(SeriesIn(Src, "Series1"));
            const String SrcText = WriteLayoutText(Src);
            const String FedText = WriteLayoutText(Fed);
            Free(Src);
            const String Waits = List ? "Form2.Series3 [Form1.Series1@1] " + IntToStr(OwnPoints)
                                      : "[Form1.Series1@0] 0";
            ASSERT_EQ(SourcesOf(Line), Waits) << What;

            auto* Capturing = new TChart(Fed);
            Capturing->SetName("Form1");
            Capturing->SetParent(Fed);
            TChartSeries* Captured = CreateNewSeries(Fed, Capturing, TBarSeries::StaticClass());
            Captured->SetName("Series1");
            try {
                WriteLayoutText(Fed);
                ADD_FAILURE() << What << ": written";
            } catch (const EWriteError& E) {
                EXPECT_EQ(E.Message(), "Cannot write Form2: the name Form1.Series1 of a component "
                                       "of another window is not unique")
                    << What;
            }
            EXPECT_EQ(SourcesOf(Line), Waits) << What;
            delete Captured;
            delete Capturing;
            EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;

            try {
                Fed->SetName("Form1");
                ADD_FAILURE() << What << ": renamed";
            } catch (const EComponentError& E) {
                EXPECT_EQ(E.Message(), "Cannot rename Form2 to Form1: its Series2 waits for a "
                                       "component of the window Form1")
                    << What;
            }
            EXPECT_EQ(Fed->GetName(), "Form2") << What;
            EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
            EXPECT_NO_THROW(Fed->SetName("Form4")) << What;
            Fed->SetName("Form2");

            ASSERT_NE(Read(O, SrcText, What), nullptr) << What;
            EXPECT_EQ(SourcesOf(Line), List ? "Form2.Series3 Form1.Series1 " + IntToStr(OwnPoints)
                                            : "Form1.Series1 " + IntToStr(SourcePoints))
                << What;
            EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
            EXPECT_EQ(WritesAgain(O, Fed, What), "") << What;
        }
}

// ---- A handler that raises while links fill ---------------------------------------------------------

// Form2 is read while Form1 is closed: its Series2 waits for Form1's Series1 (alone, or before
// Series3), its Series4 for Form1's Series3. Form2's chart refuses Series1 by raising in
// OnValidDataSource. Reading Form1 succeeds: that link is not set and waits no more (as when the
// handler refuses it at a read with Form1 open), the others are set.
TEST_F(WaitingLinks, AHandlerThatRaisesWhileALinkFillsLeavesThatLinkUnset) {
    for (const TWindowOwner O : {woApplication, woNothing})
        for (const bool List : {false, true}) {
            FreeAll();
            const String What = String(WindowOwnerNames[O]) + (List ? ", a list" : ", one source");
            TForm* Src = NewWindow(O, "Form1");
            TChartSeries* S1 = NewSource(soWindow, Src, "Series1", SourcePoints);
            TChartSeries* S3 = NewSource(soWindow, Src, "Series3", 4);
            TForm* Fed = NewWindow(O, "Form2");
            TChartSeries* Line = NewLine(Fed, "Series2");
            Line->SetDataSource(S1);
            if (List) Line->GetDataSources()->Add(S3);
            NewLine(Fed, "Series4")->SetDataSource(S3);
            const String SrcText = WriteLayoutText(Src);
            const String FedText = WriteLayoutText(Fed);
            FreeAll();
            TForm* ReadFed = Read(O, FedText, What);
            ASSERT_NE(ReadFed, nullptr) << What;
            ChartIn(ReadFed, "Chart1")->OnValidDataSource =
                [](TCustomAxisPanel*, TCustomChartSeries*, TComponent* Source, bool&) {
                    if (Source->GetName() == "Series1") throw Exception("refused by the handler");
                };
            TForm* ReadSrc = nullptr;
            EXPECT_NO_THROW(ReadSrc = ReadWindow(O, SrcText)) << What;
            if (ReadSrc == nullptr) continue;
            EXPECT_EQ(ReadSrc->GetName(), "Form1") << What;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series2")), List ? "Form1.Series3 4" : "0")
                << What;
            EXPECT_EQ(SourcesOf(SeriesIn(ReadFed, "Series4")), "Form1.Series3 4") << What;
            EXPECT_EQ(WaitingLinkCount(), 0u) << What;
            const String Written = WriteLayoutText(ReadFed);
            EXPECT_FALSE(Contains(Written, "Form1.Series1")) << What << "\n" << Written;
            EXPECT_EQ(WritesAgain(O, ReadFed, What), "") << What;
        }
}

// ---- Windows closed as the program closes them -------------------------------------------------

// Src1 .. SrcN (1, 3 or 12 of them) are read from their layouts into windows of the Application,
// as the program opens its windows, each holding Series1 (of I points) on its Chart1; Form0's
// Line1 .. LineN are then fed by them, set by code. Before its link is set, a source window was
// only read, or had a panel placed on it, or had its layout written. The source windows close
// before anything asks their names: each link waits by "SrcI.Series1" and Form0 writes it; each
// window read again gives its line its points back, and Form0's layout read into a fresh window
// has every link.
TEST_F(WaitingLinks, LinksToWindowsReadFromTheirLayoutsWaitAcrossTheirClose) {
    enum TLast { lRead, lPanelPlaced, lLayoutWritten };
    const char* const LastNames[] = {"read", "a panel placed on it", "its layout written"};
    for (const Integer Count : {1, 3, 12})
        for (const TLast Last : {lRead, lPanelPlaced, lLayoutWritten}) {
            FreeAll();
            const String What = IntToStr(Count) + " source windows, each " + LastNames[Last];
            auto Name = [](Integer I) { return "Src" + IntToStr(I + 1); };
            auto Linked = [&](Integer I) { return Name(I) + ".Series1 " + IntToStr(I + 1); };
            std::vector<String> Texts;
            for (Integer I = 0; I < Count; ++I) {
                TForm* F = NewWindow(woApplication, Name(I));
                NewSource(soWindow, F, "Series1", I + 1);
                Texts.push_back(WriteLayoutText(F));
                Free(F);
            }
            TForm* Fed = NewWindow(woApplication, "Form0");
            std::vector<TChartSeries*> Lines;
            for (Integer I = 0; I < Count; ++I) Lines.push_back(NewLine(Fed, "Line" + IntToStr(I + 1)));
            std::vector<TForm*> Sources;
            for (Integer I = 0; I < Count; ++I) {
                TForm* F = Read(woApplication, Texts[I], What);
                ASSERT_NE(F, nullptr) << What;
                Sources.push_back(F);
                if (Last == lPanelPlaced) {
                    auto* P = new TPanel(F);
                    P->SetName("Panel1");
                    P->SetParent(F);
                }
                if (Last == lLayoutWritten) WriteLayoutText(F);
                Lines[I]->SetDataSource(SeriesIn(F, "Series1"));
                ASSERT_EQ(SourcesOf(Lines[I]), Linked(I)) << What;
            }
            for (TForm* F : Sources) Free(F);
            for (Integer I = 0; I < Count; ++I)
                EXPECT_EQ(SourcesOf(Lines[I]), "[" + Name(I) + ".Series1@0] 0") << What;
            const String FedText = WriteLayoutText(Fed);
            for (Integer I = 0; I < Count; ++I)
                EXPECT_TRUE(Contains(FedText, "DataSource = " + Name(I) + ".Series1"))
                    << What << "\n" << FedText;
            // Read again, the newest first.
            for (Integer I = Count - 1; I >= 0; --I) ASSERT_NE(Read(woApplication, Texts[I], What), nullptr);
            for (Integer I = 0; I < Count; ++I) EXPECT_EQ(SourcesOf(Lines[I]), Linked(I)) << What;
            EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
            Free(Fed);
            TForm* Fresh = Read(woApplication, FedText, What + ", Form0 read again");
            ASSERT_NE(Fresh, nullptr) << What;
            for (Integer I = 0; I < Count; ++I)
                EXPECT_EQ(SourcesOf(SeriesIn(Fresh, "Line" + IntToStr(I + 1))), Linked(I)) << What;
        }
}

// Form2's Series2 (of the window, of its chart or of no owner) is fed by Form1's Series1, then
// taken off its chart (SetParentChart(nullptr), or the chart's list cleared). Form1 closes: the
// link waits for Form1 by the name Form2's layout writes once Series2 is back, and with Series2
// back on its chart and Form1 read again (in either order) it shows Form1's points and Form2
// writes what it wrote before.
TEST_F(WaitingLinks, ASeriesOffItsChartKeepsItsLinkWaitingWhenItsSourceWindowCloses) {
    for (const TSourceOwner FO : {soWindow, soChart, soNothing})
        for (const bool ListCleared : {false, true})
            for (const bool BackFirst : {false, true}) {
                FreeAll();
                const String What = String(SourceOwnerNames[FO]) +
                                    (ListCleared ? ", the chart's list cleared" : ", off its chart") +
                                    (BackFirst ? ", back before Form1 is read" : ", back after");
                TForm* Src = NewWindow(woApplication, "Form1");
                NewSource(soWindow, Src, "Series1", SourcePoints);
                TForm* Fed = NewWindow(woApplication, "Form2");
                TChart* Chart = ChartIn(Fed, "Chart1");
                TChartSeries* Line = nullptr;
                if (FO == soNothing) {
                    Line = new TLineSeries(nullptr);
                    Loose.emplace_back(Line);
                    Line->SetName("Series2");
                    Line->SetParentChart(Chart);
                } else {
                    Line = CreateNewSeries(FO == soWindow ? static_cast<TComponent*>(Fed) : Chart,
                                           Chart, TLineSeries::StaticClass());
                    Line->SetName("Series2");
                }
                Line->SetDataSource(SeriesIn(Src, "Series1"));
                ASSERT_EQ(SourcesOf(Line), "Form1.Series1 " + IntToStr(SourcePoints)) << What;
                const String SrcText = WriteLayoutText(Src);
                const String FedText = WriteLayoutText(Fed);
                if (ListCleared)
                    Chart->SeriesList()->Clear();
                else
                    Line->SetParentChart(nullptr);
                ASSERT_EQ(Line->ParentChart(), nullptr) << What;
                Free(Src);
                EXPECT_EQ(SourcesOf(Line), "[Form1.Series1@0] 0") << What;
                if (BackFirst) Line->SetParentChart(Chart);
                ASSERT_NE(Read(woApplication, SrcText, What), nullptr) << What;
                if (!BackFirst) Line->SetParentChart(Chart);
                EXPECT_EQ(SourcesOf(Line), "Form1.Series1 " + IntToStr(SourcePoints)) << What;
                EXPECT_EQ(WriteLayoutText(Fed), FedText) << What;
                EXPECT_EQ(WritesAgain(woApplication, Fed, What), "") << What;
            }
}

// Form1, read from its layout into a window of the Application, shows Series1 (of the window, or
// of no owner) on its Chart1, beside its Panel1 and a panel of no owner placed on it; Form2's Fed1
// and Fed2, in that order, are fed by Series1. As Form1 closes, Fed1's points are cleared and its
// OnClearValues frees a victim, makes a component in Form1 or raises, asking IsDestroying() first
// or not. Form1 goes whole and nothing freed is touched again: what is marked as going is left to
// go, and each fed series left waits for Form1 unless its source was freed before its turn (then
// it goes alone); once Form1 is read again, the waiting ones have its points.
TEST_F(WaitingLinks, AHandlerRunAsASourceWindowClosesMayFreeOrMakeAnything) {
    enum TVictim { vFed1, vFed2, vFedChart, vFedWindow, vSource, vChart, vPanel, vLoosePanel,
                   vMadePanel, vMadeSeries, vNone };
    const struct {
        const char* Name;
        TVictim Victim;
        bool InForm1; // marked as going when the handler runs
    } Cases[] = {
        {"frees Fed1 itself", vFed1, false},
        {"frees Fed2, not decided yet", vFed2, false},
        {"frees Form2's chart", vFedChart, false},
        {"frees Form2", vFedWindow, false},
        {"frees Form1's Series1, the source deciding", vSource, true},
        {"frees Form1's chart", vChart, true},
        {"frees Form1's Panel1", vPanel, true},
        {"frees the panel of no owner placed on Form1", vLoosePanel, true},
        {"makes a panel on Form1", vMadePanel, true},
        {"makes a series on Form1's chart", vMadeSeries, true},
        {"raises", vNone, false},
    };
    // The layout of Form1 with its panel and chart, and with Series1 too.
    TForm* Model = NewWindow(woApplication, "Form1");
    auto* ModelPanel = new TPanel(Model);
    ModelPanel->SetName("Panel1");
    ModelPanel->SetParent(Model);
    const String BareText = WriteLayoutText(Model);
    NewSource(soWindow, Model, "Series1", SourcePoints);
    const String SrcText = WriteLayoutText(Model);
    Free(Model);
    for (const TSourceOwner SO : {soWindow, soNothing})
        for (const auto& C : Cases)
            for (const bool Asks : {false, true}) {
                FreeAll();
                const String What = String(SourceOwnerNames[SO]) + ", the handler " + C.Name +
                                    (Asks ? ", asking IsDestroying() first" : "");
                TForm* Src = Read(woApplication, SO == soWindow ? SrcText : BareText, What);
                ASSERT_NE(Src, nullptr) << What;
                TChart* SrcChart = ChartIn(Src, "Chart1");
                TChartSeries* Source = SeriesIn(Src, "Series1");
                if (SO == soNothing) {
                    // Freed by the chart that shows it.
                    Source = new TBarSeries(nullptr);
                    Source->SetName("Series1");
                    Source->SetParentChart(SrcChart);
                    for (Integer I = 0; I < SourcePoints; ++I) Source->AddXY(I, 10 + I);
                    Source->ManualData = true;
                }
                auto* Loose1 = new TPanel(nullptr);
                Loose1->SetParent(Src);
                TForm* Fed = NewWindow(woApplication, "Form2");
                TChartSeries* Fed1 = NewLine(Fed, "Fed1");
                TChartSeries* Fed2 = NewLine(Fed, "Fed2");
                Fed1->SetDataSource(Source);
                Fed2->SetDataSource(Source);
                ASSERT_EQ(SourcesOf(Fed2), "Form1.Series1 " + IntToStr(SourcePoints)) << What;
                TComponent* Victim = nullptr;
                switch (C.Victim) {
                case vFed1: Victim = Fed1; break;
                case vFed2: Victim = Fed2; break;
                case vFedChart: Victim = ChartIn(Fed, "Chart1"); break;
                case vSource: Victim = Source; break;
                case vChart: Victim = SrcChart; break;
                case vPanel: Victim = Src->FindComponent("Panel1"); break;
                case vLoosePanel: Victim = Loose1; break;
                default: break;
                }
                bool Ran = false, WasGoing = false;
                Fed1->OnClearValues = [&](TChartSeries*) {
                    if (Ran) return;
                    Ran = true;
                    switch (C.Victim) {
                    case vFedWindow:
                        WasGoing = Fed->IsDestroying();
                        if (!Asks || !WasGoing) Free(Fed);
                        break;
                    case vMadePanel: {
                        auto* P = new TPanel(Src);
                        P->SetParent(Src);
                        WasGoing = P->IsDestroying();
                        break;
                    }
                    case vMadeSeries:
                        WasGoing = CreateNewSeries(Src, SrcChart, TBarSeries::StaticClass())->IsDestroying();
                        break;
                    case vNone:
                        throw Exception("raised by the handler");
                    default:
                        WasGoing = Victim->IsDestroying();
                        if (!Asks || !WasGoing) Victim->Free();
                    }
                };
                Free(Src);
                EXPECT_TRUE(Ran) << What;
                EXPECT_EQ(WasGoing, C.InForm1) << What;
                const bool Fed1Left = C.Victim != vFed1 && C.Victim != vFedChart && C.Victim != vFedWindow;
                const bool Fed2Left = C.Victim != vFed2 && C.Victim != vFedChart && C.Victim != vFedWindow;
                // Freed before Fed2's turn, the source went alone for it.
                const bool Fed2Waits = Asks || (C.Victim != vSource && C.Victim != vChart);
                const String Waits = "[Form1.Series1@0] 0";
                if (Fed1Left) {
                    EXPECT_EQ(SourcesOf(Fed1), Waits) << What;
                    // Its handler's state ends with this case.
                    Fed1->OnClearValues = TSeriesOnClear();
                }
                if (Fed2Left) {
                    EXPECT_EQ(SourcesOf(Fed2), Fed2Waits ? Waits : "0") << What;
                }
                ASSERT_NE(Read(woApplication, SrcText, What + ", Form1 read again"), nullptr) << What;
                const String Back = "Form1.Series1 " + IntToStr(SourcePoints);
                if (Fed1Left) {
                    EXPECT_EQ(SourcesOf(Fed1), Back) << What;
                }
                if (Fed2Left) {
                    EXPECT_EQ(SourcesOf(Fed2), Fed2Waits ? Back : "0") << What;
                }
            }
}

} // namespace
