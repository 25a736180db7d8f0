// Speed of the chart canvas against raw QPainter doing the same work in the same run: text
// in a chart font, rotated 3D cubes, rectangles at a depth and single line segments, each
// drawn on a 640 x 480 buffer. The canvas pays for the device context's GDI rules, the
// projection and the per-call font; the raw peer projects with the same formula and draws
// the same polygons, lines and texts straight into a QImage of the same format. The goal is
// 1.2 times the raw time for text and 1.5 times for the rest; the ratios are printed at the
// end of the run.
#include "chart/canvas/ZeCanvas.h"
#include "chart/canvas/Zelhtml.h"
#include "chart/texts/Zelconst.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/private/BitmapQt.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int W = 640, H = 480, Depth = 100;
constexpr int NumCubes = 10000, NumRects = 10000, NumLines = 100000, NumTexts = 2000;

struct TScene {
    std::vector<TRect> Boxes;    // cubes and rectangles
    std::vector<int> Z0, Z1;
    std::vector<TPoint> Walk;    // end points of the line segments
    std::vector<TPoint> TextAt;
    std::vector<TColor> Colors;
    TScene() {
        std::mt19937 R(4711);
        for (int i = 0; i < NumCubes; ++i) {
            const int L = int(R() % (W - 60)) + 10, T = int(R() % (H - 60)) + 10;
            Boxes.push_back(TRect{L, T, L + 8 + int(R() % 40), T + 8 + int(R() % 40)});
            const int A = int(R() % (Depth - 10));
            Z0.push_back(A);
            Z1.push_back(A + 5 + int(R() % (Depth - A - 5)));
            Colors.push_back(TColor(R() & 0xFFFFFF));
        }
        TPoint P{W / 2, H / 2};
        for (int i = 0; i < NumLines; ++i) {
            P.X = std::clamp<int>(P.X + int(R() % 41) - 20, 0, W - 1);
            P.Y = std::clamp<int>(P.Y + int(R() % 41) - 20, 0, H - 1);
            Walk.push_back(P);
        }
        for (int i = 0; i < NumTexts; ++i) TextAt.push_back({int(R() % (W - 80)), int(R() % (H - 20))});
    }
};

const TScene& Scene() {
    static TScene S;
    return S;
}

const String Label = "Sales 2026: 123.45";

// A chart canvas in a buffered 3D pass of the whole buffer: rotated (elevation and
// rotation 345, perspective 15) or orthogonal.
struct TCanvasPass {
    TBitmap Dest;
    TView3DOptions Options{nullptr};
    TZelCanvas3D Canvas;
    explicit TCanvasPass(bool Rotated) {
        Dest.SetSize(W, H);
        Options.SetOrthogonal(!Rotated);
        const TRect R{0, 0, W, H};
        Canvas.InitWindow(Dest.GetCanvas(), &Options, clWhite, true, R);
        Canvas.Projection(Depth, R, R);
        Canvas.Pen->SetColor(clBlack);
        Canvas.Brush->SetStyle(bsSolid);
    }
    QImage::Format Format() { return StorageFormat(Canvas.GetBitmap()->GetPixelFormat()); }
    void Flush() {
        DCFlush(Canvas.GetHandle());
        benchmark::DoNotOptimize(Canvas.GetBitmap());
    }
};

// The rotated projection written out for the raw peer (no tilt, perspective on).
struct TRawProjection {
    double sE, cE, sR, cR, Zoom = 1, Persp;
    int XC = W / 2, YC = H / 2, ZC = Depth / 2;
    TRawProjection() {
        const double Rad = M_PI / 180;
        sE = std::sin(-345 * Rad), cE = std::cos(-345 * Rad);
        sR = std::sin(-345 * Rad), cR = std::cos(-345 * Rad);
        Persp = 15 * Zoom / 150.0 / W;
    }
    QPoint operator()(int X, int Y, int Z) const {
        const double x = X - XC, y = Y - YC, z = Z - ZC;
        const double d = z * cR - x * sR;
        const double f = Zoom / ((cE * d + y * sE) * Persp + 1);
        const double u = x * cR + z * sR, v = y * cE - sE * d;
        return QPoint(int(std::nearbyint(u * f)) + XC, int(std::nearbyint(v * f)) + YC);
    }
};

QColor Qt(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

QColor Dark(TColor C, int Q) {
    auto D = [Q](int V) { return std::max(0, V - Q); };
    return QColor(D(C & 0xFF), D((C >> 8) & 0xFF), D((C >> 16) & 0xFF));
}

// ---- Cubes -------------------------------------------------------------------------------

void BM_Canvas_Cubes(benchmark::State& State) {
    TCanvasPass Pass(true);
    const TScene& S = Scene();
    for (auto _ : State) {
        for (int i = 0; i < NumCubes; ++i) {
            Pass.Canvas.Brush->SetColor(S.Colors[i]);
            const TRect& B = S.Boxes[i];
            Pass.Canvas.Cube(B.Left, B.Right, B.Top, B.Bottom, S.Z0[i], S.Z1[i], true);
        }
        Pass.Flush();
    }
}

// Three projected faces of each cube (the ones the rotated view shows: front, left, top),
// the side faces darkened as the canvas does.
void BM_Raw_Cubes(benchmark::State& State) {
    TCanvasPass Pass(true);
    QImage Img(W, H, Pass.Format());
    Img.fill(::Qt::white);
    const TScene& S = Scene();
    const TRawProjection P;
    for (auto _ : State) {
        QPainter Painter(&Img);
        Painter.setPen(QPen(::Qt::black, 1, ::Qt::SolidLine, ::Qt::FlatCap));
        for (int i = 0; i < NumCubes; ++i) {
            const TRect& B = S.Boxes[i];
            const int Z0 = S.Z0[i], Z1 = S.Z1[i];
            const QPoint Front[4] = {P(B.Left, B.Top, Z0), P(B.Right, B.Top, Z0),
                                     P(B.Right, B.Bottom, Z0), P(B.Left, B.Bottom, Z0)};
            const QPoint Left[4] = {P(B.Left, B.Top, Z0), P(B.Left, B.Top, Z1),
                                    P(B.Left, B.Bottom, Z1), P(B.Left, B.Bottom, Z0)};
            const QPoint Top[4] = {P(B.Left, B.Top, Z0), P(B.Right, B.Top, Z0),
                                   P(B.Right, B.Top, Z1), P(B.Left, B.Top, Z1)};
            Painter.setBrush(Qt(S.Colors[i]));
            Painter.drawPolygon(Front, 4);
            Painter.setBrush(Dark(S.Colors[i], 128));
            Painter.drawPolygon(Left, 4);
            Painter.setBrush(Dark(S.Colors[i], 64));
            Painter.drawPolygon(Top, 4);
        }
        Painter.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
}

// ---- Rectangles at a depth ------------------------------------------------------------------

void BM_Canvas_RectsAtDepth(benchmark::State& State) {
    TCanvasPass Pass(true);
    const TScene& S = Scene();
    for (auto _ : State) {
        for (int i = 0; i < NumRects; ++i) {
            Pass.Canvas.Brush->SetColor(S.Colors[i]);
            Pass.Canvas.RectangleWithZ(S.Boxes[i], S.Z0[i]);
        }
        Pass.Flush();
    }
}

void BM_Raw_RectsAtDepth(benchmark::State& State) {
    TCanvasPass Pass(true);
    QImage Img(W, H, Pass.Format());
    Img.fill(::Qt::white);
    const TScene& S = Scene();
    const TRawProjection P;
    for (auto _ : State) {
        QPainter Painter(&Img);
        Painter.setPen(QPen(::Qt::black, 1, ::Qt::SolidLine, ::Qt::FlatCap));
        for (int i = 0; i < NumRects; ++i) {
            const TRect& B = S.Boxes[i];
            const int Z = S.Z0[i];
            const QPoint Q[4] = {P(B.Left, B.Top, Z), P(B.Right, B.Top, Z),
                                 P(B.Right, B.Bottom, Z), P(B.Left, B.Bottom, Z)};
            Painter.setBrush(Qt(S.Colors[i]));
            Painter.drawPolygon(Q, 4);
        }
        Painter.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
}

// ---- Line segments ------------------------------------------------------------------------

void BM_Canvas_LineTo(benchmark::State& State) {
    TCanvasPass Pass(false);
    const TScene& S = Scene();
    for (auto _ : State) {
        Pass.Canvas.MoveTo(W / 2, H / 2);
        for (const TPoint& P : S.Walk) Pass.Canvas.LineTo(P.X, P.Y);
        Pass.Flush();
    }
}

void BM_Raw_LineTo(benchmark::State& State) {
    TCanvasPass Pass(false);
    QImage Img(W, H, Pass.Format());
    Img.fill(::Qt::white);
    const TScene& S = Scene();
    for (auto _ : State) {
        QPainter Painter(&Img);
        Painter.setPen(QPen(::Qt::black, 1, ::Qt::SolidLine, ::Qt::FlatCap));
        QPoint From(W / 2, H / 2);
        for (const TPoint& P : S.Walk) {
            const QPoint To(P.X, P.Y);
            Painter.drawLine(From, To);
            From = To;
        }
        Painter.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
}

// ---- Text in a chart font ------------------------------------------------------------------

struct TTextPass : TCanvasPass {
    TZelFont Font{nullptr};
    TTextPass() : TCanvasPass(false) {
        Font.SetName("Arial");
        Font.SetSize(10);
        Canvas.AssignFont(&Font);
        Canvas.SetBackMode(cbmTransparent);
    }
};

void BM_Canvas_Text(benchmark::State& State) {
    TTextPass Pass;
    const TScene& S = Scene();
    for (auto _ : State) {
        for (const TPoint& P : S.TextAt) Pass.Canvas.TextOut(P.X, P.Y, Label);
        Pass.Flush();
    }
}

void BM_Raw_Text(benchmark::State& State) {
    TTextPass Pass;
    QImage Img(W, H, Pass.Format());
    Img.fill(::Qt::white);
    // The font the canvas draws the label in.
    const QFont Font = GdiQFont(Pass.Canvas.Font->GetHandle());
    const QString Text = QString::fromLatin1(Label.c_str());
    const int Ascent = QFontMetrics(Font).ascent();
    const TScene& S = Scene();
    for (auto _ : State) {
        QPainter Painter(&Img);
        Painter.setFont(Font);
        Painter.setPen(::Qt::black);
        for (const TPoint& P : S.TextAt) Painter.drawText(P.X, P.Y + Ascent, Text);
        Painter.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
}

BENCHMARK(BM_Canvas_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas_Cubes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Cubes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas_RectsAtDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_RectsAtDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas_LineTo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_LineTo)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the canvas time over the raw time of each kind.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Iteration) {
                // The fastest repetition: the machine's other load only ever adds time.
                const std::string Name = R.run_name.function_name;
                const double T = R.GetAdjustedRealTime();
                if (!Times.count(Name) || T < Times[Name]) Times[Name] = T;
            }
        ConsoleReporter::ReportRuns(Runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\ncanvas / raw QPainter (goal: text 1.2, the others 1.5)\n");
        for (const char* Kind : {"Text", "Cubes", "RectsAtDepth", "LineTo"}) {
            const auto C = Times.find(std::string("BM_Canvas_") + Kind);
            const auto R = Times.find(std::string("BM_Raw_") + Kind);
            if (C != Times.end() && R != Times.end() && R->second > 0)
                std::printf("  %-13s %.2f\n", Kind, C->second / R->second);
        }
    }

private:
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterZelconstUnit();
    RegisterZeCanvasUnit();
    RegisterZelhtmlUnit();
    InitializeUnits();
    benchmark::Initialize(&argc, argv);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    FinalizeUnits();
    return 0;
}
