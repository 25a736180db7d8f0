// Series marks: remembered positions, per-point items, the marks' settings, the drawing of
// one box with its arrow, symbol and text, the anti-overlap shift, the hit test and the
// stored "Items".
#include "chart/core/engine/Marks.h"
#include "chart/canvas/canvas/Geometry.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/Utils.h"

#include <cmath>

// ---- Positions ---------------------------------------------------------------------------------

void TSeriesMarkPosition::Assign(TSeriesMarkPosition* Source) {
    // Every field is copied, Custom included, so a copy keeps the flag of its source.
    ArrowFrom = Source->ArrowFrom;
    ArrowFix = Source->ArrowFix;
    ArrowTo = Source->ArrowTo;
    Custom = Source->Custom;
    Height = Source->Height;
    LeftTop = Source->LeftTop;
    Width = Source->Width;
    MidPoint = Source->MidPoint;
    HasMid = Source->HasMid;
}

// Frees every owned entry before the list goes.
TSeriesMarksPositions::~TSeriesMarksPositions() {
    TSeriesMarksPositions::Clear();
}

// A negative index throws; otherwise the list grows with empty entries until Index exists, and a
// missing entry is made before the copy.
void TSeriesMarksPositions::Put(Integer Index, TSeriesMarkPosition* Position) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    while (Count() <= Index)
        Add(nullptr);
    auto* P = static_cast<TSeriesMarkPosition*>(TList::Get(Index));
    if (P == nullptr) {
        P = new TSeriesMarkPosition();
        TList::Put(Index, P);
    }
    P->Custom = true;
    P->Assign(Position);
}

// An index beyond the list, or an empty entry, is left alone; the entry keeps its box and only its
// flag changes.
void TSeriesMarksPositions::Automatic(Integer Index) {
    if (TSeriesMarkPosition* P = Get(Index)) P->Custom = false;
}

// Indices out of range are ignored; removing the entry shifts the later ones down by one.
void TSeriesMarksPositions::DeletePosition(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    delete Get(Index);
    Delete(Index);
}

bool TSeriesMarksPositions::ExistCustom() const {
    for (Integer I = 0; I < Count(); ++I)
        if (TSeriesMarkPosition* P = Get(I); P != nullptr && P->Custom) return true;
    return false;
}

// Entries may be null, and deleting null does nothing, so every slot is visited before the list is
// emptied.
void TSeriesMarksPositions::Clear() {
    for (Integer I = 0; I < Count(); ++I)
        delete Get(I);
    TList::Clear();
}

// With Width 40, Height 20, X 100 and Y 50 the box gets LeftTop (80, 31), so its last row, 31 + 20
// - 1, is 50. The arrow collapses to the single point (X, Y).
void TSeriesMarksPositions::MoveTo(TSeriesMarkPosition* Position, Integer X, Integer Y) {
    Position->ArrowTo = {X, Y};
    Position->ArrowFrom = Position->ArrowTo;
    Position->LeftTop.X = X - Position->Width / 2;
    Position->LeftTop.Y = Y - Position->Height + 1;
    // Only an existing symbol follows, keeping its size and sitting 2 pixels in from the box's
    // corner; the symbol is not made here.
    if (Marks != nullptr && Marks->HasSymbol()) {
        TRect& S = Marks->GetSymbol()->ShapeBounds;
        const Integer W = S.Right - S.Left, H = S.Bottom - S.Top;
        S.Left = Position->LeftTop.X + 2;
        S.Top = Position->LeftTop.Y + 2;
        S.Right = S.Left + W;
        S.Bottom = S.Top + H;
    }
}

// ---- Items -------------------------------------------------------------------------------------

TMarksItem::TMarksItem(TCustomZelPanel* Panel) : TZelCustomShape(Panel) {}

TMarksItem::~TMarksItem() {
    delete FText;
}

// A freshly made list counts as unset; only a later change reported through OnChange sets TextSet.
TStringList* TMarksItem::GetText() {
    if (FText == nullptr) {
        FText = new TStringList();
        TextSet = false;
        FText->OnChange = TNotifyEvent::Method<&TMarksItem::TextChanged>(this);
    }
    return FText;
}

void TMarksItem::SetText(TStringList* Value) {
    // Freeing the list also clears TextSet and repaints.
    if (Value == nullptr) {
        delete FText;
        FText = nullptr;
        TextSet = false;
        Repaint();
    } else {
        GetText()->Assign(Value);
    }
}

void TMarksItem::TextChanged(TObject* Sender) {
    (void)Sender;
    TextSet = true;
    Repaint();
}

// Gradient is never written for an item, and Text only once its list exists.
void TMarksItem::Publish(TPublisher<TMarksItem>& P) {
    using T = TMarksItem;
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clInfoBk);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>([](T*) {
        return false;
    });
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Text", &T::GetText, &T::SetText).StoredBy<T>(&T::HasText);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
}

TMarksItems::~TMarksItems() {
    // Marks is cleared first so the Clear below does not repaint the marks.
    Marks = nullptr;
    TMarksItems::Clear();
}

TMarksItem* TMarksItems::Get(Integer Index) {
    // A negative index throws; the padding entries stay null.
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    while (Count() <= Index)
        Add(nullptr);
    auto* Item = static_cast<TMarksItem*>(TList::Get(Index));
    if (Item == nullptr) {
        // A new item takes the marks' chart and colour, and the marks' shadow and emboss defaults
        // of gray and 3, each keeping its own visibility.
        Item = new TMarksItem(Marks != nullptr ? Marks->GetParentChart() : nullptr);
        Item->SetColor(clInfoBk);
        if (Marks != nullptr) {
            Marks->InitEmboss(Item->GetEmboss());
            Marks->InitShadow(Item->GetShadow());
        }
        Put(Index, Item);
    }
    return Item;
}

void TMarksItems::Clear() {
    // Find reads each slot without making items, so null padding costs nothing.
    for (Integer I = 0; I < Count(); ++I)
        delete Find(I);
    TList::Clear();
    if (Marks != nullptr) Marks->Repaint();
}

// ---- TSeriesMarks: settings --------------------------------------------------------------------

TSeriesMarks::TSeriesMarks(TChartSeries* ASeries) : TZelCustomShape(nullptr), FSeries(ASeries) {
    // Positions and items get these marks as owner; the margins repaint this shape when they
    // change.
    FPositions = new TSeriesMarksPositions(this);
    FItems = new TMarksItems(this);
    FMargins = new TMargins(this);
    // Marks use 20 for Left and Right, which also becomes the value that counts as unchanged.
    FMargins->SetDefaultHoriz(20);
    InitShadow(GetShadow());
    // Each gradient value and its Default field are set in pairs so that they agree.
    TZelGradient* G = GetGradient();
    G->SetDirection(gdRightLeft);
    G->DefaultDirection = gdRightLeft;
    G->SetEndColor(clWhite);
    G->DefaultEndColor = clWhite;
    G->SetStartColor(clSilver);
    G->DefaultStartColor = clSilver;
    SetColor(clInfoBk);
    // Marks start hidden here; Publish writes Visible whatever its value.
    SetVisible(false);
}

TSeriesMarks::~TSeriesMarks() {
    delete FMargins;
    delete FSymbol;
    delete FCallout;
    delete FPositions;
    // Items are detached before their deletion so that their Clear does not repaint the marks
    // being destroyed.
    FItems->Marks = nullptr;
    delete FItems;
}

void TSeriesMarks::InitShadow(TZelShadow* AShadow) {
    // The shadow keeps whether it is shown; its colour becomes gray and its size 3.
    AShadow->InitValues(AShadow->GetVisible(), clGray, 3);
}

void TSeriesMarks::InitEmboss(TZelEmboss* AEmboss) {
    AEmboss->InitValues(AEmboss->GetVisible(), clGray, 3);
}

void TSeriesMarks::SetParent(TCustomZelPanel* Value) {
    TZelCustomShape::SetParent(Value);
    if (FCallout != nullptr) FCallout->SetParent(Value);
    if (FSymbol != nullptr) FSymbol->SetParent(Value);
    // Find visits only existing items, so reparenting never creates one.
    for (Integer I = 0; I < FItems->Count(); ++I)
        if (TMarksItem* Item = FItems->Find(I)) Item->SetParent(Value);
}

void TSeriesMarks::RepaintSeries() {
    // The series repaints as a whole when there is one; otherwise only this shape repaints.
    if (FSeries != nullptr)
        FSeries->Repaint();
    else
        Repaint();
}

void TSeriesMarks::SetSeriesBool(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    RepaintSeries();
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RepaintSeries();
}

void TSeriesMarks::SetAngle(Integer Value) {
    if (FAngle == Value) return;
    FAngle = Value;
    RepaintSeries();
}

void TSeriesMarks::SetDrawEvery(Integer Value) {
    // Marks go to points whose index is a multiple of it: below 1 there is none to divide by.
    Value = std::max<Integer>(Value, 1);
    // After clamping, 0 and -3 both become 1; Clicked takes indices modulo this value, so it must
    // be at least 1.
    if (FDrawEvery == Value) return;
    FDrawEvery = Value;
    RepaintSeries();
}

void TSeriesMarks::SetTextAlign(TAlignment Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    // Unlike the series-level settings, only this shape repaints.
    Repaint();
}

TMarksCallout* TSeriesMarks::GetCallout() {
    if (FCallout == nullptr) {
        TCustomZelPanel* Panel = GetParentChart();
        // Automatic repaint is off while the callout is made and parented, and it is restored
        // afterwards; with no panel nothing is switched.
        const bool Old = Panel != nullptr && Panel->AutoRepaint;
        if (Panel != nullptr) Panel->AutoRepaint = false;
        FCallout = new TMarksCallout(FSeries);
        FCallout->SetParent(Panel);
        if (Panel != nullptr) Panel->AutoRepaint = Old;
    }
    return FCallout;
}

void TSeriesMarks::SetCallout(TCallout* Value) {
    // Null frees the callout, which is made again on the next read. Another callout is copied into
    // this one, which is made first when needed.
    if (Value == nullptr) {
        delete FCallout;
        FCallout = nullptr;
    } else {
        GetCallout()->Assign(Value);
    }
}

void TSeriesMarks::MakeClassCallout(Integer ArrowLength) {
    // The length goes through SetArrowLength, which makes the callout through GetCallout.
    DefaultArrowLength = ArrowLength;
    SetArrowLength(ArrowLength);
    FClassCallout = true;
}

TSeriesMarksSymbol* TSeriesMarks::GetSymbol() {
    if (FSymbol == nullptr) FSymbol = new TSeriesMarksSymbol(GetParentChart());
    return FSymbol;
}

void TSeriesMarks::SetSymbol(TSeriesMarksSymbol* Value) {
    if (Value == nullptr) {
        delete FSymbol;
        FSymbol = nullptr;
    } else {
        GetSymbol()->Assign(Value);
    }
}

TZelCustomShape* TSeriesMarks::MarkItem(Integer Index) {
    // Find is used so that drawing a point never makes an item for it.
    if (TMarksItem* Item = FItems->Find(Index)) return Item;
    return this;
}

void TSeriesMarks::ResetPositions() {
    // Entries stay with their boxes and only the Custom flag drops, so the next draw remembers
    // fresh places.
    for (Integer I = 0; I < FPositions->Count(); ++I)
        FPositions->Automatic(I);
    RepaintSeries();
}

void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition* Position) {
    if (FCallout != nullptr) FCallout->ApplyArrowLength(Position);
}

void TSeriesMarks::Clear() {
    FPositions->Clear();
    if (!FItems->Loaded && FItems->Count() > 0) FItems->Clear();
}

void TSeriesMarks::Assign(TPersistent* Source) {
    // Only another marks object copies these fields; the base Assign at the end runs for any
    // source.
    if (auto* S = dynamic_cast<TSeriesMarks*>(Source)) {
        FAngle = S->FAngle;
        if (S->FCallout == nullptr && FClassCallout) {
            // A series whose class makes the callout has one whatever it copies: a layout
            // cannot say that a series has none, and one read from it would have its class'.
            SetCallout(nullptr);
            MakeClassCallout(DefaultArrowLength);
        } else {
            SetCallout(S->FCallout);
        }
        FClip = S->FClip;
        FDrawEvery = S->FDrawEvery;
        FStyle = S->FStyle;
        FMargins->Assign(S->FMargins);
        FMultiLine = S->FMultiLine;
        SetSymbol(S->FSymbol);
        FTextAlign = S->FTextAlign;
        FOnTop = S->FOnTop;
        // Items are rebuilt: the source's existing items are copied to the same index, and its
        // empty slots become null padding through Get.
        FItems->Clear();
        for (Integer I = 0; I < S->FItems->Count(); ++I)
            if (TMarksItem* Item = S->FItems->Find(I)) FItems->Get(I)->Assign(Item);
    }
    TZelCustomShape::Assign(Source);
}

// ---- Using and drawing positions ---------------------------------------------------------------

void TSeriesMarks::UsePosition(Integer Index, TSeriesMarkPosition* Position) {
    // Padding and making the entry use the raw TList::Put, so a new entry starts with Custom
    // false.
    while (FPositions->Count() <= Index)
        FPositions->Add(nullptr);
    auto* Stored = FPositions->Get(Index);
    if (Stored == nullptr) {
        Stored = new TSeriesMarkPosition();
        FPositions->TList::Put(Index, Stored);
    }
    // A custom entry replaces the computed place; an automatic entry is overwritten by it, so it
    // always holds the last computed place.
    if (Stored->Custom) {
        // A fixed arrow start stays at the computed point.
        const TPoint From = Position->ArrowFrom;
        const bool Fix = Position->ArrowFix;
        Position->Assign(Stored);
        if (Fix) Position->ArrowFrom = From;
    } else {
        Stored->Assign(Position);
    }
}

void TSeriesMarks::InternalDraw(Integer Index, TColor AColor, const String& Text,
                                TSeriesMarkPosition* Position) {
    // The position is settled first, so the box, arrow and text use the remembered place.
    UsePosition(Index, Position);
    DrawItem(MarkItem(Index), AColor, Text, Position);
}

TPoint TSeriesMarks::ConvertTo2D(const TPoint& ArrowTo, const TPoint& Point) {
    TCustomZelPanel* Panel = GetParentChart();
    // No projection is needed without a panel, in 2D, without a canvas, or when the canvas draws
    // 3D text itself.
    if (Panel == nullptr || !Panel->View3D() || Panel->Canvas() == nullptr ||
        Panel->Canvas()->GetSupports3DText())
        return Point;
    // Point moves by the shift the projection gives ArrowTo: ArrowTo (100, 50) projected to (110,
    // 42) moves Point (80, 31) to (90, 23).
    const TPoint P = Panel->Canvas()->Calculate3DPosition(ArrowTo.X, ArrowTo.Y, ZPosition);
    // Points far off the chart (huge values) stay within the pixel range.
    return TPoint{RoundToPixel(Double(P.X) + Point.X - ArrowTo.X),
                  RoundToPixel(Double(P.Y) + Point.Y - ArrowTo.Y)};
}

void TSeriesMarks::DrawItem(TZelCustomShape* Shape, TColor AColor, const String& Text,
                            TSeriesMarkPosition* Position) {
    TCustomZelPanel* Panel = GetParentChart();
    if (Panel == nullptr || Panel->Canvas() == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    // Angles wrap by remainder: 450 draws as 90, and a negative angle stays negative.
    const Integer Angle = FAngle % 360;

    // The callout is drawn before the box, so the box is painted over it; it draws when it or its
    // arrow is visible.
    if (FCallout != nullptr && (FCallout->GetVisible() || FCallout->GetArrow()->Visible()))
        FCallout->Draw(AColor, Position->ArrowFrom, Position->MidPoint, Position->ArrowTo,
                       ZPosition, Position->HasMid);

    // A transparent shape gets a clear brush; otherwise the canvas takes the shape's brush and
    // colour.
    if (Shape->GetTransparent()) {
        C->Brush->SetStyle(bsClear);
        C->SetBackMode(cbmTransparent);
    } else {
        C->AssignBrush(Shape->GetBrush(), Shape->GetColor());
    }
    C->AssignVisiblePen(Shape->GetPen());

    // Position itself is changed here: LeftTop is replaced by its projected place.
    Position->LeftTop = ConvertTo2D(Position->ArrowTo, Position->LeftTop);
    TRect R = Position->Bounds();
    if (Position->Custom) {
        // Custom positions are kept relative to the chart's drawing rectangle.
        R.Left += Panel->ChartBounds.Left;
        R.Right += Panel->ChartBounds.Left;
        R.Top += Panel->ChartBounds.Top;
        R.Bottom += Panel->ChartBounds.Top;
    }
    Shape->DrawRectRotated(R, Angle, ZPosition);

    // With a font height of 16 and R starting at (80, 31), the symbol's box is (84, 34, 95, 45),
    // sized to the font.
    const bool WithSymbol = FSymbol != nullptr && FSymbol->ShouldDraw();
    if (WithSymbol) {
        FSymbol->SetColor(AColor);
        FSymbol->SetTransparent(false);
        const Integer F = C->GetFontHeight();
        // The symbol's own box moves here, so its width below is the drawn one.
        FSymbol->ShapeBounds = TRect{R.Left + 4, R.Top + 3, R.Left + F - 1, R.Top + F - 2};
        FSymbol->DrawRectRotated(FSymbol->ShapeBounds, Angle, ZPosition);
    }

    // The text goes over the box with no background of its own.
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    // The text area starts 2 pixels in, and further in by the symbol's width plus 4 when a symbol
    // is drawn.
    R.Left += 2;
    if (WithSymbol) R.Left += FSymbol->GetWidth() + 4;

    C->AssignFont(Shape->GetFont());
    // FontSeriesColor paints the text in the point's colour instead of the font's.
    if (FFontSeriesColor) C->Font->SetColor(AColor);
    DrawText(R, Text);
}

void TSeriesMarks::DrawText(const TRect& R, const String& Text) {
    TCustomZelPanel* Panel = GetParentChart();
    if (Panel == nullptr || Panel->Canvas() == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    const Integer Angle = FAngle % 360;
    // The centre is taken inside the margins: R (80, 31, 140, 51) with margins of 4, 2, 4 and 2
    // gives CX = (84 + 136) / 2 = 110 and CY = (33 + 49) / 2 = 41.
    const Integer SL = FMargins->SizeLeft, ST = FMargins->SizeTop;
    const Integer SR = FMargins->SizeRight, SB = FMargins->SizeBottom;
    const Integer CX = (R.Left + SL + R.Right - SR) / 2;
    const Integer CY = (R.Top + ST + R.Bottom - SB) / 2;
    Integer X = CX;
    // Left and right alignment anchor at the margin edges; centred text keeps CX.
    switch (FTextAlign) {
    case taCenter: C->SetTextAlign(ZelTA_CENTER); break;
    case taLeftJustify:
        C->SetTextAlign(ZelTA_LEFT);
        X = R.Left + SL;
        break;
    case taRightJustify:
        C->SetTextAlign(ZelTA_RIGHT);
        X = R.Right - SR;
        break;
    }
    // HTML text is drawn in one call from the top margin, without line splitting, rotation or 3D.
    if (GetTextFormat() == ttfHtml) {
        C->TextOut(X, R.Top + ST, Text, true);
        return;
    }
    const Integer F = C->GetFontHeight();
    // Half the extra pen width, rounded down, moves the lines below a thick frame: width 3 gives
    // 1, and widths 1 and 2 give 0.
    const Integer FrameShift = GetPen()->Visible() ? (GetPen()->GetWidth() - 1) / 2 : 0;
    const bool Text3D = C->GetSupports3DText();
    Integer I = 0;
    size_t Start = 0;
    // The loop runs while Start is at most the length, so empty text still draws one empty line
    // and a trailing separator adds an empty last line; after the last line Start passes the end.
    while (Start <= Text.size()) {
        size_t End = Text.find(ZelLineSeparator, Start);
        if (End == String::npos) End = Text.size();
        const String Line = Text.substr(Start, End - Start);
        Integer LX, LY;
        // Unrotated lines stack one font height apart below the top margin.
        if (Angle == 0) {
            LX = X;
            LY = R.Top + ST + I * F + FrameShift;
        } else {
            // For rotated text D is a signed offset from the centre, which the sine and cosine of
            // A turn into X and Y: with I 0, R.Bottom 51, SB 2 and CY 41, D is 0 - 12 + 0 = -12.
            const Double A = Angle * ZelPiStep;
            const Integer D = I * F - (R.Bottom + SB - CY) + FrameShift;
            LX = static_cast<Integer>(std::nearbyint(D * std::sin(A))) + CX;
            LY = static_cast<Integer>(std::nearbyint(D * std::cos(A))) + CY;
            // At exactly 90 the line moves one pixel to the right.
            if (Angle == 90) ++LX;
        }
        // Canvases with 3D text get the line at depth ZPosition - 2; other canvases rotate it in
        // 2D, even at angle 0.
        if (Text3D) {
            if (Angle == 0)
                C->TextOut3D(LX, LY, ZPosition - 2, Line);
            else
                C->RotateLabel3D(LX, LY, ZPosition - 2, Line, Angle);
        } else {
            C->RotateLabel(LX, LY, Line, Angle);
        }
        ++I;
        Start = End + 1;
    }
}

// ---- Anti-overlap, hit test, widths ------------------------------------------------------------

bool ZelRectIntersects(TRect& Dest, const TRect& R1, const TRect& R2) {
    return IntersectRect(Dest, R1, R2) != 0;
}

bool ZelRectIntersects(const TRect& R1, const TRect& R2) {
    // Dest is a scratch rectangle that the caller does not need.
    TRect Dest;
    return ZelRectIntersects(Dest, R1, R2);
}

TRect TSeriesMarks::OverlapBox(Integer Index, TSeriesMarkPosition* Position) {
    // The box grows right and down by the frame width: Width 40, Height 20 and a 1-pixel pen give
    // 41 by 21.
    TRect R = Position->Bounds();
    TZelCustomShape* Shape = MarkItem(Index);
    if (Shape->GetPen()->Visible()) {
        R.Right += Shape->GetPen()->GetWidth();
        R.Bottom += Shape->GetPen()->GetWidth();
    }
    // A visible positive shadow offset widens the box on that side.
    if (TZelShadow* S = Shape->GetShadow(); S->Visible()) {
        const Integer H = S->GetHorizSize(), V = S->GetVertSize();
        if (H > 0)
            R.Right += H;
        else
            R.Left -= H;
        if (V > 0)
            R.Bottom += V;
        else
            R.Top -= V;
    }
    // The emboss tested here belongs to the marks themselves, whichever shape draws the point.
    if (HasEmboss() && GetEmboss()->Visible()) {
        const Integer H = GetEmboss()->GetHorizSize(), V = GetEmboss()->GetVertSize();
        if (H > 0)
            R.Left += H;
        else
            R.Right -= H;
        if (V > 0)
            R.Top += V;
        else
            R.Bottom -= V;
    }
    // The final box keeps its size but moves with the 3D projection of the arrow's end.
    const TPoint P = ConvertTo2D(Position->ArrowTo, TPoint{R.Left, R.Top});
    return TRect{P.X, P.Y, RoundToPixel(Double(P.X) + R.Right - R.Left),
                 RoundToPixel(Double(P.Y) + R.Bottom - R.Top)};
}

void TSeriesMarks::AntiOverlap(Integer First, Integer ValueIndex, TSeriesMarkPosition* Position) {
    // There is nothing to compare when no earlier point is in range; a negative First is clamped
    // to 0.
    if (First >= ValueIndex) return;
    const TRect B = OverlapBox(ValueIndex, Position);
    for (Integer T = std::max<Integer>(First, 0); T < ValueIndex; ++T) {
        // Points without a remembered entry are skipped.
        TSeriesMarkPosition* P = FPositions->Get(T);
        if (P == nullptr) continue;
        const TRect O = OverlapBox(T, P);
        if (!ZelRectIntersects(O, B)) continue;
        // An earlier box that starts lower pushes this one up by the overlap; otherwise it pushes
        // this one down. B (0,10,40,30) against O (0,25,40,45) gives D 5, which moves the box up 5
        // pixels; against O (0,0,40,20) D is -10, which moves it down 10.
        const Integer D = O.Top > B.Top ? B.Bottom - O.Top : B.Top - O.Bottom;
        // Only the box, the arrow's end and the midpoint move; the arrow's start stays at the
        // point.
        Position->LeftTop.Y -= D;
        Position->ArrowTo.Y -= D;
        if (Position->HasMid) Position->MidPoint.Y -= D;
    }
}

Integer TSeriesMarks::Clicked(Integer X, Integer Y) {
    // Scanning from the last index down lets the box drawn last, which is on top, win.
    for (Integer I = FPositions->Count() - 1; I >= 0; --I) {
        // Indices that DrawEvery skips have no drawn mark.
        if (I % FDrawEvery != 0) continue;
        TSeriesMarkPosition* P = FPositions->Get(I);
        if (P == nullptr) continue;
        const TPoint LT = ConvertTo2D(P->ArrowTo, P->LeftTop);
        const TRect R{LT.X, LT.Y, RoundToPixel(Double(LT.X) + P->Width),
                      RoundToPixel(Double(LT.Y) + P->Height)};
        // Positive angles test the four rotated corners as a polygon; zero and negative angles use
        // the plain rectangle.
        if (FAngle > 0) {
            TPoint Corners[4];
            RectToFourPoints(R, FAngle % 360, Corners);
            if (PointInPolygon(TPoint{X, Y}, Corners, 4)) return I;
        } else if (PointInRect(R, X, Y)) {
            return I;
        }
    }
    return -1;
}

Integer TSeriesMarks::TextWidth(Integer ValueIndex) {
    TCustomZelPanel* Panel = GetParentChart();
    // Without a series, panel or canvas the width is 0, just as it is for empty text.
    if (FSeries == nullptr || Panel == nullptr || Panel->Canvas() == nullptr) return 0;
    const String Text = FSeries->GetMarkText(ValueIndex);
    Integer Result = 0;
    size_t Start = 0;
    // Unlike the loop in DrawText, this one stops at the end, so an empty last line adds nothing.
    while (Start < Text.size()) {
        size_t End = Text.find(ZelLineSeparator, Start);
        if (End == String::npos) End = Text.size();
        Result = std::max(Result, Panel->Canvas()->TextWidth(Text.substr(Start, End - Start)));
        Start = End + 1;
    }
    return Result;
}

// ---- Stored items ------------------------------------------------------------------------------

void TSeriesMarks::DefineProperties(TFiler* Filer) {
    TZelCustomShape::DefineProperties(Filer);
    // Items is written only while the list has entries, nil ones included.
    Filer->DefineBinaryProperty(
        "Items", [this](TStream* S) { ReadItems(S); }, [this](TStream* S) { WriteItems(S); },
        FItems->Count() > 0);
}

// An entry the program never set is written as nil, not as an item with default values: it
// draws with the marks' own look, which a created item would replace.
void TSeriesMarks::WriteItems(TStream* Stream) {
    const Integer N = FItems->Count();
    // The count is written as 4 raw bytes ahead of the writer's data, and ReadItems reads it the
    // same way.
    Stream->WriteBuffer(&N, 4);
    TWriter W(Stream, 1024);
    for (Integer I = 0; I < N; ++I) {
        TMarksItem* Item = FItems->Find(I);
        if (Item == nullptr) {
            W.WriteValue(vaNil);
            continue;
        }
        // A set item is written as a list of its published properties.
        W.WriteListBegin();
        W.WriteProperties(Item);
        W.WriteListEnd();
    }
}

void TSeriesMarks::ReadItems(TStream* Stream) {
    Integer N = 0;
    Stream->ReadBuffer(&N, 4);
    // The block holds all the items: those the marks had before go (a series read again).
    FItems->Clear();
    // Loaded is set only when entries were read, which keeps them through Clear when new data
    // arrives.
    FItems->Loaded = N > 0;
    if (N <= 0) return;
    TReader R(Stream, 1024);
    for (Integer I = 0; I < N; ++I) {
        // A nil entry is consumed and left as an empty slot, which is padded when a later item is
        // made.
        if (R.NextValue() == vaNil) {
            R.ReadValue();
            continue;
        }
        TMarksItem* Item = FItems->Get(I);
        R.ReadListBegin();
        while (!R.EndOfList())
            R.ReadProperty(Item);
        R.ReadListEnd();
    }
    // Trailing unset entries keep their place, so the list is written back the same.
    while (FItems->Count() < N)
        FItems->Add(nullptr);
}

void TSeriesMarks::Publish(TPublisher<TSeriesMarks>& P) {
    using T = TSeriesMarks;
    P.Property("Angle", &T::GetAngle, &T::SetAngle).Default(0);
    // The arrow and its length are stored with the callout, the back colour as the colour and
    // the gradient with the brush: these names are never stored.
    P.Property("Arrow", &T::GetArrow, &T::SetArrow).Stored(false);
    P.Property("ArrowLength", &T::GetArrowLength, &T::SetArrowLength).Stored(false);
    // Callout and Symbol are written only once they exist, since their getters would make them.
    P.Property("Callout", &T::GetCallout, &T::SetCallout).StoredBy<T>(&T::HasCallout);
    P.Property("BackColor", &T::GetBackColor, &T::SetBackColor, TypeInfoTColor())
        .Stored(false);
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Clip", &T::GetClip, &T::SetClip).Default(false);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clInfoBk);
    P.Property("DrawEvery", &T::GetDrawEvery, &T::SetDrawEvery).Default(1);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Frame", &T::GetPen, &T::SetPen);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).Stored(false);
    P.Property("Margins", &T::GetMargins, &T::SetMargins);
    P.Property("MultiLine", &T::GetMultiLine, &T::SetMultiLine).Default(false);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Style", &T::GetStyle, &T::SetStyle).Default(smsLabel);
    P.Property("Symbol", &T::GetSymbol, &T::SetSymbol).StoredBy<T>(&T::HasSymbol);
    P.Property("TextAlign", &T::GetTextAlign, &T::SetTextAlign).Default(taCenter);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
    // Series types differ in whether their marks start visible, so the switch is always written.
    P.Property("Visible", &T::GetVisible, &T::SetVisible);
}
