// Editor controls: the symbol button, the colour button, the flat drop-down list and the
// colour dialog helper.
#include "chart/canvas/canvas/EditorControls.h"

#include "chart/canvas/canvas/Canvas.h"
#include "platform/classes/Lists.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/WinUser.h"

// ---- TZelButton --------------------------------------------------------------------------------

TZelButton::TZelButton(TComponent* AOwner) : TPaintedButton(AOwner) {
    // The field already starts as true; setting it again here keeps the constructor in line with
    // the published default of SymbolVisible.
    FSymbolVisible = true;
}

void TZelButton::SetSymbolWidth(Integer Value) {
    // An unchanged value returns early, so setting a property to its current value causes no
    // repaint.
    if (FSymbolWidth == Value) return;
    FSymbolWidth = Value;
    Invalidate();
}

void TZelButton::SetSymbolVisible(bool Value) {
    if (FSymbolVisible == Value) return;
    FSymbolVisible = Value;
    Invalidate();
}

// Worked example for a 75 by 25 button with SymbolWidth 0: H / 4 is 6, giving Left 56, Top 7,
// Right 69 and Bottom 19. The swatch is the middle half of the height, and its width is
// SymbolWidth minus 6.
TRect TZelButton::SymbolRectangle() const {
    const Integer W = GetWidth(), H = GetHeight();
    return {W - (FSymbolWidth == 0 ? 19 : FSymbolWidth), H - 3 * (H / 4), W - 6, H - H / 4};
}

// Linking always repaints, so the swatch at once shows the colour of the new property, or falls
// back to SymbolColor when the link is cleared.
void TZelButton::LinkProperty(TObject* Instance, const String& PropName) {
    FLinkedObject = Instance;
    FLinkedProperty =
        Instance != nullptr && !PropName.empty() ? GetPropInfo(Instance, PropName) : nullptr;
    Invalidate();
}

void TZelButton::DrawSymbol(TZelCanvas*) {}

void TZelButton::PaintOver(TCanvas* Canvas) {
    // Each paint wraps the control's canvas in a temporary chart canvas, so that DrawSymbol
    // overrides can use the chart drawing calls. It sets the target directly and never calls
    // InitWindow, so no buffer bitmap is used.
    TZelCanvas3D ZelCanvas;
    ZelCanvas.SetCanvas(Canvas);
    DrawSymbol(&ZelCanvas);
}

void TZelButton::TextChanged() {
    TPaintedButton::TextChanged();
    Invalidate();
}

void TZelButton::EnabledChanged() {
    TPaintedButton::EnabledChanged();
    Repaint();
}

// ---- TButtonColor ------------------------------------------------------------------------------

TColor TButtonColor::GetSymbolColor() {
    if (GetColorProc) return GetColorProc();
    if (LinkedProperty() != nullptr)
        return ColorToRGB(static_cast<TColor>(GetOrdProp(LinkedObject(), LinkedProperty())));
    return SymbolColor;
}

void TButtonColor::SetSymbolColor(TColor Value) {
    // The comparison uses the SymbolColor field. For a linked button this field holds the colour
    // last shown by DrawSymbol, not a fresh read of the property.
    if (Value == SymbolColor) return;
    if (LinkedProperty() != nullptr)
        SetOrdProp(LinkedObject(), LinkedProperty(), Value);
    else
        SymbolColor = Value;
    Invalidate();
}

void TButtonColor::DrawSymbol(TZelCanvas* Canvas) {
    if (!GetEnabled() || !GetSymbolVisible()) return;
    // The resolved colour is cached in SymbolColor, so a later SetSymbolColor compares against
    // what is on screen.
    SymbolColor = GetSymbolColor();
    Canvas->Brush->SetStyle(bsSolid);
    Canvas->Brush->SetColor(SymbolColor);
    // clNone draws no swatch. The brush is still set, but no rectangle is painted.
    if (SymbolColor != clNone) Canvas->Rectangle(SymbolRectangle());
}

void TButtonColor::Click() {
    TColor C = GetSymbolColor();
    TColorDialogOptions Options;
    if (FullOpen) Options += cdFullOpen;
    // A cancelled dialog, or one confirmed with the same colour, returns here. In that case
    // neither the colour nor the inherited OnClick changes anything.
    if (!EditColorDialog(this, C, Options)) return;
    SetSymbolColor(C);
    Repaint();
    // The inherited Click runs only after the new colour has been written and repainted. An
    // OnClick handler therefore sees the new value.
    TZelButton::Click();
}

// ---- TComboFlat --------------------------------------------------------------------------------

TComboFlat::TComboFlat(TComponent* AOwner) : TPaintedComboBox(AOwner) {
    // Only the height is forced, to 21; position and width stay as they are. The value 21 matches
    // the published Height default, so it is not streamed.
    SetBounds(GetLeft(), GetTop(), GetWidth(), 21);
    ItemHeight = 13;
    // In drop-down-list style the user can only pick existing items, never type text.
    SetStyle(csDropDownList);
}

void TComboFlat::Add(const String& S) {
    GetItems()->Add(S);
}

String TComboFlat::CurrentItem() {
    const Integer I = GetItemIndex();
    return I < 0 ? String() : GetItems()->Get(I);
}

TObject* TComboFlat::SelectedObject() {
    const Integer I = GetItemIndex();
    return I < 0 ? nullptr : GetItems()->Objects(I);
}

// MouseInControl and Focused() together decide whether PaintOver draws the flat border. Each of
// these four handlers repaints at once, so the look follows the mouse and the focus.
void TComboFlat::CMMouseEnter() {
    TPaintedComboBox::CMMouseEnter();
    MouseInControl = true;
    Repaint();
}

void TComboFlat::CMMouseLeave() {
    TPaintedComboBox::CMMouseLeave();
    MouseInControl = false;
    Repaint();
}

void TComboFlat::DoEnter() {
    TPaintedComboBox::DoEnter();
    // On focus the flag is cleared, because Focused() alone now keeps the normal look. After exit,
    // the flat look returns unless the mouse comes back.
    MouseInControl = false;
    Repaint();
}

void TComboFlat::DoExit() {
    TPaintedComboBox::DoExit();
    MouseInControl = false;
    Repaint();
}

void TComboFlat::PaintOver(TCanvas* Canvas) {
    // While hovered or focused, the list keeps its normal face; only the idle state is drawn flat.
    if (MouseInControl || Focused()) return;
    TRect R = GetClientRect();
    // With a clear brush, the rectangles draw outlines only and leave the text and arrow
    // untouched. Two one-pixel frames in clBtnFace cover the outer two pixels of the border.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetPen()->SetStyle(psSolid);
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetPen()->SetColor(clBtnFace);
    Canvas->Rectangle(R);
    InflateRect(R, -1, -1);
    Canvas->Rectangle(R);
    TRect Button = R;
    // The arrow area is taken as SM_CYSIZE minus 2 pixels wide, measured from the inner right
    // edge. It is framed in clWindow, and the final line redraws its right edge.
    Button.Left = Button.Right - GetSystemMetrics(SM_CYSIZE) + 2;
    Button.Top += 1;
    Button.Bottom -= 1;
    Canvas->GetPen()->SetColor(clWindow);
    Canvas->Rectangle(Button);
    Canvas->MoveTo(R.Right - 1, R.Top);
    Canvas->LineTo(R.Right - 1, R.Bottom);
}

// ---- The colour dialog -------------------------------------------------------------------------

TColor EditColor(TComponent* Owner, TColor Color, TColorDialogOptions Options) {
    TColorDialog Dialog(Owner);
    Dialog.Color = Color;
    Dialog.Options = Options;
    // ZelCustomEditColors is reused when it is already a string list. Otherwise, including when it
    // is null, it is deleted and replaced by a new TStringList, which then lives for the rest of
    // the run.
    auto* Custom = dynamic_cast<TStrings*>(ZelCustomEditColors);
    if (Custom == nullptr) {
        delete ZelCustomEditColors;
        Custom = new TStringList;
        ZelCustomEditColors = Custom;
    }
    Dialog.SetCustomColors(Custom);
    // Cancel returns the colour passed in. Callers cannot tell a cancel from choosing the same
    // colour.
    if (!Dialog.Execute()) return Color;
    // The custom colours are saved only when the dialog is confirmed.
    Custom->Assign(Dialog.GetCustomColors());
    return Dialog.Color;
}

bool EditColorDialog(TComponent* Owner, TColor& Color, TColorDialogOptions Options) {
    const TColor C = EditColor(Owner, Color, Options);
    // Equal colours count as no change, which covers both cancel and re-picking the current
    // colour.
    if (C == Color) return false;
    Color = C;
    return true;
}

// ---- Published properties ----------------------------------------------------------------------

void TZelButton::Publish(TPublisher<TZelButton>& P) {
    // Each Default matches what the control starts with, so an unchanged property is not written
    // to the stream.
    P.Property("Height", &TControl::GetHeight, &TZelButton::SetHeight).Default(25);
    P.Property("SymbolVisible", &TZelButton::GetSymbolVisible, &TZelButton::SetSymbolVisible)
        .Default(true);
    P.Property("SymbolWidth", &TZelButton::GetSymbolWidth, &TZelButton::SetSymbolWidth)
        .Default(0);
    P.Property("Width", &TControl::GetWidth, &TZelButton::SetWidth).Default(75);
}

void TButtonColor::Publish(TPublisher<TButtonColor>& P) {
    P.Property("FullOpen", &TButtonColor::FullOpen, &TButtonColor::FullOpen).Default(false);
}

void TComboFlat::Publish(TPublisher<TComboFlat>& P) {
    P.Property("DropDownWidth", &TComboFlat::GetDropDownWidth, &TComboFlat::SetDropDownWidth)
        .StoredBy<TComboFlat>([](TComboFlat* C) { return C->GetDropDownWidth() != C->GetWidth(); });
    P.Property("Height", &TControl::GetHeight, &TComboFlat::SetHeight).Default(21);
    P.Property("ItemHeight", &TComboFlat::ItemHeight, &TComboFlat::ItemHeight).Default(13);
    P.Property("ItemIndex", &TComboFlat::GetItemIndex, &TComboFlat::SetItemIndex).Default(-1);
    P.Property("Style", &TComboFlat::GetStyle, &TComboFlat::SetStyle).Default(csDropDownList);
}
