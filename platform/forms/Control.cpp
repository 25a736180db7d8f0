// TControl: state kept by the control and mirrored onto its window when it has one.
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/Text.h"
#include "platform/gdi/private/GdiQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>

// ---- Cursor names for layouts ------------------------------------------------------------------
namespace {
// The identifiers CursorToIdent and IdentToCursor use to turn cursor constants into names and back
// in layouts.
const TIdentMapEntry CursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};
} // namespace

PTypeInfo TypeInfoTCursor() {
    return NamedIntegerTypeInfo("TCursor");
}
// False when no entry matches, in either direction.
bool CursorToIdent(Integer Cursor, String& Ident) {
    return IntToIdent(Cursor, Ident, CursorNames, std::size(CursorNames));
}
bool IdentToCursor(const String& Ident, Integer& Cursor) {
    return IdentToInt(Ident, Cursor, CursorNames, std::size(CursorNames));
}

// ---- Accelerators
// --------------------------------------------------------------------------------
String StripAccelChars(const String& Caption) {
    // Each '&' is removed and the character after it is kept as it is. So "&&" becomes "&", "Save
    // &As" becomes "Save As", and a trailing lone '&' is dropped.
    String R;
    for (size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == '&') {
            if (I + 1 < Caption.size()) R.push_back(Caption[++I]);
            continue;
        }
        R.push_back(Caption[I]);
    }
    return R;
}

char GetAccelChar(const String& Caption) {
    // The first '&' that is not part of "&&" gives the upper-cased character after it, and 0 means
    // there is none. "a&&b&c" gives 'C'. The loop stops before the last character, so a trailing
    // '&' is ignored.
    for (size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&') continue;
        if (Caption[I + 1] == '&') {
            ++I;
            continue;
        }
        return UpCase(Caption[I + 1]);
    }
    return 0;
}

// ---- Top-level windows -------------------------------------------------------------------------
void RaiseWindow(QWidget* W) {
    // The offscreen platform has no stacking of windows (and says so for every call).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) W->raise();
    W->activateWindow();
}

// ---- Colours and cursors on the window system ------------------------------------------------
QColor ToQColor(TColor Color) {
    // ColorToRGB turns system colours into RGB. TColor keeps red in the low byte and blue in bits
    // 16 to 23, so 0x00FF8000 becomes red 0x00, green 0x80 and blue 0xFF.
    const TColor C = ColorToRGB(Color);
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

// ---- TControl
// ------------------------------------------------------------------------------------
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FFont = std::make_unique<TFont>();
    FConstraints = std::make_unique<TSizeConstraints>(this);
    // Any font change from outside clears ParentFont. ParentFontChanged sets FUpdatingFont while
    // it copies the parent's font, so the inherited copy keeps ParentFont.
    FFont->OnChange = [this](TObject*) {
        if (!FUpdatingFont) FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    BeginDestroy();
    ForgetControlInput(this);
    if (FParent) FParent->RemoveControl(this);
    // FWidget is cleared before the delete, so code reached during the deletion sees no widget and
    // skips its widget updates.
    if (FWidget) {
        QWidget* W = FWidget;
        FWidget = nullptr;
        if (auto* CW = dynamic_cast<IControlWidget*>(W)) CW->DetachControl();
        delete W;
    }
}

// The widget is made on first use, in this order: create it, bridge it, then copy the control's
// state onto it with InitWidget.
QWidget* TControl::Widget() {
    if (!FWidget) {
        FWidget = CreateWidget();
        TControlBridge::InitWidget(this, FWidget);
        InitWidget();
    }
    return FWidget;
}

QWidget* TControl::CreateWidget() {
    return new TControlWidget<QWidget>(this);
}

void TControl::InitWidget() {
    QWidget* W = FWidget;
    W->setMouseTracking(true);
    W->setFocusPolicy(Qt::NoFocus);
    // Asking for the parent's Widget creates the widgets up the parent chain first. Negative sizes
    // are clamped to 0 for the widget only.
    if (FParent) W->setParent(FParent->Widget());
    W->setGeometry(FLeft, FTop, std::max(FWidth, 0), std::max(FHeight, 0));
    W->setEnabled(FEnabled);
    UpdateToolTip();
    UpdateWidgetCursor();
    FontChanged();
    ColorChanged();
    // Visibility is set only for widgets with a parent. A parentless widget is left as it was
    // made.
    if (FParent) {
        W->setVisible(FVisible);
        FParent->Restack();
    }
}

bool TControl::IsLoadingOrReading() const {
    return ComponentState.Contains(csLoading) || ComponentState.Contains(csReading);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // FParent is not assigned here. The move goes through the old parent's RemoveControl and the
    // new parent's InsertControl.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() {
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
    // Components that are not TWinControl are ignored.
    if (auto* P = dynamic_cast<TWinControl*>(Value)) SetParent(P);
}

void TControl::ReadState(TReader* Reader) {
    // The parent comes first so that the properties read next (fonts, colours, anchors)
    // see it, as in the class library.
    if (auto* P = dynamic_cast<TWinControl*>(Reader->Parent); P && P != this) SetParent(P);
    TComponent::ReadState(Reader);
}

void TControl::Loaded() {
    TComponent::Loaded();
    UpdateAnchorRules();
    AdjustSize();
}

void TControl::SetName(const String& NewName) {
    const String Old = GetName();
    // The caption follows the name only while it still equals the old name. Button1 with text
    // "Button1" renamed to OK shows "OK", but with text "Save" it keeps "Save".
    const bool FollowName = ControlStyle.Contains(csSetCaption) && !IsLoadingOrReading() &&
                            Old == FText &&
                            !(Owner() && Owner()->ComponentState.Contains(csLoading));
    TComponent::SetName(NewName);
    if (FollowName) SetText(NewName);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // The class library's order: the control may change or refuse the new size (a refusal
    // keeps the bounds as they are), then the size limits, which a handler may change for this
    // resize, apply.
    if (!CanResize(AWidth, AHeight)) return;
    Integer MinW = FConstraints->GetMinWidth(), MinH = FConstraints->GetMinHeight();
    Integer MaxW = FConstraints->GetMaxWidth(), MaxH = FConstraints->GetMaxHeight();
    ConstrainedResize(MinW, MinH, MaxW, MaxH);
    // Limits of 0 mean no limit. With MinW 50, a width of 20 becomes 50, and any value still
    // negative after that is clamped to 0.
    TSizeConstraints::Constrain(AWidth, AHeight, MinW, MinH, MaxW, MaxH);
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    const bool Moved = ALeft != FLeft || ATop != FTop;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    // Nothing happens, not even a realign, when neither position nor size changes.
    if (!Moved && !Sized) return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FWidget && !TakingWindowSystemBounds(this))
        FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    // While the parent realigns, the moves it makes are not recorded as new anchor positions.
    if (!(FParent && FParent->FRealigning)) UpdateAnchorRules();
    if (Sized) BoundsChanged();
    // Aligned controls ask the parent to realign, except during the parent's own realign, which
    // would otherwise recurse.
    if (FParent && FAlign != alNone && !FParent->FRealigning) FParent->Realign();
}

void TControl::BoundsChanged() {
    AdjustSize();
    SafeCall([this] { Resize(); });
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
    bool Resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, Resize);
    return Resize;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth,
                                 Integer& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::UpdateAnchorRules() {
    // Records the bounds and the parent's client size as the baseline that anchors measure from.
    // Without a parent the anchors are marked invalid.
    FAnchorBounds = GetBoundsRect();
    if (FParent) {
        const TRect C = FParent->GetClientRect();
        FAnchorParentSize = Point(C.Width(), C.Height());
        FAnchorValid = true;
    } else {
        FAnchorValid = false;
    }
}

TRect TControl::GetClientRect() {
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(Integer Value) {
    // Keeps the non-client extra. With Width 100 and a client width of 96, a value of 50 sets
    // Width to 54.
    SetWidth(FWidth - GetClientRect().Width() + Value);
}
void TControl::SetClientHeight(Integer Value) {
    SetHeight(FHeight - GetClientRect().Height() + Value);
}

TPoint TControl::GetClientOrigin() {
    if (FWidget) {
        const QPoint P = FWidget->mapToGlobal(QPoint(0, 0));
        return Point(P.x(), P.y());
    }
    // Without a widget, the position is summed up the parent chain. A parentless control gives its
    // own Left and Top.
    TPoint P = Point(FLeft, FTop);
    if (FParent) {
        const TPoint O = FParent->GetClientOrigin();
        P.X += O.X;
        P.Y += O.Y;
    }
    return P;
}

TPoint TControl::ClientToScreen(const TPoint& P) {
    const TPoint O = GetClientOrigin();
    return Point(P.X + O.X, P.Y + O.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
    const TPoint O = GetClientOrigin();
    return Point(P.X - O.X, P.Y - O.Y);
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (FWidget && FParent) FWidget->setVisible(FVisible);
    if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::IsShowing() const {
    const TControl* C = this;
    while (C) {
        if (!C->FVisible) return false;
        // Every control up the chain must be visible, and the topmost one must be a form.
        if (!C->FParent) return dynamic_cast<const TCustomForm*>(C) != nullptr;
        C = C->FParent;
    }
    return false;
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    EnabledChanged();
}

void TControl::EnabledChanged() {
    // A disabled window disables its children too (the window system does it for the
    // children's windows); their own Enabled stays as it was.
    if (FWidget) FWidget->setEnabled(FEnabled);
    Invalidate();
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    // An aligned control sticks to the edges it is aligned along.
    switch (Value) {
    // Aligning replaces the anchors, while alNone leaves the current anchors as they were.
    case alTop:
        FAnchors = {akLeft, akTop, akRight};
        break;
    case alBottom:
        FAnchors = {akLeft, akRight, akBottom};
        break;
    case alLeft:
        FAnchors = {akLeft, akTop, akBottom};
        break;
    case alRight:
        FAnchors = {akRight, akTop, akBottom};
        break;
    case alClient:
        FAnchors = {akLeft, akTop, akRight, akBottom};
        break;
    default:
        break;
    }
    if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::SetColor(TColor Value) {
    // Setting the same colour still returns early unless ParentColor is on. With it on, the call
    // goes through and ends the inheriting.
    if (FColor == Value && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    ColorChanged();
    // Children that inherit their colour take the new one, and their children follow in turn.
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentColorChanged();
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    // A child without ParentColor keeps its colour and stops the cascade there, since its own
    // colour has not changed.
    if (!FParentColor || !FParent) return;
    FColor = FParent->FColor;
    ColorChanged();
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentColorChanged();
}

void TControl::ColorChanged() {
    // Only widgets that pass events on get the palette. Others are only repainted.
    if (FWidget && PassesEventsOn()) {
        QPalette Pal = FWidget->palette();
        Pal.setColor(QPalette::Window, ToQColor(FColor));
        Pal.setColor(QPalette::Button, ToQColor(FColor));
        FWidget->setPalette(Pal);
    }
    Invalidate();
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (FParentFont && FParent) {
        // The flag keeps the font's OnChange from clearing ParentFont while the parent's font is
        // copied. It is reset if Assign throws.
        FUpdatingFont = true;
        try {
            FFont->Assign(FParent->FFont.get());
        } catch (...) {
            FUpdatingFont = false;
            throw;
        }
        FUpdatingFont = false;
        FParentFont = true;
    }
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentFontChanged();
}

void TControl::FontChanged() {
    // The text colour is set for all three text roles so every widget kind picks it up.
    if (FWidget && PassesEventsOn()) {
        FWidget->setFont(GdiQFont(FFont->GetHandle()));
        QPalette Pal = FWidget->palette();
        const QColor Text = ToQColor(FFont->GetColor());
        Pal.setColor(QPalette::WindowText, Text);
        Pal.setColor(QPalette::ButtonText, Text);
        Pal.setColor(QPalette::Text, Text);
        FWidget->setPalette(Pal);
    }
    AdjustSize();
    Invalidate();
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentFontChanged();
}

void TControl::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    TextChanged();
}

void TControl::TextChanged() {
    AdjustSize();
    Invalidate();
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustSize();
}

bool TControl::CanAutoSize(Integer&, Integer&) {
    return false;
}

void TControl::AdjustSize() {
    // FInAutoSize stops re-entry through SetBounds, BoundsChanged and back into AdjustSize.
    // Loading is skipped here, and Loaded calls AdjustSize afterwards.
    if (!FAutoSize || FInAutoSize || IsLoadingOrReading()) return;
    Integer W = FWidth, H = FHeight;
    if (!CanAutoSize(W, H)) return;
    // When the right edge is kept, Left 10, Width 50 and a new width of 30 give Left 30.
    const Integer L = AutoSizeKeepsRight() ? FLeft + FWidth - W : FLeft;
    FInAutoSize = true;
    try {
        SetBounds(L, FTop, W, H);
    } catch (...) {
        FInAutoSize = false;
        throw;
    }
    FInAutoSize = false;
}

void TControl::SetHint(const String& Value) {
    if (FHint == Value) return;
    FHint = Value;
    UpdateToolTip();
}

void TControl::SetShowHint(bool Value) {
    // Calling SetShowHint always ends inheriting, even when the value is the same.
    FParentShowHint = false;
    if (FShowHint == Value) return;
    FShowHint = Value;
    UpdateToolTip();
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (Value) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
    // The parent's flag is copied only by controls that inherit it, but every descendant is still
    // visited so each one refreshes its tooltip.
    if (FParentShowHint && FParent) FShowHint = FParent->FShowHint;
    UpdateToolTip();
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (TControl* C : W->FControls)
            C->ParentShowHintChanged();
}

void TControl::UpdateToolTip() {
    if (!FWidget) return;
    // The short hint is the part before '|'.
    String Short = FHint;
    const size_t Bar = Short.find('|');
    if (Bar != String::npos) Short.resize(Bar);
    // The tooltip shows only with ShowHint on, a non-empty short part and the application's
    // ShowHint on. "Save|Saves the file" shows "Save".
    const bool Show = FShowHint && !Short.empty() && Application && Application->GetShowHint();
    FWidget->setToolTip(Show ? ToQString(Short) : QString());
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    UpdateWidgetCursor();
}

void TControl::UpdateWidgetCursor() {
    if (!FWidget) return;
    // Unsetting the cursor lets the widget use its parent's cursor.
    if (FCursor == crDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(CursorFor(FCursor));
}

void TControl::Invalidate() {
    // Invalidate only schedules a repaint, Update repaints at once but only for a visible widget,
    // and Repaint does both.
    if (FWidget) FWidget->update();
}

void TControl::Update() {
    if (FWidget && FWidget->isVisible()) FWidget->repaint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (!FParent) {
        if (auto* F = dynamic_cast<TCustomForm*>(this))
            RaiseForm(F);
        else if (FWidget)
            RaiseWindow(FWidget);
        return;
    }
    // The end of the parent's FControls counts as the front. This control must be in that list,
    // because the result of find is erased unchecked.
    auto& L = FParent->FControls;
    L.erase(std::find(L.begin(), L.end(), this));
    L.push_back(this);
    FParent->Restack();
}

void TControl::SendToBack() {
    if (!FParent) {
        if (FWidget) FWidget->lower();
        return;
    }
    auto& L = FParent->FControls;
    L.erase(std::find(L.begin(), L.end(), this));
    L.insert(L.begin(), this);
    FParent->Restack();
}

TCustomForm* TControl::ParentForm() const {
    return GetParentForm(const_cast<TControl*>(this));
}

// Only the topmost ancestor is tested, so a form nested inside a non-form root gives null.
TCustomForm* GetParentForm(TControl* Control) {
    while (Control && Control->GetParent())
        Control = Control->GetParent();
    return dynamic_cast<TCustomForm*>(Control);
}

// ---- Events
// ----------------------------------------------------------------------------------------
void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    // The direction handlers run only if OnMouseWheel did not handle the event. A delta of 0
    // reaches neither of them.
    if (!Handled) {
        if (WheelDelta < 0)
            Handled = DoMouseWheelDown(Shift, MousePos);
        else if (WheelDelta > 0)
            Handled = DoMouseWheelUp(Shift, MousePos);
    }
    return Handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
    return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
    return Handled;
}

void TControl::CMMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

// ---- Mouse
// -----------------------------------------------------------------------------------------
TPoint TMouse::GetCursorPos() const {
    const QPoint P = QCursor::pos();
    return Point(P.x(), P.y());
}

void TMouse::SetCursorPos(const TPoint& P) {
    QCursor::setPos(P.X, P.Y);
}

BOOL GetCursorPos(TPoint* Point) {
    // A null pointer gives FALSE and nothing is read.
    if (!Point) return FALSE;
    const QPoint P = QCursor::pos();
    Point->X = P.x();
    Point->Y = P.y();
    return TRUE;
}

bool TControl::CMDialogChar(char) {
    return false;
}

bool TControl::IsEnabledOnScreen() const {
    // Unlike Enabled, a control counts as disabled here if any of its ancestors is disabled.
    for (const TControl* C = this; C; C = C->FParent)
        if (!C->FEnabled) return false;
    return true;
}

// ---- Size constraints and the popup menu -------------------------------------------------
namespace {
// Sets one limit of a size to Value (0: no limit), moving the opposite limit along when the
// two would cross; false when nothing changed.
bool SetLimit(Integer& Limit, Integer& Opposite, Integer Value, bool IsMax) {
    // A negative limit throws, and 0 means no limit.
    if (Value < 0) throw EInvalidOperation("Invalid size constraint " + std::to_string(Value));
    if (Value == Limit) return false;
    Limit = Value;
    // Crossing limits drag the opposite one along. Min 100 and then Max 50 sets Min to 50, while
    // Max 0 leaves Min alone. Min 200 with Max 150 raises Max to 200.
    if (IsMax ? (Value > 0 && Value < Opposite) : (Opposite > 0 && Value > Opposite))
        Opposite = Value;
    return true;
}
} // namespace

void TSizeConstraints::SetMaxHeight(Integer Value) {
    if (SetLimit(FMaxHeight, FMinHeight, Value, true)) Change();
}

void TSizeConstraints::SetMaxWidth(Integer Value) {
    if (SetLimit(FMaxWidth, FMinWidth, Value, true)) Change();
}

void TSizeConstraints::SetMinHeight(Integer Value) {
    if (SetLimit(FMinHeight, FMaxHeight, Value, false)) Change();
}

void TSizeConstraints::SetMinWidth(Integer Value) {
    if (SetLimit(FMinWidth, FMaxWidth, Value, false)) Change();
}

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSizeConstraints*>(Source);
    // Sources of other types fall back to the base Assign.
    if (S == nullptr) return TPersistent::Assign(Source);
    FMaxHeight = S->FMaxHeight;
    FMaxWidth = S->FMaxWidth;
    FMinHeight = S->FMinHeight;
    FMinWidth = S->FMinWidth;
    Change();
}

void TSizeConstraints::Constrain(Integer& Width, Integer& Height) const {
    Constrain(Width, Height, FMinWidth, FMinHeight, FMaxWidth, FMaxHeight);
}

void TSizeConstraints::Constrain(Integer& Width, Integer& Height, Integer MinWidth,
                                 Integer MinHeight, Integer MaxWidth, Integer MaxHeight) {
    // Minimums are checked before maximums, so with Min 20 and Max 0 a width of 10 becomes 20.
    if (MinWidth > 0 && Width < MinWidth)
        Width = MinWidth;
    else if (MaxWidth > 0 && Width > MaxWidth)
        Width = MaxWidth;
    if (MinHeight > 0 && Height < MinHeight)
        Height = MinHeight;
    else if (MaxHeight > 0 && Height > MaxHeight)
        Height = MaxHeight;
}

TPersistent* TSizeConstraints::GetOwner() { return FControl; }

void TSizeConstraints::Change() {
    // The control takes its size again within the new limits.
    if (FControl && FControl->FWidget) ForgetGivenBack(FControl->FWidget);
    // Applying the current bounds again through SetBounds lets the new limits clamp the size.
    if (FControl) FControl->SetBounds(FControl->FLeft, FControl->FTop, FControl->FWidth, FControl->FHeight);
}

void TSizeConstraints::Publish(TPublisher<TSizeConstraints>& P) {
    P.Property("MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    P.Property("MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    P.Property("MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    P.Property("MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (Value == FPopupMenu) return;
    // PopupComponent is cleared only if it still points at this control.
    if (FPopupMenu) {
        if (FPopupMenu->PopupComponent == this) FPopupMenu->PopupComponent = nullptr;
        FPopupMenu->RemoveFreeNotification(this);
    }
    FPopupMenu = Value;
    // The free notification lets Notification clear FPopupMenu when the menu is destroyed.
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TControl::DoContextPopup(TPoint MousePos) {
    bool Handled = false;
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
    if (Handled) return true;
    if (FPopupMenu && FPopupMenu->AutoPopup) {
        FPopupMenu->PopupComponent = this;
        // A position of (-1,-1) carries no point, so the menu opens at the client origin.
        TPoint At = MousePos.X == -1 && MousePos.Y == -1 ? Point(0, 0) : MousePos;
        At = ClientToScreen(At);
        FPopupMenu->Popup(At.X, At.Y);
        return true;
    }
    if (FParent) {
        // When passed up, the point is shifted by Left and Top into the parent's client
        // coordinates. A (-1,-1) point is passed on unchanged.
        const TPoint P = MousePos.X == -1 && MousePos.Y == -1
                             ? MousePos
                             : Point(MousePos.X + FLeft, MousePos.Y + FTop);
        return FParent->DoContextPopup(P);
    }
    return false;
}
