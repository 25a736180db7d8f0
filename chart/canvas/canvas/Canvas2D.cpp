// The abstract 2D canvas: what it builds on its abstract operations (pen, brush and font
// assignment, text measuring, arcs by angle, 3D frames, lines, arrows, blending hooks).
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Builds the shared behaviour of a chart canvas on top of abstract drawing primitives (MoveTo,
// LineTo, point-based Arc, Polyline, Polygon, Rectangle) that derived canvases supply. SetCanvas
// binds a target TCanvas and caches the Pen, Font and Brush pointers it returns; the assignment
// methods write through those pointers and return early while they are null. One gradient object
// is created on demand and shared by brush and font assignment, which either copy a gradient into
// it or hide it. AssignFont records CurrentFont so text measuring can add shadow and emboss
// extents. BeginBlending must be paired with EndBlending, which applies and deletes the blend
// object.
TZelCanvas::~TZelCanvas() = default;

void TZelCanvas::FastLineTo(Integer X, Integer Y) {
    LineTo(X, Y);
}

void TZelCanvas::SetCanvas(TCanvas* ACanvas) {
    TargetCanvas = ACanvas;
    if (ACanvas != nullptr) {
        Pen = ACanvas->GetPen();
        Font = ACanvas->GetFont();
        Brush = ACanvas->GetBrush();
    } else {
        Pen = nullptr;
        Font = nullptr;
        Brush = nullptr;
    }
    // Hiding the gradient on rebind stops a fill set up for the previous target from carrying
    // over.
    if (FGradient) FGradient->SetVisible(false);
}

void TZelCanvas::ResetState() {
    if (Pen != nullptr) {
        Pen->SetColor(clBlack);
        Pen->SetWidth(1);
        Pen->SetStyle(psSolid);
    }
    if (Brush != nullptr) {
        Brush->SetColor(clWhite);
        Brush->SetStyle(bsSolid);
    }
    if (Font != nullptr) {
        Font->SetColor(clBlack);
        Font->SetStyle(TFontStyles());
        Font->SetCharset(DEFAULT_CHARSET);
        Font->SetName(GetDefaultFontName);
        Font->SetSize(GetDefaultFontSize);
        if (ZelPrimaryLanguage() == 17) {
            // The class library's own default font size at this resolution.
            TFont Default;
            Default.PixelsPerInch = Font->PixelsPerInch;
            Font->SetSize(Default.GetSize());
        }
    }
    if (FGradient) {
        // Assigning from a freshly built gradient resets every gradient setting to its default
        // while keeping the same object and pointer.
        TZelGradient Defaults{TNotifyEvent()};
        FGradient->Assign(&Defaults);
    }
    BlendTransparency = 0;
    // With CurrentFont cleared, TextWidth and TextHeight stop adding effect sizes until AssignFont
    // runs again.
    CurrentFont = nullptr;
    if (TargetCanvas != nullptr) {
        SetBackColor(clWhite);
        SetBackMode(cbmTransparent);
        SetTextAlign(0);
    }
}

TZelGradient* TZelCanvas::GetGradient() {
    // Created on first use and owned by the canvas, so callers get a pointer that stays valid
    // across calls.
    if (!FGradient) FGradient = std::make_unique<TZelGradient>(TNotifyEvent());
    return FGradient.get();
}

bool TZelCanvas::IsGradientVisible() {
    // A clear brush suppresses the gradient even when the gradient itself is marked visible.
    return Brush != nullptr && Brush->GetStyle() != bsClear && FGradient && FGradient->Visible();
}

void TZelCanvas::InternalDark(TColor Color, Byte Quantity) {
    if (Brush == nullptr) return;
    const TColor C = ApplyDark(Color, Quantity);
    // A solid brush takes the darkened colour directly; for hatched styles the hatch keeps its
    // colour and the background behind it is darkened instead.
    if (Brush->GetStyle() == bsSolid)
        Brush->SetColor(C);
    else
        SetBackColor(C);
}

// ---- Brushes, pens and fonts ---------------------------------------------------------------

namespace {

// A pattern brush from a picture's bitmap, drawn in Color on BackColor.
void SetPatternBrush(TZelCanvas* C, TBitmap* Bitmap, TColor Color, TColor BackColor) {
    C->Brush->SetBitmap(Bitmap);
    // In GDI the text and background colours paint the two colours of a monochrome pattern brush,
    // so Color and BackColor are applied through them, with opaque mode so background pixels are
    // drawn.
    if (HDC DC = C->GetHandle()) SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Color)));
    C->SetBackMode(cbmOpaque);
    C->SetBackColor(BackColor);
}

} // namespace

void TZelCanvas::AssignBrush(TChartBrush* ABrush, TColor Color, TColor BackColor) {
    if (ABrush == nullptr || Brush == nullptr) return;
    // Monochrome output forces a white fill.
    if (GetMonochrome()) Color = clWhite;
    if (ABrush->HasImage()) {
        Brush->SetStyle(bsClear);
        TPicture* Picture = ABrush->GetImage();
        // A non-bitmap graphic is drawn at the picture's size into a bitmap that replaces it, so
        // GetBitmap below has a bitmap to return.
        if (dynamic_cast<TBitmap*>(Picture->GetGraphic()) == nullptr) {
            TBitmap B;
            B.SetSize(Picture->GetWidth(), Picture->GetHeight());
            B.GetCanvas()->Draw(0, 0, Picture->GetGraphic());
            Picture->SetGraphic(&B);
        }
        SetPatternBrush(this, Picture->GetBitmap(), Color, BackColor);
    } else if (ABrush->GetBitmap() != nullptr && !ABrush->GetBitmap()->GetEmpty()) {
        Brush->SetStyle(bsClear);
        SetPatternBrush(this, ABrush->GetBitmap(), Color, BackColor);
    } else {
        if (Brush->GetBitmap() != nullptr) Brush->SetBitmap(nullptr);
        if (Brush->GetColor() != Color) Brush->SetColor(Color);
        if (Brush->GetStyle() != ABrush->GetStyle()) Brush->SetStyle(ABrush->GetStyle());
        // Example: a hatched brush with BackColor clNone leaves the gaps between hatch lines
        // transparent; with a real BackColor they are filled with it. A solid brush keeps the
        // current mode, since it has no gaps.
        if (BackColor == clNone) {
            SetBackMode(cbmTransparent);
        } else if (ABrush->GetStyle() != bsSolid) {
            SetBackMode(cbmOpaque);
            SetBackColor(BackColor);
        }
    }
    // The existing gradient is only hidden, never created, when the brush has none.
    if (ABrush->HasGradient())
        GetGradient()->Assign(ABrush->GetGradient());
    else if (FGradient)
        FGradient->SetVisible(false);
}

void TZelCanvas::AssignBrush(TChartBrush* ABrush) {
    if (ABrush != nullptr) AssignBrush(ABrush, ABrush->GetColor(), ABrush->GetBackColor());
}

void TZelCanvas::AssignBrush(TChartBrush* ABrush, TColor Color) {
    // Here the brush's own colour becomes the background, so the pattern is drawn in Color over
    // it.
    if (ABrush != nullptr) AssignBrush(ABrush, Color, ABrush->GetColor());
}

void TZelCanvas::AssignBrushColor(TChartBrush* ABrush, TColor Color, TColor BackColor) {
    AssignBrush(ABrush, Color, BackColor);
}

void TZelCanvas::AssignVisiblePen(TPen* APen) {
    if (APen != nullptr) AssignVisiblePenColor(APen, APen->GetColor());
}

void TZelCanvas::AssignVisiblePenColor(TPen* APen, TColor Color) {
    if (APen == nullptr || Pen == nullptr) return;
    // Monochrome output forces a black pen.
    if (GetMonochrome()) Color = clBlack;
    // The class test walks the class chain: cheaper than a cast for a pen set per point.
    if (APen->InheritsFrom(TChartPen::StaticClass())) {
        auto* ChartPen = static_cast<TChartPen*>(APen);
        // An invisible chart pen becomes psClear and returns before any colour is applied.
        if (!ChartPen->Visible()) {
            if (Pen->GetStyle() != psClear) Pen->SetStyle(psClear);
            return;
        }
        // In this case the pen is built by ZelSetZelPen instead of Assign, and SetPenMode may then
        // set a raster operation on the device context.
        if (IsWindowsNT && !GetSupportsFullRotation()) {
            ZelSetZelPen(Pen, ChartPen, Color);
            SetPenMode(ChartPen);
            return;
        }
    }
    Pen->Assign(APen);
    Pen->SetColor(Color);
    if (ZelCheckPenWidth && Pen->GetStyle() != psSolid && Pen->GetWidth() == 1) Pen->SetWidth(0);
}

void TZelCanvas::SetPenMode(TChartPen* APen) {
    // Only pens wider than one pixel without round ends get a raster operation; otherwise the
    // device context's mode is left as it is.
    if (APen == nullptr || APen->GetWidth() <= 1 || APen->GetEndStyle() == esRound) return;
    if (HDC DC = GetHandle()) SetROP2(DC, PenModeToROP2(APen->GetMode()));
}

void TZelCanvas::SetInterCharSize(Integer Value) {
    HDC DC = GetHandle();
    // Needs a device handle; the spacing is written only when it differs from the current value.
    if (DC != nullptr && GetTextCharacterExtra(DC) != Value) SetTextCharacterExtra(DC, Value);
}

void TZelCanvas::AssignFont(TZelFont* AFont) {
    if (AFont == nullptr || Font == nullptr) return;
    // The source font's PixelsPerInch is overwritten with the canvas's before Assign, so its size
    // is taken at the target's resolution.
    AFont->PixelsPerInch = Font->PixelsPerInch;
    Font->Assign(AFont);
    if (UseFontZoom && FontZoom != 100)
        Font->SetSize(static_cast<Integer>(Round(Font->GetSize() * FontZoom * 0.01)));
    if (GetMonochrome()) Font->SetColor(clBlack);
    SetInterCharSize(AFont->GetInterCharSize());
    if (AFont->GradientObject() != nullptr)
        GetGradient()->Assign(AFont->GradientObject());
    else if (FGradient)
        FGradient->SetVisible(false);
    // CurrentFont feeds the effect sizes in TextWidth and TextHeight; LastCanvas gives the font a
    // link back to this canvas.
    CurrentFont = AFont;
    AFont->LastCanvas = this;
}

// ---- Text measuring ------------------------------------------------------------------------

namespace {

Integer EffectSize(TZelShadow* S, bool Horizontal) {
    if (S == nullptr || !S->Visible()) return 0;
    // Offsets can be negative, so their magnitude is used; hidden or absent effects add nothing.
    return std::abs(Horizontal ? S->GetHorizSize() : S->GetVertSize());
}

} // namespace

Integer TZelCanvas::TextWidth(const String& Text) {
    if (TargetCanvas == nullptr) return 0;
    // Example: an extent of 40 with a visible shadow of horizontal size -3 and a visible emboss of
    // 1 gives 40 + 3 + 1 = 44.
    Integer W = TargetCanvas->TextExtent(Text).cx;
    if (CurrentFont != nullptr) {
        W += EffectSize(CurrentFont->ShadowObject(), true);
        W += EffectSize(CurrentFont->EmbossObject(), true);
    }
    return W;
}

Integer TZelCanvas::TextHeight(const String& Text) {
    if (TargetCanvas == nullptr) return 0;
    Integer H = TargetCanvas->TextExtent(Text).cy;
    if (CurrentFont != nullptr) {
        H += EffectSize(CurrentFont->ShadowObject(), false);
        H += EffectSize(CurrentFont->EmbossObject(), false);
    }
    return H;
}

Integer TZelCanvas::GetFontHeight() {
    // The height of a single "W" serves as the line height, including effect sizes.
    return TextHeight("W");
}

void TZelCanvas::TextOut(Integer X, Integer Y, const String& Text, bool AllowHtml) {
    if (AllowHtml)
        HtmlTextOut(this, X, Y, Text);
    else
        TextOut(X, Y, Text);
}

// ---- Lines, arcs and frames ----------------------------------------------------------------

void TZelCanvas::Arc(Integer Left, Integer Top, Integer Right, Integer Bottom, Double StartAngle,
                     Double EndAngle) {
    // Integer halving: a width of 101 gives HW = 50, so the centre is at Left + 50.
    const Integer HW = (Right - Left) / 2;
    const Integer HH = (Bottom - Top) / 2;
    const Integer XC = Left + HW;
    const Integer YC = Top + HH;
    auto At = [&](Double A, Integer& X, Integer& Y) {
        const Double R = A * ZelPiStep;
        X = static_cast<Integer>(Round(HW * std::cos(R))) + XC;
        // Y is subtracted because screen Y grows downward, so increasing angles turn
        // counter-clockwise on screen; the angles are scaled by ZelPiStep before cos and sin.
        Y = YC - static_cast<Integer>(Round(HH * std::sin(R)));
    };
    Integer X3, Y3, X4, Y4;
    At(StartAngle, X3, Y3);
    At(EndAngle, X4, Y4);
    Arc(Left, Top, Right, Bottom, X3, Y3, X4, Y4);
}

void TZelCanvas::Frame3D(TRect& R, TColor TopColor, TColor BottomColor, Integer Width) {
    if (Pen != nullptr) {
        Pen->SetWidth(1);
        Pen->SetStyle(psSolid);
    }
    // Right and Bottom are pulled in by one so lines fall inside the rectangle, then restored. R
    // is left shrunk by Width on every side: (0,0,10,10) with Width 2 ends as (2,2,8,8).
    --R.Right;
    --R.Bottom;
    for (Integer i = 0; i < Width; ++i) {
        if (Pen != nullptr) Pen->SetColor(TopColor);
        const TPoint Top[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        // The abstract Polyline takes the index of the last point, so 2 draws all three points.
        Polyline(Top, 2);
        if (Pen != nullptr) Pen->SetColor(BottomColor);
        // The end is Left - 1 because LineTo omits its final pixel, so the bottom edge still
        // reaches the left column.
        const TPoint Bottom[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
        Polyline(Bottom, 2);
        InflateRect(R, -1, -1);
    }
    ++R.Right;
    ++R.Bottom;
}

void TZelCanvas::DoHorizLine(Integer X0, Integer X1, Integer Y) {
    MoveTo(X0, Y);
    LineTo(X1, Y);
}

void TZelCanvas::DoVertLine(Integer X, Integer Y0, Integer Y1) {
    MoveTo(X, Y0);
    LineTo(X, Y1);
}

void TZelCanvas::Line(Integer X0, Integer Y0, Integer X1, Integer Y1) {
    MoveTo(X0, Y0);
    LineTo(X1, Y1);
}

void TZelCanvas::Rectangle(const TRect& R) {
    Rectangle(R.Left, R.Top, R.Right, R.Bottom);
}
void TZelCanvas::DoRectangle(const TRect& R) {
    Rectangle(R.Left, R.Top, R.Right, R.Bottom);
}
void TZelCanvas::Ellipse(const TRect& R) {
    Ellipse(R.Left, R.Top, R.Right, R.Bottom);
}
void TZelCanvas::RoundRect(const TRect& R, Integer X, Integer Y) {
    RoundRect(R.Left, R.Top, R.Right, R.Bottom, X, Y);
}
void TZelCanvas::LineTo(const TPoint& P) {
    LineTo(P.X, P.Y);
}
void TZelCanvas::MoveTo(const TPoint& P) {
    MoveTo(P.X, P.Y);
}
void TZelCanvas::Line(const TPoint& P0, const TPoint& P1) {
    Line(P0.X, P0.Y, P1.X, P1.Y);
}

void TZelCanvas::Polyline(const TPointArray& Points) {
    // Converts the point count to the last-point index the abstract overloads expect; empty input
    // draws nothing.
    if (!Points.empty()) Polyline(Points.data(), static_cast<Integer>(Points.size()) - 1);
}
void TZelCanvas::Polyline(std::initializer_list<TPoint> Points) {
    if (Points.size() > 0) Polyline(Points.begin(), static_cast<Integer>(Points.size()) - 1);
}
void TZelCanvas::Polygon(const TPointArray& Points) {
    if (!Points.empty()) Polygon(Points.data(), static_cast<Integer>(Points.size()) - 1);
}
void TZelCanvas::Polygon(std::initializer_list<TPoint> Points) {
    if (Points.size() > 0) Polygon(Points.begin(), static_cast<Integer>(Points.size()) - 1);
}
void TZelCanvas::ClipPolygon(const TPointArray& Points, bool Inverted) {
    const Integer N = static_cast<Integer>(Points.size());
    // This overload passes both the last index and the count.
    ClipPolygon(Points.data(), N - 1, N, Inverted);
}

// ---- Arrows --------------------------------------------------------------------------------

TPointArray TZelCanvas::GetArrowPoints(Double Percent, const TPoint& From, const TPoint& To,
                                       Integer ArrowWidth, Integer ArrowHeight) {
    TPointArray Result;
    const Double dx = Double(To.X) - From.X;
    // Y is flipped so (dx, dy) is the direction in ordinary upward-Y terms; C and Sn are its
    // cosine and sine.
    const Double dy = Double(From.Y) - To.Y;
    const Double D = std::sqrt(dx * dx + dy * dy);
    // Coincident points, or a distance that is not a number, yield an empty array, which Arrow
    // treats as nothing to draw.
    if (!(D > 0)) return Result;
    // The head length is capped at the rounded arrow length, so a short arrow is all head.
    const Double L = std::min<Double>(ArrowHeight, Double(Round(D)));
    // S is half the shaft width: ArrowWidth 20 at Percent 50 gives 5, a shaft 10 wide.
    const Double S = ArrowWidth * 0.005 * Percent;
    const Double C = dx / D, Sn = dy / D;
    // P measures distance along the arrow and Q across it; Back is the inverse rotation to screen
    // coordinates.
    auto P = [&](const TPoint& Pt) { return Pt.X * C - Pt.Y * Sn; };
    auto Q = [&](const TPoint& Pt) { return Pt.X * Sn + Pt.Y * C; };
    auto Back = [&](Double p, Double q) {
        return TPoint{static_cast<Integer>(Round(p * C + q * Sn)),
                      static_cast<Integer>(Round(-p * Sn + q * C))};
    };
    const Double qT = Q(To), pT = P(To), pF = P(From);
    const Double HalfW = ArrowWidth / 2.0;
    // Seven points outline the arrow in order: the shaft corners at From, the shaft corners at the
    // head base, one head wing, the tip, and the other wing.
    Result = {Back(pF, qT + S),
              Back(pF, qT - S),
              Back(pT - L, qT - S),
              Back(pT - L, qT - HalfW),
              To,
              Back(pT - L, qT + HalfW),
              Back(pT - L, qT + S)};
    return Result;
}

void TZelCanvas::Arrow(bool Filled, Double Percent, const TPoint& From, const TPoint& To,
                       Integer ArrowWidth, Integer ArrowHeight) {
    const TPointArray P = GetArrowPoints(Percent, From, To, ArrowWidth, ArrowHeight);
    if (P.empty()) return;
    if (Filled) {
        Polygon(P);
    } else {
        Line(From, To);
        // P[5] and P[3] are the two head wings, so an unfilled arrow is a shaft plus two barbs.
        Line(To, P[5]);
        Line(To, P[3]);
    }
}

// ---- Blending ------------------------------------------------------------------------------

TZelBlend* TZelCanvas::BeginBlending(const TRect& R, int8_t Transparency) {
    // Only the low seven bits are kept, giving 0 to 127: 50 stays 50, while -1 becomes 127.
    BlendTransparency = static_cast<Byte>(Transparency & 127);
    // The caller receives a new object and must pass it to EndBlending, which deletes it.
    return new TZelBlend(this, R);
}

void TZelCanvas::EndBlending(TZelBlend* Blend) {
    if (Blend != nullptr) {
        Blend->DoBlend(static_cast<int8_t>(BlendTransparency));
        delete Blend;
    }
    // Reset even for a null blend, so later drawing is not treated as blended.
    BlendTransparency = 0;
}
