// Speed of the device context against the painter it draws with: the same mix of lines,
// rectangles, polygons, ellipses and text on a 1024 x 768 surface, once through the DC
// (GDI rules, state kept between calls) and once straight through QPainter. The DC should
// stay within 1.5 times the painter's time; compare the DC_* and Qt_* rows of each kind.
#include "platform/gdi/private/GdiQt.h"
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Each pass draws N = 200 shapes of every selected kind.
constexpr int W = 1024, H = 768, N = 200;

struct TScene {
    std::vector<TPoint> LineA, LineB;
    std::vector<TRect> Rects, Ellipses;
    std::vector<std::array<TPoint, 5>> Polys;
    std::vector<TPoint> TextAt;
    std::vector<COLORREF> Colors;
    TScene() {
        // A fixed seed gives the same scene on every run, so the DC and Qt rows draw identical
        // shapes.
        std::mt19937 R(12345);
        auto X = [&] { return Integer(R() % W); };
        auto Y = [&] { return Integer(R() % H); };
        for (int i = 0; i < N; ++i) {
            LineA.push_back({X(), Y()});
            LineB.push_back({X(), Y()});
            Integer L = X(), T = Y();
            // Width is 10 to 209 and height 10 to 159; for L = 100 the right edge falls between
            // 110 and 309, and it may pass the surface's edge.
            Rects.push_back(Rect(L, T, L + 10 + Integer(R() % 200), T + 10 + Integer(R() % 150)));
            L = X(), T = Y();
            Ellipses.push_back(Rect(L, T, L + 10 + Integer(R() % 200), T + 10 + Integer(R() % 150)));
            std::array<TPoint, 5> P;
            Integer CX = X(), CY = Y();
            // Each of the five vertices lies within -80 to +79 of a random centre, so polygons can
            // self-intersect and reach negative coordinates.
            for (TPoint& Q : P) Q = {CX + Integer(R() % 160) - 80, CY + Integer(R() % 160) - 80};
            Polys.push_back(P);
            TextAt.push_back({X(), Y()});
            Colors.push_back(R() & 0xFFFFFF);
        }
    }
};

// The scene is built once, on the first call, and both benchmarks share it.
const TScene& Scene() {
    static TScene S;
    return S;
}

const char* const Label = "Sample 123.45";

// Bit flags that combine with OR; kMix = 31 selects all five kinds.
enum TKind { kLines = 1, kRects = 2, kPolys = 4, kEllipses = 8, kText = 16, kMix = 31 };

// Pen, brush and font are selected again on every pass, so that cost is part of each DC row. The
// transparent background mode keeps text from filling a box behind it. The length passed to
// TextOut, 13, is the character count of Label.
void DrawDC(HDC DC, int Kinds, HPEN Pen, HBRUSH Brush, HFONT Font) {
    const TScene& S = Scene();
    SelectObject(DC, Pen);
    SelectObject(DC, Brush);
    SelectObject(DC, Font);
    SetBkMode(DC, TRANSPARENT);
    for (int i = 0; i < N; ++i) {
        if (Kinds & kLines) {
            MoveToEx(DC, S.LineA[i].X, S.LineA[i].Y, nullptr);
            LineTo(DC, S.LineB[i].X, S.LineB[i].Y);
        }
        if (Kinds & kRects) Rectangle(DC, S.Rects[i].Left, S.Rects[i].Top, S.Rects[i].Right, S.Rects[i].Bottom);
        if (Kinds & kPolys) Polygon(DC, S.Polys[i].data(), 5);
        if (Kinds & kEllipses)
            Ellipse(DC, S.Ellipses[i].Left, S.Ellipses[i].Top, S.Ellipses[i].Right, S.Ellipses[i].Bottom);
        if (Kinds & kText) TextOut(DC, S.TextAt[i].X, S.TextAt[i].Y, Label, 13);
    }
}

// Subtracting 1 from the width and height lets a 1-pixel outline cover the same pixels as GDI's
// exclusive right and bottom edges. OddEvenFill matches GDI's default alternate fill. The +12 on
// the text moves the baseline-placed Qt text down near GDI's top-left placement.
void DrawQt(QPainter& P, int Kinds, const QFont& Font) {
    const TScene& S = Scene();
    P.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    P.setBrush(QColor(255, 192, 0));
    P.setFont(Font);
    const QString Text = QString::fromLatin1(Label);
    for (int i = 0; i < N; ++i) {
        if (Kinds & kLines) P.drawLine(S.LineA[i].X, S.LineA[i].Y, S.LineB[i].X, S.LineB[i].Y);
        if (Kinds & kRects) {
            const TRect& R = S.Rects[i];
            P.drawRect(QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1));
        }
        if (Kinds & kPolys) {
            QPoint Q[5];
            for (int k = 0; k < 5; ++k) Q[k] = QPoint(S.Polys[i][k].X, S.Polys[i][k].Y);
            P.drawPolygon(Q, 5, Qt::OddEvenFill);
        }
        if (Kinds & kEllipses) {
            const TRect& R = S.Ellipses[i];
            P.drawEllipse(QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1));
        }
        if (Kinds & kText) P.drawText(S.TextAt[i].X, S.TextAt[i].Y + 12, Text);
    }
}

// Flushing inside the loop counts the DC's flush in each pass, as ending the painter does in
// BM_Qt.
void BM_DC(benchmark::State& State) {
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(Qt::white);
    HDC DC = CreateImageDC(&Img);
    HPEN Pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH Brush = CreateSolidBrush(RGB(255, 192, 0));
    HFONT Font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (auto _ : State) {
        DrawDC(DC, int(State.range(0)), Pen, Brush, Font);
        DCFlush(DC);
        benchmark::DoNotOptimize(Img.constBits());
    }
    // Stock objects are selected back first, so the pen, brush and font are no longer selected in
    // the DC when they are deleted.
    SelectObject(DC, GetStockObject(BLACK_PEN));
    SelectObject(DC, GetStockObject(WHITE_BRUSH));
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    DeleteObject(Pen);
    DeleteObject(Brush);
    DeleteObject(Font);
    DeleteDC(DC);
}

void BM_Qt(benchmark::State& State) {
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(Qt::white);
    // The same font the DC resolves "Arial" at -11 to.
    HFONT F = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    QFont Font = GdiQFont(F);
    DeleteObject(F);
    for (auto _ : State) {
        // The painter is opened and ended in every pass, so its setup is timed, like the
        // selections in DrawDC.
        QPainter P(&Img);
        DrawQt(P, int(State.range(0)), Font);
        P.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
}

// Each benchmark runs six times, first with the full mix and then with each kind alone, and the
// argument is shown as "kinds".
void Kinds(benchmark::internal::Benchmark* B) {
    B->ArgName("kinds");
    for (int K : {kMix, kLines, kRects, kPolys, kEllipses, kText}) B->Arg(K);
    B->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DC)->Apply(Kinds);
BENCHMARK(BM_Qt)->Apply(Kinds);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used only when the environment sets none.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
