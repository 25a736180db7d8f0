// Float points with change notification and the visual block.
#include "chart/canvas/canvas/VisualBlock.h"

#include "platform/classes/Filer.h"

#include <cmath>

// The hook starts out null, and a caller has to test it before calling.
TZelOnEditVisual ZelOnEditVisual = nullptr;

// ---- TFloatXYZ -----------------------------------------------------------------------------

void TFloatXYZ::Changed() {
    // The sender is the point itself. Unlike TPointBlock, there is no block to repaint.
    if (OnChange) OnChange(this);
}

void TFloatXYZ::SetX(Double Value) {
    if (FX == Value) return;
    FX = Value;
    Changed();
}

void TFloatXYZ::SetY(Double Value) {
    if (FY == Value) return;
    FY = Value;
    Changed();
}

void TFloatXYZ::SetZ(Double Value) {
    if (FZ == Value) return;
    FZ = Value;
    Changed();
}

// The coordinates are copied without Changed, so OnChange does not fire here.
// TPointXYFloat::Assign does notify.
void TFloatXYZ::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TFloatXYZ*>(Source)) {
        FX = S->FX;
        FY = S->FY;
        FZ = S->FZ;
        return;
    }
    TPersistent::Assign(Source);
}

void TFloatXYZ::Publish(TPublisher<TFloatXYZ>& P) {
    // All three coordinates are written every time, zeros included.
    P.Property("X", &TFloatXYZ::GetX, &TFloatXYZ::SetX).Stored(true);
    P.Property("Y", &TFloatXYZ::GetY, &TFloatXYZ::SetY).Stored(true);
    P.Property("Z", &TFloatXYZ::GetZ, &TFloatXYZ::SetZ).Stored(true);
}

// ---- TPointBlock ---------------------------------------------------------------------------

void TPointBlock::DoChanged() {
    // OnChange runs first, then the block repaints. With Block null, only the event fires.
    if (OnChange) OnChange(this);
    if (Block != nullptr) Block->Repaint();
}

// ---- TPointXYFloat -------------------------------------------------------------------------

TPointXYFloat::TPointXYFloat(TVisualBlock* ABlock, Double ADefault, const TNotifyEvent& AOnChange) {
    Block = ABlock;
    OnChange = AOnChange;
    Default = ADefault;
    // Both coordinates start at the default, so IsXStored and IsYStored stay false until a setter
    // moves one of them.
    FX = FY = ADefault;
}

void TPointXYFloat::SetX(Double Value) {
    if (FX == Value) return;
    FX = Value;
    DoChanged();
}

void TPointXYFloat::SetY(Double Value) {
    if (FY == Value) return;
    FY = Value;
    DoChanged();
}

void TPointXYFloat::InitDefault(Double D) {
    // Default and both coordinates are reset without DoChanged, so nothing is notified.
    Default = FX = FY = D;
}

// DoChanged runs once even when the values were already equal. Default is not copied.
void TPointXYFloat::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TPointXYFloat*>(Source)) {
        FX = S->FX;
        FY = S->FY;
        DoChanged();
        return;
    }
    TPersistent::Assign(Source);
}

void TPointXYFloat::ReadXZero(TReader* Reader) {
    // Reading true puts FX at 0 directly, with no notification.
    if (Reader->ReadBoolean()) FX = 0;
}
void TPointXYFloat::WriteXZero(TWriter* Writer) {
    Writer->WriteBoolean(true);
}
void TPointXYFloat::ReadYZero(TReader* Reader) {
    if (Reader->ReadBoolean()) FY = 0;
}
void TPointXYFloat::WriteYZero(TWriter* Writer) {
    Writer->WriteBoolean(true);
}

void TPointXYFloat::DefineProperties(TFiler* Filer) {
    TPointBlock::DefineProperties(Filer);
    // A flag is written only for a nonzero default with a zero coordinate. For example, with
    // Default 100 and FX 0, XZero is written as true, and reading it sets FX back to 0 instead of
    // leaving the 100 the constructor gave it.
    Filer->DefineProperty(
        "XZero", [this](TReader* R) { ReadXZero(R); }, [this](TWriter* W) { WriteXZero(W); },
        Default != 0 && FX == 0);
    Filer->DefineProperty(
        "YZero", [this](TReader* R) { ReadYZero(R); }, [this](TWriter* W) { WriteYZero(W); },
        Default != 0 && FY == 0);
}

void TPointXYFloat::Publish(TPublisher<TPointXYFloat>& P) {
    // A coordinate is written only when it differs from Default.
    P.Property("X", &TPointXYFloat::GetX, &TPointXYFloat::SetX)
        .StoredBy<TPointXYFloat>(&TPointXYFloat::IsXStored);
    P.Property("Y", &TPointXYFloat::GetY, &TPointXYFloat::SetY)
        .StoredBy<TPointXYFloat>(&TPointXYFloat::IsYStored);
}

// ---- TPointXYZFloat ------------------------------------------------------------------------

TPointXYZFloat::TPointXYZFloat(TVisualBlock* ABlock, Double ADefault,
                               const TNotifyEvent& AOnChange) {
    Block = ABlock;
    OnChange = AOnChange;
    Default = ADefault;
    FX = FY = FZ = ADefault;
}

void TPointXYZFloat::SetX(Double Value) {
    if (FX == Value) return;
    FX = Value;
    DoChanged();
}

void TPointXYZFloat::SetY(Double Value) {
    if (FY == Value) return;
    FY = Value;
    DoChanged();
}

void TPointXYZFloat::SetZ(Double Value) {
    if (FZ == Value) return;
    FZ = Value;
    DoChanged();
}

// There is no equality test here, so DoChanged always fires, once for all three coordinates.
void TPointXYZFloat::SetValue(Double Value) {
    FX = FY = FZ = Value;
    DoChanged();
}

void TPointXYZFloat::SetPoint(const TPoint3DFloat& P) {
    SetPoint(P.X, P.Y, P.Z);
}

// All three values are replaced and DoChanged fires once, even when nothing moved.
void TPointXYZFloat::SetPoint(Double X, Double Y, Double Z) {
    FX = X;
    FY = Y;
    FZ = Z;
    DoChanged();
}

void TPointXYZFloat::InitDefault(Double D) {
    Default = FX = FY = FZ = D;
}

void TPointXYZFloat::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TPointXYZFloat*>(Source)) {
        FX = S->FX;
        FY = S->FY;
        FZ = S->FZ;
        DoChanged();
        return;
    }
    TPersistent::Assign(Source);
}

void TPointXYZFloat::ReadZZero(TReader* Reader) {
    if (Reader->ReadBoolean()) FZ = 0;
}
void TPointXYZFloat::WriteZZero(TWriter* Writer) {
    Writer->WriteBoolean(true);
}

void TPointXYZFloat::DefineProperties(TFiler* Filer) {
    TPointBlock::DefineProperties(Filer);
    // In this class only Z has a zero flag.
    Filer->DefineProperty(
        "ZZero", [this](TReader* R) { ReadZZero(R); }, [this](TWriter* W) { WriteZZero(W); },
        Default != 0 && FZ == 0);
}

void TPointXYZFloat::Publish(TPublisher<TPointXYZFloat>& P) {
    P.Property("X", &TPointXYZFloat::GetX, &TPointXYZFloat::SetX)
        .StoredBy<TPointXYZFloat>(&TPointXYZFloat::IsXStored);
    P.Property("Y", &TPointXYZFloat::GetY, &TPointXYZFloat::SetY)
        .StoredBy<TPointXYZFloat>(&TPointXYZFloat::IsYStored);
    P.Property("Z", &TPointXYZFloat::GetZ, &TPointXYZFloat::SetZ)
        .StoredBy<TPointXYZFloat>(&TPointXYZFloat::IsZStored);
    // Value only mirrors X, and setting it overwrites all three coordinates, so it is never
    // written.
    P.Property("Value", &TPointXYZFloat::GetValue, &TPointXYZFloat::SetValue).Stored(false);
}

// ---- TVisualBlock --------------------------------------------------------------------------

TVisualBlock::TVisualBlock(TComponent* AOwner) : TComponent(AOwner) {
    // Both points are owned and get this block as Block, so any notifying change to them calls
    // Repaint. Location defaults to 0 and has no handler. Size defaults to 100 and reports to
    // SizeChanged, which is empty here and left to derived blocks.
    FLocation = new TPointXYZFloat(this, 0, TNotifyEvent());
    FSize = new TPointXYZFloat(this, 100, TNotifyEvent::Method<&TVisualBlock::SizeChanged>(this));
}

TVisualBlock::~TVisualBlock() {
    delete FSize;
    delete FLocation;
}

void TVisualBlock::AddPathPoint(Double, Double, TColor) {}
void TVisualBlock::ClearPath() {}
void TVisualBlock::SizeChanged(TObject*) {}

void TVisualBlock::SetLocation(TPointXYZFloat* P) {
    // Assign already repaints through DoChanged, and the explicit Repaint runs after it as well.
    FLocation->Assign(P);
    Repaint();
}

void TVisualBlock::SetSize(TPointXYZFloat* P) {
    FSize->Assign(P);
    Repaint();
}

// Y holds the depth and Z the height. For example, R (10,20)-(50,60) with Z0 0, Z1 30 and Height
// 100 gives Location (30, 15, 60) and Size (40, 30, 40).
void TVisualBlock::SetBounds(const TRect& R, Double Z0, Double Z1, Integer Height) {
    // Written straight into the points: no notification.
    TPointXYZFloat& L = *FLocation;
    TPointXYZFloat& S = *FSize;
    // The handlers and blocks are saved, then cleared so that the DoChanged inside SetPoint does
    // nothing, then restored afterwards.
    const TNotifyEvent LE = L.OnChange, SE = S.OnChange;
    TVisualBlock* LB = L.Block;
    TVisualBlock* SB = S.Block;
    L.OnChange = TNotifyEvent();
    S.OnChange = TNotifyEvent();
    L.Block = S.Block = nullptr;
    L.SetPoint((Double(R.Left) + R.Right) * 0.5, (Z0 + Z1) * 0.5,
               Height - (Double(R.Top) + R.Bottom) * 0.5);
    S.SetPoint(std::fabs(Double(R.Right) - R.Left), std::fabs(Z1 - Z0),
               std::fabs(Double(R.Bottom) - R.Top));
    L.OnChange = LE;
    S.OnChange = SE;
    L.Block = LB;
    S.Block = SB;
}

void TVisualBlock::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TVisualBlock*>(Source)) {
        // The points notify and repaint through their own Assign. CopyOnDemand is copied as well.
        FLocation->Assign(S->FLocation);
        FSize->Assign(S->FSize);
        CopyOnDemand = S->CopyOnDemand;
        return;
    }
    TComponent::Assign(Source);
}

void TVisualBlock::Publish(TPublisher<TVisualBlock>& P) {
    P.Property("Location", &TVisualBlock::GetLocation, &TVisualBlock::SetLocation);
    P.Property("Size", &TVisualBlock::GetSize, &TVisualBlock::SetSize);
}
