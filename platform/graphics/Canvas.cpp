/*
 * Wraps a device context together with a pen, a brush and a font, and tracks in FState which of
 * them are selected into it. A drawing method calls Changing, then RequiredState with the flags it
 * needs, then draws and calls Changed. RequiredState creates the handle through the overridable
 * CreateHandle and selects only the objects not yet valid. When a pen, brush or font changes, its
 * flag is cleared and a stock object takes its place, so the next drawing reselects it. SetHandle
 * and destruction deselect all three, so the context does not keep the canvas's objects.
 */
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/GraphicsErrors.h"

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {
    // The three objects report changes to this canvas, which only drops their selection; the new
    // state is selected at the next drawing.
    FPen->OnChange = TNotifyEvent::Method<&TCanvas::PenChanged>(this);
    FBrush->OnChange = TNotifyEvent::Method<&TCanvas::BrushChanged>(this);
    FFont->OnChange = TNotifyEvent::Method<&TCanvas::FontChanged>(this);
}

// Clearing the handle deselects the pen, brush and font before they are destroyed with the canvas.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::GetHandle() {
    // Callers may draw straight on the handle, so OnChanging fires and the handle comes back in
    // the state csAllValid asks for.
    Changing();
    RequiredState(csAllValid);
    return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
    if (FHandle == Value)
        return;
    if (FHandle)
        DeselectHandles();
    FHandle = Value;
    // A new handle starts with only the handle valid, so pen, brush and font are selected into it
    // again before its first drawing.
    FState = Value ? csHandleValid : 0;
}

void TCanvas::CreateHandle() {
    // The base canvas has no device; subclasses that can draw supply a handle here.
    throw EInvalidGraphicOperation("Canvas does not allow drawing");
}

void TCanvas::DeselectHandles() {
    if (!FHandle)
        return;
    // Stock objects replace the canvas's own so those can be deleted or changed while the DC
    // lives; all three are swapped together when any of them is valid.
    if (FState & (csPenValid | csBrushValid | csFontValid)) {
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
        FState &= static_cast<Byte>(~(csPenValid | csBrushValid | csFontValid));
    }
}

void TCanvas::RequiredState(Byte ReqState) {
    // Prepare runs on every call while a handle exists, so a subclass can refresh its device
    // before each use; the bitmap canvas retargets it here.
    if (FHandle)
        Prepare();
    // Only the requested flags that are not yet valid are acted on. Example: with handle and pen
    // valid, a request for handle, pen and brush selects just the brush.
    Byte needed = ReqState & static_cast<Byte>(~FState);
    if (!needed)
        return;
    if (needed & csHandleValid) {
        CreateHandle();
        // A subclass that leaves the handle unset makes drawing fail rather than use a null DC.
        if (!FHandle)
            throw EInvalidGraphicOperation("Canvas does not allow drawing");
        FState |= csHandleValid;
        Prepare();
    }
    if (needed & csFontValid)
        CreateFont();
    if (needed & csPenValid)
        CreatePen();
    if (needed & csBrushValid)
        CreateBrush();
}

void TCanvas::CreatePen() {
    SelectObject(FHandle, FPen->GetHandle());
    // The pen's mode goes with it as the raster operation, so a change of mode takes effect when
    // the pen is reselected.
    SetROP2(FHandle, PenModeToROP2(FPen->GetMode()));
    FState |= csPenValid;
}

void TCanvas::CreateBrush() {
    SelectObject(FHandle, FBrush->GetHandle());
    // ColorToRGB resolves system colours; the high byte is dropped before the value is used as a
    // COLORREF.
    const COLORREF c = static_cast<COLORREF>(ColorToRGB(FBrush->GetColor())) & 0xFFFFFF;
    if (FBrush->GetStyle() == bsSolid) {
        SetBkColor(FHandle, c);
        SetBkMode(FHandle, OPAQUE);
    } else {
        // Hatches are drawn over what is there; the background is the inverse colour so that
        // an opaque hatch set later by the caller stays visible.
        SetBkColor(FHandle, ~c & 0xFFFFFF);
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState |= csBrushValid;
}

void TCanvas::CreateFont() {
    SelectObject(FHandle, FFont->GetHandle());
    // The text colour follows the font colour each time the font is reselected.
    SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())) & 0xFFFFFF);
    FState |= csFontValid;
}

void TCanvas::PenChanged(TObject*) {
    // A changed pen is swapped for a stock pen at once, so the DC does not hold a handle the pen
    // may replace; the brush and font handlers below work the same way.
    if (FState & csPenValid) {
        FState &= static_cast<Byte>(~csPenValid);
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged(TObject*) {
    if (FState & csBrushValid) {
        FState &= static_cast<Byte>(~csBrushValid);
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    }
}

void TCanvas::FontChanged(TObject*) {
    if (FState & csFontValid) {
        FState &= static_cast<Byte>(~csFontValid);
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

void TCanvas::Changing() {
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange)
        OnChange(this);
}

TPoint TCanvas::GetPenPos() {
    RequiredState(csHandleValid);
    TPoint p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

void TCanvas::SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }

void TCanvas::MoveTo(Integer X, Integer Y) {
    RequiredState(csHandleValid);
    // Moving the current position draws nothing, so no change events fire.
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
    Changing();
    // The brush is selected too, even though a line only uses the pen.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, Integer Count) {
    // A null or empty point list draws nothing and fires no events.
    if (!Points || Count <= 0)
        return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polygon(FHandle, Points, Count);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    Polygon(Points.data(), static_cast<Integer>(Points.size()));
}

void TCanvas::Polygon(std::initializer_list<TPoint> Points) {
    Polygon(Points.begin(), static_cast<Integer>(Points.size()));
}

void TCanvas::Polyline(const TPoint* Points, Integer Count) {
    if (!Points || Count <= 0)
        return;
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polyline(FHandle, Points, Count);
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    Polyline(Points.data(), static_cast<Integer>(Points.size()));
}

void TCanvas::Polyline(std::initializer_list<TPoint> Points) {
    Polyline(Points.begin(), static_cast<Integer>(Points.size()));
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                  Integer X4, Integer Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                  Integer X4, Integer Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                    Integer X4, Integer Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::FillRect(const TRect& R) {
    Changing();
    // Only the brush is needed, and FillRect is given its handle directly.
    RequiredState(csHandleValid | csBrushValid);
    ::FillRect(FHandle, &R, FBrush->GetHandle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::FrameRect(FHandle, &R, FBrush->GetHandle());
    Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOut(FHandle, X, Y, static_cast<UINT>(TextFlags), nullptr, Text.data(),
               static_cast<UINT>(Text.size()), nullptr);
    TSize sz;
    GetTextExtentPoint32(FHandle, Text.data(), static_cast<Integer>(Text.size()), &sz);
    // Afterwards the current position is at the text's right end: text 40 units wide drawn at X 10
    // leaves it at X 50, with Y unchanged.
    MoveToEx(FHandle, X + sz.cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& R, Integer X, Integer Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The text is clipped to R, and R is filled with the background colour unless the brush is
    // bsClear.
    UINT options = ETO_CLIPPED | static_cast<UINT>(TextFlags);
    if (FBrush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOut(FHandle, X, Y, options, &R, Text.data(), static_cast<UINT>(Text.size()),
               nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
    // Measuring draws nothing, so no events fire; only the handle and font are needed.
    RequiredState(csHandleValid | csFontValid);
    TSize sz;
    GetTextExtentPoint32(FHandle, Text.data(), static_cast<Integer>(Text.size()), &sz);
    return sz;
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
    // A null or empty graphic draws nothing and fires no events.
    if (!Graphic || Graphic->GetEmpty())
        return;
    Changing();
    RequiredState(csHandleValid);
    // At natural size the graphic fills X..X+Width by Y..Y+Height.
    Graphic->Draw(this, Rect(X, Y, X + Graphic->GetWidth(), Y + Graphic->GetHeight()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty())
        return;
    Changing();
    RequiredState(csHandleValid);
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas)
        return;
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The source handle is fetched through GetHandle, so the source canvas's OnChanging fires too.
    // A reversed rectangle gives negative extents, which StretchBlt mirrors.
    HDC src = Canvas->GetHandle();
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top, src,
               Source.Left, Source.Top, Source.Right - Source.Left, Source.Bottom - Source.Top,
               static_cast<DWORD>(CopyMode));
    Changed();
}

TRect TCanvas::GetClipRect() {
    RequiredState(csHandleValid);
    TRect r;
    GetClipBox(FHandle, &r);
    return r;
}

TColor TCanvas::GetPixel(Integer X, Integer Y) {
    RequiredState(csHandleValid);
    // Reading a pixel changes nothing, so no events fire; the COLORREF is returned as a TColor
    // unchanged.
    COLORREF c = ::GetPixel(FHandle, X, Y);
    return static_cast<TColor>(c);
}

void TCanvas::SetPixel(Integer X, Integer Y, TColor Value) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    ::SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)) & 0xFFFFFF);
    Changed();
}
