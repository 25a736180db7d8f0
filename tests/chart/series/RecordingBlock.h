#pragma once
// A visual block that keeps what a series hands it: the path points with their colours and
// the colour of its formatting.
#include "chart/core/engine/VisualsList.h"

#include <vector>

class TPathBlock : public TVisualBlock {
public:
    explicit TPathBlock(TComponent* AOwner) : TVisualBlock(AOwner) {}
    void AddPathPoint(Double X, Double Y, TColor Color) override {
        Path.push_back(TPoint{Integer(X), Integer(Y)});
        Colors.push_back(Color);
    }
    void ClearPath() override {
        Path.clear();
        Colors.clear();
    }
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor Color, Byte) override {
        FormatColor = Color;
    }
    void Repaint() override {}
    void Editor(TComponent*, bool) override {}
    std::vector<TPoint> Path;
    std::vector<TColor> Colors;
    TColor FormatColor = clNone;
};
