#pragma once
// The chart of the 3D point, bubble and vector tests: a 3D chart without legend on a host
// panel, drawn into a bitmap through a canvas that remembers the 3D lines and the circles the
// series draw (only while a series draws its points, not the axes or walls).
#include "chart/canvas/ZeCanvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TRecording3DCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::EllipseWithZ;
    using TZelCanvas3D::LineTo3D;
    using TZelCanvas3D::MoveTo3D;
    using TZelCanvas3D::Rectangle;
    struct Line {
        TPoint3D A, B;
    };
    struct Circle {
        TRect Box;
        Integer Z;
    };
    bool Recording = false;
    TPoint3D Pos;
    std::vector<Line> Lines;
    std::vector<Circle> Circles;
    // The brush colour of each flat rectangle, drawn at any time.
    std::vector<TColor> RectangleColors;
    void Clear() {
        Lines.clear();
        Circles.clear();
        RectangleColors.clear();
    }
    void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) override {
        RectangleColors.push_back(Brush->GetColor());
        TZelCanvas3D::Rectangle(X0, Y0, X1, Y1);
    }
    void MoveTo3D(Integer X, Integer Y, Integer Z) override {
        if (Recording) Pos = TPoint3D{X, Y, Z};
        TZelCanvas3D::MoveTo3D(X, Y, Z);
    }
    void LineTo3D(Integer X, Integer Y, Integer Z) override {
        if (Recording) {
            Lines.push_back({Pos, TPoint3D{X, Y, Z}});
            Pos = TPoint3D{X, Y, Z};
        }
        TZelCanvas3D::LineTo3D(X, Y, Z);
    }
    void EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) override {
        if (Recording) Circles.push_back({TRect{X1, Y1, X2, Y2}, Z});
        TZelCanvas3D::EllipseWithZ(X1, Y1, X2, Y2, Z);
    }
};

inline bool operator==(const TRecording3DCanvas::Line& L, const TRecording3DCanvas::Line& R) {
    return L.A == R.A && L.B == R.B;
}

inline std::ostream& operator<<(std::ostream& O, const TPoint3D& P) {
    return O << "(" << P.X << "," << P.Y << "," << P.Z << ")";
}

inline std::ostream& operator<<(std::ostream& O, const TRecording3DCanvas::Line& L) {
    return O << L.A << "-" << L.B;
}

class Chart3DFixture : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 800, 700);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetBounds(0, 0, W, H);
        Chart->SetView3D(true);
        Chart->View3DOptions()->SetOrthogonal(true);
        Chart->GetLegend()->SetVisible(false);
        Rec = new TRecording3DCanvas();
        Chart->SetInternalCanvas(Rec);
        Chart->SeriesDrawValueHook = [this](TChartSeries* S, Integer I) {
            Rec->Recording = true;
            S->DrawValue(I);
            Rec->Recording = false;
        };
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetPixelFormat(pf24bit);
        Bmp->SetSize(W, H);
    }
    void TearDown() override {
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    template <class T> T* Make() {
        auto* S = new T(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
        return S;
    }
    void Draw() {
        Rec->Clear();
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, W, H});
    }
    // Fixed ranges on the three axes, so that the chart's frame does not follow the data.
    void FixAxes(Double XMin, Double XMax, Double YMin, Double YMax, Double ZMin, Double ZMax) {
        Chart->GetBottomAxis()->SetMinMax(XMin, XMax);
        Chart->GetLeftAxis()->SetMinMax(YMin, YMax);
        Chart->GetDepthAxis()->SetMinMax(ZMin, ZMax);
    }
    // The screen point of a canvas point at depth Z.
    TPoint Screen(Integer X, Integer Y, Integer Z) { return Rec->Calculate3DPosition(X, Y, Z); }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), Name); }
    // The pixels that differ between the bitmap and Other.
    Integer DifferentPixels(TBitmap& Other) {
        return ::DifferentPixels(PixelColors(Bmp.get()), PixelColors(&Other));
    }
    static Integer DifferentPixels(const std::vector<int>& A, const std::vector<int>& B) {
        return ::DifferentPixels(A, B);
    }

    static constexpr Integer W = 600, H = 450;
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TRecording3DCanvas* Rec = nullptr;
};
