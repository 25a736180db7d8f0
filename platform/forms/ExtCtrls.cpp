// TTimer, TCustomPanel and TImage.
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/CaptionText.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

// ---- TTimer
// ----------------------------------------------------------------------------------------
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Clearing the shared flag tells a timeout lambda that is still on the stack that this object is
// gone, so it does not touch FInHandler after the handler has freed the timer.
TTimer::~TTimer() {
    *FAlive = false;
    if (!FTimer) return;
    FTimer->stop();
    FTimer->disconnect();
    // A timer freed by its own handler goes once the handler has returned.
    if (FInHandler > 0)
        FTimer->deleteLater();
    else
        delete FTimer;
    FTimer = nullptr;
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value) {
    FOnTimer = Value;
    UpdateTimer();
}

bool TTimer::Running() const {
    return FTimer && FTimer->isActive();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FTimer) FTimer->stop();
    // The timer is stopped first, so every call restarts a full interval. It stays stopped when
    // disabled, when the interval is 0, when there is no handler, at design time, or before the Qt
    // application exists; Loaded calls this again once the stored properties are read.
    if (!FEnabled || FInterval == 0 || !FOnTimer || ComponentState.Contains(csDesigning) ||
        !QCoreApplication::instance())
        return;
    if (!FTimer) {
        // The QTimer has no Qt parent; this object owns it through FTimer and frees it in the
        // destructor.
        FTimer = new QTimer();
        FTimer->setTimerType(Qt::PreciseTimer);
        // Alive is a copy of the shared pointer, so the flag outlives this object and can be read
        // after the handler deletes it.
        QObject::connect(FTimer, &QTimer::timeout, [this, Alive = FAlive] {
            ++FInHandler;
            SafeCall([this] { Timer(); });
            if (*Alive) --FInHandler; // the handler may have freed the timer
        });
    }
    // QTimer takes a signed int of milliseconds, so large intervals are clamped; for example,
    // 4294967295 starts as 2147483647.
    FTimer->start(int(std::min<Cardinal>(FInterval, 0x7FFFFFFF)));
}

void TTimer::Timer() {
    // Both are checked again at the moment of the call, so a disabled timer or a cleared handler
    // runs nothing.
    if (FEnabled && FOnTimer) FOnTimer(this);
}

// ---- TCustomPanel
// ----------------------------------------------------------------------------------
TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                    csOpaque,          csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(Integer Value) {
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// The inset is the border width, plus one bevel width for each bevel that is drawn, plus 1 for a
// single border. With the defaults (no border width, a raised outer bevel of width 1, no inner
// bevel, bsNone) the inset is 1, so a 185×41 client becomes (1,1)-(184,40), and child controls
// align inside the bevels.
void TCustomPanel::AdjustClientRect(TRect& R) {
    TCustomControl::AdjustClientRect(R);
    Integer Inset = FBorderWidth;
    if (FBevelOuter != bvNone) Inset += FBevelWidth;
    if (FBevelInner != bvNone) Inset += FBevelWidth;
    if (FBorderStyle == bsSingle) Inset += 1;
    InflateRect(R, -Inset, -Inset);
}

// The layers are drawn from the outside in, in the same order whose widths AdjustClientRect adds
// up. The fill and the caption then use the rectangle that is left.
void TCustomPanel::Paint() {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    if (FBorderStyle == bsSingle) Frame3D(C, R, clWindowFrame, clWindowFrame, 1);
    auto Bevel = [&](TBevelCut Cut) {
        if (Cut == bvNone) return;
        const TColor Top = Cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor Bottom = Cut == bvLowered ? clBtnHighlight : clBtnShadow;
        // A bvSpace bevel keeps its width but is drawn in the panel colour, so it shows as a flat
        // margin.
        Frame3D(C, R, Cut == bvSpace ? FColor : Top, Cut == bvSpace ? FColor : Bottom, FBevelWidth);
    };
    Bevel(FBevelOuter);
    Frame3D(C, R, FColor, FColor, FBorderWidth);
    Bevel(FBevelInner);
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(FColor);
    C->FillRect(R);
    if (!GetText().empty()) {
        C->SetFont(FFont.get());
        TCaptionLayout L;
        L.Alignment = FAlignment;
        L.VAlign = cvCenter;
        L.ShowAccelChar = false;
        DrawCaption(C, R, GetText(), L);
    }
}

// ---- TImage
// ------------------------------------------------------------------------------------------
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle += csReplicatable;
    FWidth = 105;
    FHeight = 105;
    FPicture = std::make_unique<TPicture>();
    // PictureChanged is bound to this control; the destructor clears the binding so the picture
    // cannot call back into a control that is being destroyed.
    FPicture->OnChange = TNotifyEvent::Method<&TImage::PictureChanged>(this);
}

TImage::~TImage() {
    FPicture->OnChange.Clear();
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value) {
    if (FProportional == Value) return;
    FProportional = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged(this);
}

// The scaled copy is dropped on every change. FDrawing stops the re-entry that setting the
// graphic's transparency may cause, and it also stops changes made while painting from resizing or
// invalidating again.
void TImage::PictureChanged(TObject*) {
    FScaled.reset();
    if (FDrawing) return;
    FDrawing = true;
    try {
        // The picture's transparency follows the control's.
        if (TGraphic* G = FPicture->GetGraphic(); G && G->GetTransparent() != FTransparent)
            G->SetTransparent(FTransparent);
    } catch (...) {
        FDrawing = false;
        throw;
    }
    FDrawing = false;
    AdjustSize();
    Invalidate();
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    const Integer W = FPicture->GetWidth(), H = FPicture->GetHeight();
    // An empty picture or one with no size gives no autosize, so the control keeps its bounds.
    if (W <= 0 || H <= 0) return false;
    NewWidth = W;
    NewHeight = H;
    return true;
}

// For example, a 200×100 picture in a 105×105 control with Proportional set: 105*100 is not
// greater than 105*200, so W=105 and H=105*100/200=52. With Center set, the offset is (0, 26).
TRect TImage::DestRect() {
    const Integer PW = FPicture->GetWidth(), PH = FPicture->GetHeight();
    const Integer CW = FWidth, CH = FHeight;
    Integer W = PW, H = PH;
    // Without Stretch, Proportional only shrinks a picture that is larger than the control; a
    // smaller one keeps its own size.
    if (FStretch || (FProportional && (PW > CW || PH > CH))) {
        if (FProportional && PW > 0 && PH > 0) {
            // The cross products are taken in Int64 so that large sizes cannot overflow Integer.
            if (Int64(CW) * PH > Int64(CH) * PW) {
                H = CH;
                W = Integer(Int64(CH) * PW / PH);
            } else {
                W = CW;
                H = Integer(Int64(CW) * PH / PW);
            }
        } else {
            W = CW;
            H = CH;
        }
    }
    TRect R = Rect(0, 0, W, H);
    if (FCenter) OffsetRect(R, (CW - W) / 2, (CH - H) / 2);
    return R;
}

void TImage::Paint() {
    TGraphic* G = FPicture->GetGraphic();
    if (!G || G->GetEmpty()) return;
    FDrawing = true;
    try {
        TCanvas* C = TGraphicControl::GetCanvas();
        const TRect D = DestRect();
        const Integer W = D.Right - D.Left, H = D.Bottom - D.Top;
        // An opaque raster picture drawn at another size is stretched once into a copy of
        // the drawn size (the same pixels a direct stretch gives) and copied from there.
        const bool Raster = dynamic_cast<TBitmap*>(G) || dynamic_cast<TJPEGImage*>(G);
        if (Raster && !G->GetTransparent() && W > 0 && H > 0 &&
            (W != G->GetWidth() || H != G->GetHeight())) {
            // The copy is rebuilt only when the drawn size differs; a new picture already reset it
            // in PictureChanged.
            if (!FScaled || FScaled->GetWidth() != W || FScaled->GetHeight() != H) {
                auto Scaled = std::make_unique<TBitmap>();
                Scaled->SetSize(W, H);
                Scaled->GetCanvas()->StretchDraw(Rect(0, 0, W, H), G);
                FScaled = std::move(Scaled);
            }
            C->Draw(D.Left, D.Top, FScaled.get());
        } else {
            // Transparent and non-raster graphics, and rasters drawn at their own size, are drawn
            // directly each time.
            C->StretchDraw(D, G);
        }
    } catch (...) {
        FDrawing = false;
        throw;
    }
    FDrawing = false;
}

TCanvas* TImage::GetCanvas() {
    // With no graphic, a blank bitmap the size of the control is put into the picture first, so
    // the canvas always has something to draw on.
    if (!FPicture->GetGraphic()) {
        TBitmap B;
        B.SetSize(FWidth, FHeight);
        FPicture->SetGraphic(&B);
    }
    auto* Bmp = dynamic_cast<TBitmap*>(FPicture->GetGraphic());
    // A picture holding a JPEG or another kind of graphic cannot give a canvas.
    if (!Bmp) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return Bmp->GetCanvas();
}
