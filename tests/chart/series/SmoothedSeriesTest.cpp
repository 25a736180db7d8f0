// Smoothed line and area series: the hidden series that keeps the given points, the curve the
// series holds and draws, switching back, data sources, stored layouts, and pictures.
#include "chart/core/engine/DataSources.h"
#include "chart/series/Series.h"
#include "chart/series/spline/SmoothingFunction.h"
#include "tests/chart/series/LineChartFixture.h"
#include "tests/chart/LayoutText.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

class SmoothedSeriesTest : public LineChartFixture {
protected:
    // A series of the class on the chart, with points at positions 0, 1, 2 and values 10, 40,
    // 20 whatever its orientation.
    template <class Maker> TCustomSeries* NewCurve(Maker Create) {
        TCustomSeries* S = Create(Chart.get());
        S->SetParentChart(Chart.get());
        const double Pos[] = {0, 1, 2}, Val[] = {10, 40, 20};
        for (Integer I = 0; I < 3; ++I)
            S->YMandatory() ? S->AddXY(Pos[I], Val[I]) : S->AddXY(Val[I], Pos[I]);
        return S;
    }
};

// Values and labels of a series, point by point.
struct PointsOf {
    explicit PointsOf(TChartSeries* S) {
        for (Integer I = 0; I < S->Count(); ++I) {
            X.push_back(S->XValues()->Value[I]);
            Y.push_back(S->YValues()->Value[I]);
            Labels.push_back(S->GetXLabel(I));
            Colors.push_back(S->InternalColor(I));
        }
    }
    bool operator==(const PointsOf&) const = default;
    friend void PrintTo(const PointsOf& P, std::ostream* Os) {
        for (size_t I = 0; I < P.X.size(); ++I)
            *Os << "(" << P.X[I] << "," << P.Y[I] << ",'" << P.Labels[I] << "'," << P.Colors[I]
                << ") ";
    }
    std::vector<double> X, Y;
    std::vector<String> Labels;
    std::vector<TColor> Colors;
};

// The classes that smooth, each with a maker; the horizontal area comes last.
struct SmoothedClass {
    const char* Name;
    TCustomSeries* (*Create)(TComponent*);
};
const SmoothedClass SmoothedClasses[] = {
    {"line", [](TComponent* O) -> TCustomSeries* { return new TLineSeries(O); }},
    {"horizontal line", [](TComponent* O) -> TCustomSeries* { return new THorizLineSeries(O); }},
    {"area", [](TComponent* O) -> TCustomSeries* { return new TAreaSeries(O); }},
    {"horizontal area", [](TComponent* O) -> TCustomSeries* { return new THorizAreaSeries(O); }},
};

TEST_F(SmoothedSeriesTest, SmoothedSeriesHoldAndDrawTheCurveThroughTheirPoints) {
    for (const SmoothedClass& C : std::span(SmoothedClasses, 3)) {
        SCOPED_TRACE(C.Name);
        TCustomSeries* S = NewCurve(C.Create);
        const PointsOf Given(S);
        S->SetSmoothed(true);
        Draw();
        // 3 points, 8 samples each: 24 fragments, 25 samples.
        ASSERT_EQ(S->Count(), 25);
        ASSERT_NE(S->SmoothSource, nullptr);
        EXPECT_EQ(PointsOf(S->SmoothSource), Given);
        EXPECT_EQ(S->SmoothSource->YMandatory(), S->YMandatory());
        EXPECT_TRUE(S->SmoothSource->InternalUse);
        EXPECT_FALSE(S->SmoothSource->ShowInEditor);
        EXPECT_FALSE(S->SmoothSource->GetShowInLegend());
        EXPECT_EQ(Chart->SeriesCount(), 1);
        auto* F = dynamic_cast<TSmoothingFunction*>(S->GetFunction());
        ASSERT_NE(F, nullptr);
        EXPECT_TRUE(F->GetInterpolate());
        EXPECT_EQ(F->GetFactor(), 8);
        EXPECT_EQ(S->GetDataSource(), S->SmoothSource);

        // The curve passes through the given points: the first, the middle one at sample 12
        // and the last.
        auto Pixel = [&](double P, double V) {
            return S->YMandatory() ? TPoint{S->CalcXPosValue(P), S->CalcYPosValue(V)}
                                   : TPoint{S->CalcXPosValue(V), S->CalcYPosValue(P)};
        };
        Draw();
        Rec->Clear();
        S->DrawAllValues();
        if (dynamic_cast<TAreaSeries*>(S) != nullptr) {
            // One filled section per fragment, each reaching from one sample to the next.
            ASSERT_EQ(Rec->Polygons.size(), 24u);
            const auto& Section = Rec->Polygons[12];
            EXPECT_NE(std::find(Section.begin(), Section.end(), Pixel(1, 40)), Section.end());
        } else {
            ASSERT_EQ(Rec->Lines.size(), 24u);
            EXPECT_EQ(Rec->Lines.front().A, Pixel(0, 10));
            EXPECT_EQ(Rec->Lines[11].B, Pixel(1, 40));
            EXPECT_EQ(Rec->Lines.back().B, Pixel(2, 20));
            // In between, the curve rises above the straight line to the middle point.
            const TPoint Q = Rec->Lines[8].B, Straight = Pixel(8.0 / 12, 10 + 30 * 8.0 / 12);
            if (S->YMandatory())
                EXPECT_LT(Q.Y, Straight.Y);
            else
                EXPECT_GT(Q.X, Straight.X);
        }
        delete S;
    }
}

// Smoothing takes place in a drawing and the curve shows in the next one; a click in between
// (after the first drawing of a smoothed series) still finds the series on its line.
TEST_F(SmoothedSeriesTest, ClickAfterTheFirstDrawingFindsTheSeries) {
    for (const SmoothedClass& C : SmoothedClasses) {
        SCOPED_TRACE(C.Name);
        TCustomSeries* S = NewCurve(C.Create);
        S->SetSmoothed(true);
        Draw();
        ASSERT_EQ(S->Count(), 25);
        // The middle given point lies on the curve.
        const TPoint P = S->YMandatory() ? TPoint{S->CalcXPosValue(1), S->CalcYPosValue(40)}
                                         : TPoint{S->CalcXPosValue(40), S->CalcYPosValue(1)};
        TChartClickedPart Part;
        Chart->CalcClickedPart(P, Part);
        EXPECT_EQ(Part.ASeries, S);
        EXPECT_TRUE(Part.Part == cpSeries || Part.Part == cpSeriesPointer);
        delete S;
    }
}

TEST_F(SmoothedSeriesTest, SwitchingOffGivesBackThePointsInTheirOrder) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}, {3, 25}});
    S->SetXLabel(1, "peak");
    S->SetValueColor(2, clRed);
    S->XValues()->SetOrder(loNone);
    S->AddXY(2.5, 5, "back");
    const PointsOf Given(S);
    S->SetSmoothed(true);
    Chart->Invalidations = 0;
    Draw();
    ASSERT_EQ(S->Count(), 5 * 8 + 1);
    // The switch asks for one new drawing to show the curve; that drawing changes nothing
    // more, so the chart does not repaint for ever.
    EXPECT_GT(Chart->Invalidations, 0);
    Chart->Invalidations = 0;
    Draw();
    EXPECT_EQ(Chart->Invalidations, 0);
    EXPECT_EQ(S->Count(), 5 * 8 + 1);
    S->SetSmoothed(false);
    Draw();
    EXPECT_EQ(PointsOf(S), Given);
    EXPECT_EQ(S->SmoothSource, nullptr);
    EXPECT_EQ(S->GetFunction(), nullptr);
    EXPECT_EQ(S->GetDataSource(), nullptr);
    EXPECT_EQ(S->XValues()->Order(), loNone);
    // The points are the series' own again: adding one adds it, nothing recalculates.
    S->AddXY(4, 1);
    Draw();
    EXPECT_EQ(S->Count(), 6);
    // And smoothing can start over.
    S->SetSmoothed(true);
    Draw();
    EXPECT_EQ(S->Count(), 6 * 8 + 1);
}

TEST_F(SmoothedSeriesTest, PointsGivenAfterClearingASmoothedSeriesAreKept) {
    auto* S = Make<TLineSeries>({{0, 10}, {1, 40}, {2, 20}});
    S->SetSmoothed(true);
    Draw();
    ASSERT_EQ(S->Count(), 25);
    // Changing the curve's settings recalculates it; that is no new data.
    dynamic_cast<TSmoothingFunction*>(S->GetFunction())->SetFactor(4);
    Draw();
    EXPECT_EQ(S->Count(), 13);
    EXPECT_EQ(PointsOf(S->SmoothSource).Y, (std::vector<double>{10, 40, 20}));
    S->Clear();
    for (Integer I = 0; I < 4; ++I)
        S->AddXY(I, 5 + I);
    Draw();
    EXPECT_EQ(PointsOf(S->SmoothSource).Y, (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(S->Count(), 4 * 4 + 1);
    S->SetSmoothed(false);
    Draw();
    EXPECT_EQ(PointsOf(S).Y, (std::vector<double>{5, 6, 7, 8}));
}

TEST_F(SmoothedSeriesTest, ASeriesFedByAnotherReloadsFromItWhenSwitchedOff) {
    auto* A = Make<TLineSeries>({{0, 1}, {1, 5}, {2, 3}});
    auto* B = Make<TLineSeries>({});
    B->SetDataSource(A);
    ASSERT_EQ(B->Count(), 3);
    B->SetSmoothed(true);
    Draw();
    EXPECT_EQ(B->Count(), 25);
    EXPECT_EQ(B->SavedDataSource, A);
    EXPECT_EQ(A->Count(), 3);
    A->AddXY(3, 4);
    B->SetSmoothed(false);
    Draw();
    EXPECT_EQ(B->GetDataSource(), A);
    EXPECT_EQ(PointsOf(B), PointsOf(A));
}

// Loads three fixed points into its series.
class TThreePointSource : public TZelSeriesSource {
    ZEL_CLASS(TThreePointSource, TZelSeriesSource)
public:
    explicit TThreePointSource(TComponent* AOwner) : TZelSeriesSource(AOwner) {}
    void Load() override {
        GetSeries()->Clear();
        for (double Y : {1, 5, 3})
            GetSeries()->AddY(Y);
    }
};

// A series source that fed the series before it was smoothed feeds it again, open, when the
// smoothing is switched off.
TEST_F(SmoothedSeriesTest, ASeriesFedByASeriesSourceReloadsFromItWhenSwitchedOff) {
    auto Src = std::make_unique<TThreePointSource>(nullptr);
    auto* B = Make<TLineSeries>({});
    Src->SetSeries(B);
    Src->Open();
    B->SetSmoothed(true);
    Draw();
    EXPECT_EQ(B->Count(), 25);
    B->SetSmoothed(false);
    Draw();
    EXPECT_EQ(B->GetDataSource(), Src.get());
    EXPECT_EQ(Src->GetSeries(), B);
    EXPECT_TRUE(Src->GetActive());
    EXPECT_EQ(PointsOf(B).Y, (std::vector<double>{1, 5, 3}));
    delete B;
    EXPECT_EQ(Src->GetSeries(), nullptr);
}

// The source a series had before it was smoothed is forgotten when it is freed, whether it is
// a series or a series source of another owner, and whatever goes next.
TEST_F(SmoothedSeriesTest, SavedSourceThatIsFreedIsForgotten) {
    for (bool SeriesSource : {false, true})
        for (bool SwitchedOff : {false, true}) {
            SCOPED_TRACE(std::string(SeriesSource ? "a series source" : "a series") +
                         (SwitchedOff ? ", smoothing switched off" : ", the line freed"));
            TComponent* A = nullptr;
            auto* B = Make<TLineSeries>({});
            if (SeriesSource) {
                auto* Src = new TThreePointSource(nullptr);
                Src->SetSeries(B);
                Src->Open();
                A = Src;
            } else {
                auto* S = Make<TLineSeries>({{0, 1}, {1, 5}, {2, 3}});
                B->SetDataSource(S);
                A = S;
            }
            ASSERT_EQ(B->Count(), 3);
            B->SetSmoothed(true);
            Draw();
            ASSERT_EQ(B->SavedDataSource, A);
            delete A;
            EXPECT_EQ(B->SavedDataSource, nullptr);
            if (SwitchedOff) {
                B->SetSmoothed(false);
                Draw();
                EXPECT_EQ(PointsOf(B).Y, (std::vector<double>{1, 5, 3}));
            }
            delete B;
            Draw();
        }
}

TEST_F(SmoothedSeriesTest, PointSeriesAndEmptySeriesKeepTheirPoints) {
    auto* P = Make<TPointSeries>({{0, 1}, {1, 5}, {2, 3}});
    P->SetSmoothed(true);
    Draw();
    EXPECT_EQ(P->Count(), 3);
    EXPECT_EQ(P->SmoothSource, nullptr);
    EXPECT_EQ(P->GetFunction(), nullptr);

    // An empty curve is not longer than its empty source: switching off leaves the source.
    // (The chart skips drawing an empty series: it is drawn here directly.)
    auto* E = Make<TLineSeries>({});
    E->SetSmoothed(true);
    Draw();
    E->DrawAllValues();
    ASSERT_NE(E->SmoothSource, nullptr);
    EXPECT_EQ(E->Count(), 0);
    E->SetSmoothed(false);
    E->DrawAllValues();
    EXPECT_NE(E->SmoothSource, nullptr);
    EXPECT_EQ(E->Count(), 0);
}

TEST_F(SmoothedSeriesTest, FreeingASmoothedSeriesFreesItsHiddenSeries) {
    auto* S = Make<TAreaSeries>({{0, 1}, {1, 5}, {2, 3}});
    S->SetSmoothed(true);
    Draw();
    ASSERT_NE(S->SmoothSource, nullptr);
    delete S;
    EXPECT_EQ(Chart->SeriesCount(), 0);
    Draw();
}

TEST_F(SmoothedSeriesTest, StoredLayoutKeepsTheGivenPoints) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto* C = new TChart(Form.get());
    C->SetName("Chart1");
    C->SetParent(Form.get());
    C->SetBounds(0, 0, 400, 300);
    auto* S = new TLineSeries(Form.get());
    S->SetName("Series1");
    S->SetParentChart(C);
    S->ForceSaveData = true;
    S->AddXY(0, 10);
    S->AddXY(1, 40);
    S->AddXY(2, 20);
    S->SetSmoothed(true);
    C->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    ASSERT_EQ(S->Count(), 25);
    const String Text = WriteLayoutText(Form.get());
    EXPECT_EQ(Text.find("Smoothing"), String::npos) << Text;
    EXPECT_EQ(Text.find("DataSource"), String::npos) << Text;

    RegisterClasses({TForm::StaticClass(), TPanel::StaticClass(), TChart::StaticClass(),
                     TLineSeries::StaticClass()});
    std::unique_ptr<TForm> Back = ReadLayoutText(Text);
    auto* R = dynamic_cast<TLineSeries*>(Back->FindComponent("Series1"));
    ASSERT_NE(R, nullptr) << Text;
    EXPECT_EQ(PointsOf(R).Y, (std::vector<double>{10, 40, 20}));
    EXPECT_EQ(R->GetFunction(), nullptr);
    EXPECT_EQ(R->GetDataSource(), nullptr);
}

TEST_F(SmoothedSeriesTest, PictureOfSmoothedLineAndArea) {
    auto C = std::make_unique<TChart>(nullptr);
    C->SetParent(Host.get());
    C->SetBounds(0, 0, 500, 350);
    C->GetLegend()->SetVisible(false);
    C->SetView3D(false);
    auto* Area = new TAreaSeries(C.get());
    Area->SetParentChart(C.get());
    auto* Line = new TLineSeries(C.get());
    Line->SetParentChart(C.get());
    auto* Raw = new TPointSeries(C.get());
    Raw->SetParentChart(C.get());
    const double Y[] = {20, 55, 35, 80, 60, 90, 40, 50};
    for (Integer I = 0; I < 8; ++I) {
        Area->AddXY(I, Y[I] / 2);
        Line->AddXY(I, Y[I]);
        Raw->AddXY(I, Y[I]);
    }
    Area->SetSmoothed(true);
    Line->SetSmoothed(true);
    TBitmap Pic;
    Pic.SetSize(500, 350);
    C->Draw(Pic.GetCanvas(), TRect{0, 0, 500, 350});
    C->Draw(Pic.GetCanvas(), TRect{0, 0, 500, 350});
    EXPECT_EQ(Line->Count(), 65);
    SaveTestPicture(&Pic, "smoothed_line_area");
    C->SetView3D(true);
    C->Draw(Pic.GetCanvas(), TRect{0, 0, 500, 350});
    SaveTestPicture(&Pic, "smoothed_line_area_3d");
}

} // namespace
