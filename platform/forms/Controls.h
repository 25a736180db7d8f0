#pragma once
// The control family of the class library: TControl (position, visibility, mouse, drag and
// drop, painting), TWinControl (children, focus, keys), TGraphicControl and TCustomControl
// (controls that paint themselves through a canvas). Every control stands on a window of
// the platform; the class library's behaviour holds, not the window system's.
#include "platform/classes/Classes.h"
#include "platform/forms/WinUser.h"
#include "platform/graphics/Canvas.h"

#include <memory>
#include <vector>

class QWidget;
class QEvent;
class QImage;
class TControl;
class TWinControl;
class TCustomForm;
class TControlCanvas;
class TDragObject;
class TPopupMenu;
struct TControlBridge;

// Raised for an operation a control cannot do in its state.
ZEL_DECLARE_EXCEPTION(EInvalidOperation, Exception)

// ---- Mouse, keys and shift state ---------------------------------------------------------
ZEL_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
ZEL_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;

// ---- Layout ----------------------------------------------------------------------------------
ZEL_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
ZEL_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
ZEL_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
ZEL_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
ZEL_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;

// ---- Drag and drop ----------------------------------------------------------------------------
ZEL_ENUM(TDragMode, dmManual, dmAutomatic)
ZEL_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
ZEL_ENUM(TDragKind, dkDrag, dkDock)

// ---- Control style and state
// ---------------------------------------------------------------------
ZEL_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents,
         csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight,
         csNoDesignVisible, csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector,
         csActionClient, csMenuEvents)
using TControlStyle = TSet<TControlStyleItem>;

// ---- Cursors ------------------------------------------------------------------------------
// Negative numbers are the standard cursors; positive ones are registered by the program
// (TScreen::SetCursors).
using TCursor = Integer;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// Layouts name cursors ("crHandPoint"); this is their type info.
PTypeInfo TypeInfoTCursor();
bool CursorToIdent(Integer Cursor, String& Ident);
bool IdentToCursor(const String& Ident, Integer& Cursor);

// ---- Events
// ----------------------------------------------------------------------------------------
using TMouseEvent =
    Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = Event<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = Event<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = Event<void(TObject* Sender, char& Key)>;
using TDragOverEvent = Event<void(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                  TDragState State, bool& Accept)>;
using TDragDropEvent = Event<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TEndDragEvent = Event<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TStartDragEvent = Event<void(TObject* Sender, TDragObject*& DragObject)>;
using TMouseWheelEvent = Event<void(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                                    TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    Event<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = Event<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// Asked before a control takes a new size: the handler may change it or refuse it.
using TCanResizeEvent =
    Event<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
// Asked with the size limits (0: none) before they apply to a new size; the handler may
// change them for this one resize.
using TConstrainedResizeEvent = Event<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight,
                                           Integer& MaxWidth, Integer& MaxHeight)>;
// Docking events. This platform does not dock windows: layouts may name handlers for them,
// which are kept and written back, but nothing fires them.
class TDragDockObject;
using TDockDropEvent = Event<void(TObject* Sender, TDragDockObject* Source, Integer X, Integer Y)>;
using TDockOverEvent = Event<void(TObject* Sender, TDragDockObject* Source, Integer X, Integer Y,
                                  TDragState State, bool& Accept)>;
using TStartDockEvent = Event<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TUnDockEvent =
    Event<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent = Event<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                     TPoint MousePos, bool& CanDock)>;

// The smallest and largest size a control may take; 0 sets no limit. A change applies the
// limits to the control's size at once.
class TSizeConstraints : public TPersistent {
    ZEL_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* AControl) : FControl(AControl) {}
    Integer GetMaxHeight() const { return FMaxHeight; }
    Integer GetMaxWidth() const { return FMaxWidth; }
    Integer GetMinHeight() const { return FMinHeight; }
    Integer GetMinWidth() const { return FMinWidth; }
    // A maximum below the minimum lowers the minimum, a minimum above the maximum raises the
    // maximum; a negative size raises EInvalidOperation.
    void SetMaxHeight(Integer Value);
    void SetMaxWidth(Integer Value);
    void SetMinHeight(Integer Value);
    void SetMinWidth(Integer Value);
    void Assign(TPersistent* Source) override;
    // Width and height brought within the limits.
    void Constrain(Integer& Width, Integer& Height) const;
    // Width and height brought within the given limits (0: no limit).
    static void Constrain(Integer& Width, Integer& Height, Integer MinWidth, Integer MinHeight,
                          Integer MaxWidth, Integer MaxHeight);
    bool IsSet() const { return FMaxHeight || FMaxWidth || FMinHeight || FMinWidth; }
    TPersistent* GetOwner() override;

    static void Publish(TPublisher<TSizeConstraints>& P);

private:
    void Change();
    TControl* FControl;
    Integer FMaxHeight = 0;
    Integer FMaxWidth = 0;
    Integer FMinHeight = 0;
    Integer FMinWidth = 0;
};

// The object that travels with a drag; the source control, the target and the position.
class TDragObject : public TObject {
    ZEL_CLASS(TDragObject, TObject)
public:
    TDragObject() = default;
    // Told when the drag ends, with the target that took the drop (or null) and whether it did.
    virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted);
    // The cursor shown over a target that accepts (or refuses) the drop.
    virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y);
    TObject* DragTarget = nullptr;
    TPoint DragPos;
    bool Cancelling = false;
};

// A drag object for a control being dragged.
class TDragControlObject : public TDragObject {
    ZEL_CLASS(TDragControlObject, TDragObject)
public:
    explicit TDragControlObject(TControl* AControl) : Control(AControl) {}
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;
    TControl* Control;
};

// The drag object of a control being docked; docking events name it.
class TDragDockObject : public TDragControlObject {
    ZEL_CLASS(TDragDockObject, TDragControlObject)
public:
    explicit TDragDockObject(TControl* AControl) : TDragControlObject(AControl) {}
};

// The canvas of a control: it draws on the control's window.
class TControlCanvas : public TCanvas {
    ZEL_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* AControl);
    // Drops the device context (it is made again on the next drawing call).
    void FreeHandle();

protected:
    void CreateHandle() override;
    void Changed() override;

private:
    TControl* FControl = nullptr;
    bool FOwnsHandle = false;
};

// ---- TControl
// ------------------------------------------------------------------------------------
class TControl : public TComponent {
    ZEL_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Parent: the windowed control this control lies on (its coordinates are relative to the
    // parent's client area). A control without a parent is not shown.
    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() override { return true; }
    TComponent* GetParentComponent() override;
    void SetParentComponent(TComponent* Value) override;
    void ReadState(TReader* Reader) override;
    void Loaded() override;
    void SetName(const String& NewName) override;

    // Bounds, in the parent's client coordinates.
    Integer GetLeft() const { return FLeft; }
    Integer GetTop() const { return FTop; }
    Integer GetWidth() const { return FWidth; }
    Integer GetHeight() const { return FHeight; }
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    TRect GetBoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect GetClientRect();
    Integer GetClientWidth() { return GetClientRect().Width(); }
    Integer GetClientHeight() { return GetClientRect().Height(); }
    void SetClientWidth(Integer Value);
    void SetClientHeight(Integer Value);
    TPoint GetClientOrigin();
    TPoint ClientToScreen(const TPoint& P);
    TPoint ScreenToClient(const TPoint& P);

    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, with every parent visible too.
    bool IsShowing() const;

    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    String GetCaption() const { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    virtual String GetText() const { return FText; }
    virtual void SetText(const String& Value);

    String GetHint() const { return FHint; }
    void SetHint(const String& Value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);

    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    bool GetAutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);

    TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    // The menu shown at the mouse on a right click (or the context-menu key).
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Drag and drop.
    TDragMode GetDragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    // Starts dragging this control: at once, or once the mouse moved Threshold pixels.
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    // Ends the drag of this control, dropping on the target under the mouse when Drop is set.
    void EndDrag(bool Drop);
    bool Dragging() const;

    // Mouse capture: while set, every mouse event goes to this control.
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);

    // Painting: Invalidate asks for a paint later; Update paints what is invalid now;
    // Repaint and Refresh do both.
    virtual void Invalidate();
    void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }

    void BringToFront();
    void SendToBack();

    TControlStyle ControlStyle;

    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TEndDragEvent OnEndDock;
    TStartDockEvent OnStartDock;

    // The window under the control (created on first use). Platform code only.
    QWidget* Widget();
    bool WidgetAllocated() const { return FWidget != nullptr; }

    // Handlers that the class library calls for window events; descendants override them
    // and call the inherited version to keep the events.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
    // The mouse entered or left the control.
    virtual void CMMouseEnter();
    virtual void CMMouseLeave();
    virtual void Resize();
    // Asked by SetBounds before the bounds change: fires OnCanResize, which may change the new
    // size; false refuses the change.
    virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
    // Asked by SetBounds with the size limits (0: none) before they apply to the new size:
    // fires OnConstrainedResize, which may change them for this resize.
    virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth,
                                   Integer& MaxHeight);
    // A context menu was asked for at MousePos (client coordinates; -1, -1 from the keyboard):
    // OnContextPopup may handle it, else the control's popup menu, else the parent's, is shown.
    // True when handled.
    virtual bool DoContextPopup(TPoint MousePos);
    // An Alt+letter press: true when the control's accelerator is Key and it acted on it.
    virtual bool CMDialogChar(char Key);

    static void Publish(TPublisher<TControl>& P);

protected:
    friend struct TControlBridge;
    friend class TWinControl;
    friend class TControlCanvas;
    friend class TSizeConstraints;

    // Makes the control's window; the base makes a plain window that paints through Paint.
    virtual QWidget* CreateWidget();
    // Applies the control's state to a newly made window.
    virtual void InitWidget();
    // Painting of controls that draw themselves; the base does nothing.
    virtual void PaintControl() {}
    // The device context a canvas of this control draws on outside a paint.
    virtual HDC CanvasDC() { return nullptr; }
    // Whether window events of a standard control go on to the window system's own handling.
    virtual bool PassesEventsOn() const { return false; }
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void BoundsChanged();
    // The size that AutoSize gives; false when the control has none.
    virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight);
    // True when automatic sizing keeps the right edge in place (right-aligned text).
    virtual bool AutoSizeKeepsRight() const { return false; }
    void AdjustSize();
    void ParentFontChanged();
    void ParentColorChanged();
    void ParentShowHintChanged();
    void UpdateToolTip();
    void UpdateWidgetCursor();
    void UpdateAnchorRules();
    bool IsLoadingOrReading() const;
    TCustomForm* ParentForm() const;
    // Enabled, with every parent enabled too.
    bool IsEnabledOnScreen() const;

    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    String FText;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    bool FAutoSize = false;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    TDragKind FDragKind = dkDrag;
    std::unique_ptr<TSizeConstraints> FConstraints;
    TPopupMenu* FPopupMenu = nullptr;
    TWinControl* FParent = nullptr;
    QWidget* FWidget = nullptr;
    bool FMouseInside = false;
    bool FClicked = false;
    bool FUpdatingFont = false;
    bool FInAutoSize = false;
    // Anchor rules: the bounds and the parent's client size they were given for.
    TRect FAnchorBounds;
    TPoint FAnchorParentSize;
    bool FAnchorValid = false;
};

// ---- TWinControl ------------------------------------------------------------------------------
// The parameters of a control's window: its styles and its window class' style.
struct TCreateParams {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    UINT WindowClassStyle = 0;
};

class TWinControl : public TControl {
    ZEL_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    Integer ControlCount() const { return static_cast<Integer>(FControls.size()); }
    TControl* Controls(Integer Index) const { return FControls.at(size_t(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The child control at a client position (visible and, unless AllowDisabled, enabled).
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled);

    HWND GetHandle();
    HWND Handle() { return GetHandle(); }
    bool HandleAllocated() const { return WidgetAllocated(); }

    // Keyboard focus.
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    Integer GetTabOrder() const { return FTabOrder; }
    void SetTabOrder(Integer Value) { FTabOrder = Value; }
    virtual bool CanFocus();
    virtual bool Focused();
    virtual void SetFocus();

    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer Value);

    // Docking settings, kept and stored; this platform does not dock windows.
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }
    bool GetUseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool Value) { FUseDockManager = Value; }
    // The part of the client area in which aligned children are placed.
    virtual void AdjustClientRect(TRect& Rect);

    // Arranges aligned and anchored children in the client area.
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TGetSiteInfoEvent OnGetSiteInfo;
    TUnDockEvent OnUnDock;

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // The system's colours changed (the desktop's palette or theme): the base passes the news
    // to the windowed children.
    virtual void CMSysColorChange();

    // Takes the window parameters again (CreateParams) for the window the control has.
    void RecreateWnd();
    // The window was made transparent (WS_EX_TRANSPARENT).
    bool TransparentWindow() const { return FTransparentWindow; }

    static void Publish(TPublisher<TWinControl>& P);

protected:
    friend struct TControlBridge;
    friend class TControl;
    void InitWidget() override;
    void EnabledChanged() override;
    void BoundsChanged() override;
    // The controls placed on it go with it, whoever owns them.
    void AddGoing(std::vector<TComponent*>& List) override;
    // The parameters of the control's window, asked when the window is made.
    virtual void CreateParams(TCreateParams& Params) { (void)Params; }
    // Puts the window parameters in force; a control with a surface of its own redraws it.
    virtual void ApplyCreateParams();
    virtual void AlignControls(TControl* AControl, TRect& ARect);
    // Key handling with the form's key preview first; false when the key was used up.
    bool DoKeyDown(Word& Key, TShiftState Shift);
    bool DoKeyUp(Word& Key, TShiftState Shift);
    bool DoKeyPress(char& Key);
    void ApplyFocusPolicy();
    // Stacks the children's windows: controls that paint on their parent (graphic controls)
    // below windowed ones, each group in list order.
    void Restack();

    std::vector<TControl*> FControls;
    bool FTabStop = false;
    Integer FTabOrder = -1;
    Integer FBorderWidth = 0;
    bool FDockSite = false;
    bool FUseDockManager = false;
    Integer FAlignLevel = 0;
    bool FRealigning = false;
    bool FTransparentWindow = false;
};

// ---- Controls that paint themselves ------------------------------------------------------
// A control that paints on its parent: labels, images, buttons that draw themselves. Canvas is
// valid while Paint runs.
class TGraphicControl : public TControl {
    ZEL_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() const;

protected:
    virtual void Paint() {}
    void PaintControl() override;
    HDC CanvasDC() override;
    std::unique_ptr<TControlCanvas> FCanvas;
    // The drawing surface of a canvas used outside Paint (what is drawn there is not shown).
    std::unique_ptr<QImage> FScratch;
    HDC FScratchDC = nullptr;
    bool FInPaint = false;
};

// A windowed control with a canvas of its own (its window's device context, kept between
// paints): panels and the chart panel draw through it in Paint.
class TCustomControl : public TWinControl {
    ZEL_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* GetCanvas() const;
    void Invalidate() override;

protected:
    friend struct TControlBridge;
    friend class TControlCanvas;
    virtual void Paint();
    // Erases the background before Paint: the base fills the client area with Color.
    virtual void WMEraseBkgnd(HDC DC);
    void PaintControl() override;
    HDC CanvasDC() override;
    void EnsureSurface();
    void ApplyCreateParams() override;
    // Drawing on the canvas outside Paint shows on the next window update (a copy of the
    // surface, without Paint).
    void CanvasDrawnOutsidePaint();
    std::unique_ptr<TControlCanvas> FCanvas;
    std::unique_ptr<QImage> FSurface;
    HDC FSurfaceDC = nullptr;
    bool FInPaint = false;
    bool FNeedsPaint = true;
};

// The mouse: its position on the screen and the drag settings.
class TMouse {
public:
    TPoint GetCursorPos() const;
    void SetCursorPos(const TPoint& P);
    // A control under the mouse that captured it, or null.
    TControl* GetCapture() const;
    bool DragImmediate = true;
    Integer DragThreshold = 5;
};
extern TMouse* Mouse;

// The form a control lies on (or the control itself when it is a form), or null.
TCustomForm* GetParentForm(TControl* Control);

// Strips the accelerator marks from a caption ("&Yes" -> "Yes", "&&" -> "&").
String StripAccelChars(const String& Caption);
// The accelerator character of a caption (upper case), or 0.
char GetAccelChar(const String& Caption);
