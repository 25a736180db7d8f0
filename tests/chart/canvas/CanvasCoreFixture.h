#pragma once
// Shared parts of the canvas tests: the canvas unit started for each test, a GDI canvas
// drawing straight into a 24-bit bitmap, and a canvas that records the shapes it is asked
// to draw.
#include "chart/canvas/ZeCanvas.h"
#include "chart/texts/Zelconst.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/CanvasUnitRestart.h"
#include <gtest/gtest.h>

#include <vector>

class CanvasUnit : public ::testing::Test {
protected:
    void SetUp() override {
        Zelconst_Initialize();
        ZeCanvas_Initialize();
    }
    void TearDown() override {
        RestartCanvasUnit();
        Zelconst_Finalize();
        ZelMsg_ZelExtension = "zel";
    }
};

// A canvas that records polygons, polylines, arcs and pen moves instead of drawing them.
class TRecordingCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::Arc;
    using TZelCanvas3D::Polygon;
    using TZelCanvas3D::Polyline;

    struct Call {
        char Kind; // 'G' polygon, 'L' polyline, 'A' arc, 'M' move, 'T' line-to
        std::vector<TPoint> Points;
    };
    std::vector<Call> Calls;
    Integer Disables = 0, Enables = 0;

    void Polygon(const TPoint* P, Integer High) override {
        Calls.push_back({'G', std::vector<TPoint>(P, P + High + 1)});
    }
    void Polyline(const TPoint* P, Integer High) override {
        Calls.push_back({'L', std::vector<TPoint>(P, P + High + 1)});
    }
    void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
             Integer Y4) override {
        Calls.push_back({'A', {{X1, Y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}}});
    }
    void MoveTo(Integer X, Integer Y) override { Calls.push_back({'M', {{X, Y}}}); }
    void LineTo(Integer X, Integer Y) override { Calls.push_back({'T', {{X, Y}}}); }
    void DisableRotation() override {
        ++Disables;
        TZelCanvas3D::DisableRotation();
    }
    void EnableRotation() override {
        ++Enables;
        TZelCanvas3D::EnableRotation();
    }
};

// A GDI canvas drawing straight into a white 24-bit bitmap of W x H pixels.
template <class TCanvasClass = TZelCanvas3D> class BitmapCanvasT : public CanvasUnit {
protected:
    static constexpr Integer W = 120, H = 80;
    void SetUp() override {
        CanvasUnit::SetUp();
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        C.SetUseBuffer(false);
        C.InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        C.ResetState();
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }

    TBitmap Bmp;
    TCanvasClass C;
};
using BitmapCanvas = BitmapCanvasT<>;
