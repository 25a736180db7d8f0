// Click and mouse handlers of a series that free the series, take it to another chart, or
// free the chart's other series, for every series class of the gallery: the series' own
// click handling stops, the chart reports no series that is gone or no longer its own, and
// the window then draws and writes a layout that reads back to the same text. Under the
// sanitizers a read of the freed series is a report.
#include "chart/core/chart/Registries.h"
#include "chart/series/ZelPoin3.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/series/GalleryTables.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Size in pixels of each chart and of the bitmap it is drawn on; the second chart sits W pixels
// right of the first, and FindClick scans this W by H area.
constexpr Integer W = 300, H = 220;

// What the series' handler does when it fires: delete the clicked series, hand it to the second
// chart, or delete the line series named "Other" that shares its chart.
enum THandlerAction { FreeSeries, MoveSeries, FreeOthers };
// Which handler of the series is set; MouseEnter is reached by a mouse move rather than a button
// press.
enum THandlerEvent { Click, DblClick, MouseEnter };

// Text for the trace only, so a failing expectation names its pair of event and action.
const char* ActionName(THandlerAction A) {
    return A == FreeSeries ? "frees the series" : A == MoveSeries ? "moves it" : "frees others";
}
const char* EventName(THandlerEvent E) {
    return E == Click ? "OnClick" : E == DblClick ? "OnDblClick" : "OnMouseEnter";
}

class SeriesClickHandlers : public SeriesLayoutFixture {
protected:
    // Registering the standard series lets CreateComponent build every gallery class; the 24-bit W
    // by H bitmap is the canvas every Draw paints on.
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    // Filling white first leaves nothing of an earlier chart under the new drawing; the test draws
    // chart A before it looks for a click point.
    void Draw(TChart* C) {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }
    // A point where a click reaches S (its pointer when it has one), else none.
    static bool FindClick(TChart* C, TChartSeries* S, TPoint& P) {
        // Filled in by each CalcNeedClickedPart call; only its series and part are read.
        TChartClickedPart Part;
        // First tries each point's own position, which hits the pointer when the series shows one;
        // with 6 sample values that is six tries before any scan.
        for (Integer J = 0; J < S->Count(); ++J) {
            P = TPoint{S->CalcXPos(J), S->CalcYPos(J)};
            C->CalcNeedClickedPart(P, false, Part);
            if (Part.ASeries == S && Part.Part == cpSeriesPointer) return true;
        }
        // Otherwise scans on a 3-pixel grid and accepts the series body as well as its pointer; at
        // 300 by 220 that is at most 100 times 74 probes.
        for (Integer Y = 0; Y < H; Y += 3)
            for (Integer X = 0; X < W; X += 3) {
                P = TPoint{X, Y};
                C->CalcNeedClickedPart(P, false, Part);
                if (Part.ASeries == S && (Part.Part == cpSeries || Part.Part == cpSeriesPointer))
                    return true;
            }
        // P then holds the last probed point and has no meaning.
        return false;
    }
    TBitmap Bmp;
};

// The class whose series no click reaches on the chart drawn below; every other class of the
// gallery answers one.
bool AnswersNoClick(TClass Class) {
    // Only TVector3DSeries may fail FindClick; a missed click for any other class fails the test.
    return Class == TVector3DSeries::StaticClass();
}

// One test per class of the gallery.
class SeriesClickHandlersOf : public SeriesClickHandlers,
                              public ::testing::WithParamInterface<TGalleryRow> {};

// For the parameter's class, runs all nine pairs of event and action, each on a fresh window with
// two charts.
TEST_P(SeriesClickHandlersOf, SurvivesHandlersThatFreeOrMoveIt) {
    const TClass Class = GetParam()();
    const std::vector<TClass> Classes = GallerySeriesClasses();
    // The row must name a class that GallerySeriesClasses lists.
    ASSERT_NE(std::find(Classes.begin(), Classes.end(), Class), Classes.end());
    for (THandlerEvent Event : {Click, DblClick, MouseEnter})
        for (THandlerAction Action : {FreeSeries, MoveSeries, FreeOthers}) {
            SCOPED_TRACE(std::string(EventName(Event)) + " " + ActionName(Action));
            // A fixed seed gives the same sample points, and so the same click point, on each run.
            RandSeed = 7;
            auto Form = std::make_unique<TForm>(nullptr);
            Form->SetName("Form1");
            // Both charts are owned by the window, so destroying Form at the end of each pass
            // frees them with any series still in them.
            TChart* Charts[2];
            for (int I = 0; I < 2; ++I) {
                Charts[I] = new TChart(Form.get());
                Charts[I]->SetName(I == 0 ? "Chart1" : "Chart2");
                Charts[I]->SetParent(Form.get());
                Charts[I]->SetBounds(I * W, 0, W, H);
            }
            TChart* A = Charts[0];
            // A second series on chart A gives FreeOthers something to delete while the clicked
            // series stays.
            auto* Other = new TLineSeries(Form.get());
            Other->SetName("Other");
            A->AddSeries(Other);
            Other->FillSampleValues(5);
            auto* S = dynamic_cast<TChartSeries*>(CreateComponent(Class, Form.get()));
            ASSERT_NE(S, nullptr);
            S->SetName("Clicked");
            A->AddSeries(S);
            S->FillSampleValues(6);
            // Showing the pointer lets the first loop of FindClick hit cpSeriesPointer.
            if (auto* L = dynamic_cast<TCustomSeries*>(S)) L->GetPointer()->SetVisible(true);
            Draw(A);
            TPoint P;
            // A class no click reaches skips the rest of its pass instead of failing.
            if (!FindClick(A, S, P)) {
                EXPECT_TRUE(AnswersNoClick(Class)) << "no click reaches the series";
                continue;
            }

            // Handled counts handler calls, Pointer counts OnClickPointer calls, Reported collects
            // the names the chart passes to OnClickSeries.
            int Handled = 0, Pointer = 0;
            std::vector<String> Reported;
            // Action is copied while the rest is taken by reference; Charts and Form stay alive
            // because the handler only runs within this pass.
            auto Act = [&, Action](TChartSeries* Sender) {
                ++Handled;
                switch (Action) {
                case FreeSeries:
                    // Deletes the series while the chart is still inside its mouse handling.
                    delete Sender;
                    break;
                case MoveSeries:
                    Sender->SetParentChart(Charts[1]);
                    break;
                case FreeOthers:
                    // Found by name on the window, since Other was created with Form as its owner.
                    delete Form->FindComponent("Other");
                    break;
                }
            };
            // Click and double click share one signature, so one lambda serves both; the
            // mouse-enter handler takes a TObject and casts back.
            auto OnClick = [Act](TChartSeries* Sender, Integer, TMouseButton, TShiftState, Integer,
                                 Integer) { Act(Sender); };
            if (Event == Click) S->OnClick = OnClick;
            if (Event == DblClick) S->OnDblClick = OnClick;
            if (Event == MouseEnter)
                S->OnMouseEnter = [Act](TObject* Sender) {
                    Act(static_cast<TChartSeries*>(Sender));
                };
            if (auto* L = dynamic_cast<TCustomSeries*>(S))
                L->OnClickPointer = [&Pointer](TCustomSeries*, Integer, Integer, Integer) {
                    ++Pointer;
                };
            // TPoint3DSeries has its own OnClickPointer signature, so it is set separately; both
            // handlers only count.
            if (auto* L = dynamic_cast<TPoint3DSeries*>(S))
                L->OnClickPointer = [&Pointer](TPoint3DSeries*, Integer, Integer, Integer) {
                    ++Pointer;
                };
            A->OnClickSeries = [&Reported](TCustomChart*, TChartSeries* Series, Integer,
                                           TMouseButton, TShiftState, Integer,
                                           Integer) { Reported.push_back(Series->GetName()); };
            TShiftState Shift;
            // A double click is sent as a mouse down carrying ssDouble.
            if (Event == DblClick) Shift.Include(ssDouble);
            if (Event == MouseEnter)
                A->MouseMove(TShiftState(), P.X, P.Y);
            else
                A->MouseDown(mbLeft, Shift, P.X, P.Y);
            // MouseUp follows in every case, so the chart also handles the release after the
            // handler has run.
            A->MouseUp(mbLeft, TShiftState(), P.X, P.Y);
            // The handler must run exactly once, even though the series is deleted or moved
            // mid-event.
            EXPECT_EQ(Handled, 1);
            // After freeing or moving the clicked series, the chart must neither report it to
            // OnClickSeries nor call its pointer handler; MouseEnter and FreeOthers leave the
            // series on chart A, so a report may follow there.
            if (Event != MouseEnter && Action != FreeOthers) {
                EXPECT_TRUE(Reported.empty()) << "a series gone from the chart is reported";
                EXPECT_EQ(Pointer, 0) << "the pointer click of a series gone from the chart";
            }
            // Handlers are cleared so the later drawing and writing fire none of them.
            A->OnClickSeries = nullptr;
            // The series is still found when it was moved or when only Other was freed.
            if (TComponent* Left = Form->FindComponent("Clicked")) {
                auto* L = static_cast<TChartSeries*>(Left);
                L->OnClick = nullptr;
                L->OnDblClick = nullptr;
                L->OnMouseEnter = nullptr;
                if (auto* Line = dynamic_cast<TCustomSeries*>(L)) Line->OnClickPointer = nullptr;
                if (auto* P3 = dynamic_cast<TPoint3DSeries*>(L)) P3->OnClickPointer = nullptr;
            }
            // Both charts are drawn, so a moved series is drawn on Charts[1] and a freed one on
            // neither.
            for (TChart* C : Charts)
                Draw(C);
            // Writing, reading back and writing again must give the same text for the window as
            // the handler left it.
            const String Text = WriteLayoutText(Form.get());
            std::unique_ptr<TForm> Copy;
            ASSERT_NO_THROW(Copy = ReadLayoutText(Text)) << Text;
            EXPECT_EQ(WriteLayoutText(Copy.get()), Text);
        }
}

// One instance per gallery row, named by GalleryRowName.
INSTANTIATE_TEST_SUITE_P(Gallery, SeriesClickHandlersOf, ::testing::ValuesIn(GalleryRows),
                         GalleryRowName);

// The value handlers of a series (a point added, the points cleared) that free the series
// itself or the window that owns it: the adding or clearing touches it no more, for every class
// of the gallery and every owner the program gives a series.
TEST_F(SeriesClickHandlers, ValueHandlersMayFreeTheSeries) {
    // Who owns the series decides what else may delete it after the handler has run.
    enum TOwner { OwnedByNothing, OwnedByChart, OwnedByWindow };
    struct TCase {
        const char* What;
        TOwner Owner;
        bool FreeWindow; // else the series
    };
    const TCase Cases[] = {
        {"owned by nothing, frees the series", OwnedByNothing, false},
        {"owned by the chart, frees the series", OwnedByChart, false},
        {"owned by the window, frees the series", OwnedByWindow, false},
        {"owned by the window, frees the window", OwnedByWindow, true},
    };
    // Every gallery class, both value events and all four ownership cases: eight passes per class.
    for (TClass Class : GallerySeriesClasses())
        for (bool OnClear : {false, true})
            for (const TCase& Case : Cases) {
                SCOPED_TRACE(String(Class->ClassName()) +
                             (OnClear ? " OnClearValues " : " OnAfterAdd ") + Case.What);
                // A raw pointer, because a case may delete the window inside the handler and then
                // sets Form to nullptr.
                TForm* Form = new TForm(nullptr);
                auto* Chart = new TChart(Form);
                Chart->SetParent(Form);
                TComponent* Owner = Case.Owner == OwnedByChart    ? static_cast<TComponent*>(Chart)
                                    : Case.Owner == OwnedByWindow ? Form
                                                                  : nullptr;
                // With no owner, only the handler frees the series.
                auto* S = static_cast<TChartSeries*>(CreateComponent(Class, Owner));
                S->SetParentChart(Chart);
                S->FillSampleValues(4);
                bool Freed = false;
                // The series' destructor clears it too: the handler frees once.
                auto Free = [&Freed, &Form, &Case](TChartSeries* Self) {
                    if (Freed) return;
                    Freed = true;
                    if (Case.FreeWindow) {
                        delete Form;
                        Form = nullptr;
                    } else
                        Self->Free();
                };
                if (OnClear) {
                    S->OnClearValues = Free;
                    // The handler frees the series while Clear is still running.
                    S->Clear();
                } else {
                    S->OnAfterAdd = [Free](TChartSeries* Self, Integer) { Free(Self); };
                    // The added point's index is passed to OnAfterAdd and ignored here.
                    S->AddXY(10, 10);
                }
                EXPECT_TRUE(Freed);
                // Freeing the window took the chart with it, so nothing is left to check.
                if (Form == nullptr) continue;
                // A freed series must have left the chart, and the chart must still draw.
                EXPECT_EQ(Chart->SeriesCount(), 0);
                Draw(Chart);
                delete Form;
            }
}

} // namespace
