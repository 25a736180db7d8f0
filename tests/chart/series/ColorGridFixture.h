#pragma once
// A 2D chart holding one colour grid, drawn into a bitmap, with helpers that fill the grid
// and find the pixels of values.
#include "chart/series/ZelSurfa.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColorGridFixture : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        AddColorGrid();
    }
    // A fresh chart and series.
    void NewChart() {
        GridChartFixture::NewChart();
        AddColorGrid();
    }
    void AddColorGrid() {
        Chart->SetView3D(false);
        S = new TColorGridSeries(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
    }
    // A distinct colour for each cell, none of them white or black.
    static TColor CellColor(Integer Column, Integer Row) {
        return RGB(20 + (Column * 37) % 200, 30 + (Row * 53) % 200, 120);
    }
    // Points at every X in Xs and Z in Zs, row by row, each in its own colour.
    void Grid(const std::vector<Double>& Xs, const std::vector<Double>& Zs) {
        S->BeginUpdate();
        for (size_t R = 0; R < Zs.size(); ++R)
            for (size_t C = 0; C < Xs.size(); ++C)
                S->AddXYZ(Xs[C], Double(C + R), Zs[R], String(),
                          CellColor(Integer(C) + 1, Integer(R) + 1));
        S->EndUpdate();
    }
    static std::vector<Double> Values(Double From, Double To, Double Step = 1) {
        std::vector<Double> R;
        for (Double V = From; V <= To + 1e-9; V += Step)
            R.push_back(V);
        return R;
    }
    void Draw() { DrawChart(); }
    TColor Pixel(Integer X, Integer Y) { return Bmp->GetCanvas()->GetPixel(X, Y); }
    // The screen pixel of a value pair: X on the horizontal axis, Z on the vertical one.
    TPoint At(Double X, Double Z) {
        return TPoint{Chart->GetBottomAxis()->CalcXPosValue(X),
                      Chart->GetLeftAxis()->CalcYPosValue(Z)};
    }
    Integer XPos(Double X) { return Chart->GetBottomAxis()->CalcXPosValue(X); }
    Integer YPos(Double Z) { return Chart->GetLeftAxis()->CalcYPosValue(Z); }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "colorgrid_" + Name); }

    TColorGridSeries* S = nullptr;
};
