#pragma once
// Windows (TForm), the application object (message loop, message pumping, message boxes,
// the exception display, hints) and the screen (size, cursors).
#include "platform/forms/Controls.h"

#include <functional>
#include <map>
#include <memory>

class TApplication;
class TScreen;

ZEL_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
ZEL_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
         poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
ZEL_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
ZEL_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TCloseEvent = Event<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = Event<void(TObject* Sender, bool& CanClose)>;

// ---- Forms
// ----------------------------------------------------------------------------------------- A
// top-level window. A form of a derived class is built from its stored layout (the embedded
// resource named after the class, ":/res/TFORM1"): create it with Application->CreateForm or
// CreateFormInstance, which construct it, read the layout (which creates the controls, sets their
// properties and binds the published handlers), run OnCreate and show it when the layout made it
// visible. Code that must run after the layout is read and before OnCreate belongs in an override
// of Loaded (call the inherited one first).
class TCustomForm : public TWinControl {
    ZEL_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The second construction step: layout, OnCreate, first showing.
    virtual void AfterConstruction();
    // The form is about to be freed: runs OnDestroy once. Release, the owner and
    // DoneApplication call it before the form's destructors run.
    virtual void BeforeDestruction();

    void SetVisible(bool Value) override;
    // A layout takes a name of its window's as the window itself: a name that a component of
    // the window's layout has is refused (EComponentError "A component named %s already
    // exists"), as a component named like its window is.
    void SetName(const String& NewName) override;
    // Writes the components the form owns that lie on no control (timers, menus), then the
    // controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // Shows the form without a modal loop and brings it to the front.
    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnCloseQuery, then OnClose with the action (hide by default): caNone keeps the
    // form, caHide hides it, caMinimize minimises it, caFree frees it once the current
    // message is done. Closing the main form ends the application whatever the action
    // (except caNone).
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the pending messages are handled.
    void Release();

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool GetActive() const { return FActive; }
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    TCanvas* GetCanvas();
    Integer PixelsPerInch = 96;
    Integer TextHeight = 13;

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();

    static void Publish(TPublisher<TCustomForm>& P);

protected:
    friend struct TControlBridge;
    friend class TApplication;
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void PaintControl() override;
    void TextChanged() override;
    void VisibleChanged() override;
    void ColorChanged() override;
    void ApplyWindowFlags();
    void ApplyTransientParent();
    void PlaceOnFirstShow();
    void WidgetActivated(bool Active);
    void CloseRequested();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FActive = false;
    bool FShownOnce = false;
    bool FCreated = false;
    bool FInAfterConstruction = false;
    bool FDestroyRan = false;
    TClass FCreatedClass = nullptr;
    bool FShowing = false;
    TWinControl* FActiveControl = nullptr;
    std::unique_ptr<TControlCanvas> FCanvas;
};

class TForm : public TCustomForm {
    ZEL_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// Creates a form of class T owned by AOwner and runs its second construction step. The
// form is freed again when reading its layout or its OnCreate raises.
template <class T> T* CreateFormInstance(TComponent* AOwner) {
    T* F = new T(AOwner);
    try {
        F->AfterConstruction();
    } catch (...) {
        delete F;
        throw;
    }
    return F;
}

// ---- Message boxes -----------------------------------------------------------------------------
// Every message box of the program goes through one sink: Text, Caption (the caption shown)
// and the MB_ flags; it returns the ID of the chosen button. The default sink shows a window
// with a modal loop on a real screen; on the offscreen platform it writes the message to
// standard error and answers with the default button, so that nothing blocks.
using TMessageBoxSink =
    std::function<Integer(const String& Text, const String& Caption, UINT Flags)>;
// Installs a sink (an empty one restores the default) and returns the previous one.
TMessageBoxSink SetMessageBoxSink(TMessageBoxSink Sink);

// ---- The application ---------------------------------------------------------------------------
using TExceptionEvent = Event<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
    ZEL_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;
    // Frees the forms (each after its OnDestroy) and the other components it owns.
    void DestroyForms();

    // Makes sure the window system is running (the forms unit's start-up already starts it).
    void Initialize();

    // The title set, or the program's name while none is set.
    String GetTitle() const;
    void SetTitle(const String& Value) { FTitle = Value; }
    TCustomForm* GetMainForm() const { return FMainForm; }
    bool GetTerminated() const { return FTerminated; }

    // Creates a form of class T (see CreateFormInstance). Reference is set before the layout
    // is read, so that handlers running during creation can use it; the first form created
    // this way is the main form.
    template <class T> void CreateForm(T*& Reference) {
        T* F = new T(this);
        Reference = F;
        try {
            F->AfterConstruction();
        } catch (...) {
            Reference = nullptr;
            delete F;
            throw;
        }
        if (FMainForm == nullptr) SetMainForm(F);
    }

    // Shows the main form and handles messages until Terminate is called, which closing the
    // main form does. Returns at once when there is no main form.
    void Run();
    void Terminate();
    // Handles every pending message once and returns.
    void ProcessMessages();
    // Waits in the message loop until a message arrives or Milliseconds pass, then handles
    // the pending messages. A wait of 0 ms is the same as ProcessMessages.
    void WaitMessages(Integer Milliseconds);
    // Waits for the next message and handles it (one turn of the message loop).
    void HandleMessage();
    // A memory policy for programs whose large blocks live only for a moment: before the
    // message loop waits, whole free pages of the heap go back to the system (at most once a
    // second, after the program grew by a few megabytes). Off unless the program turns it on.
    bool GetReleaseFreePages() const { return FReleaseFreePages; }
    void SetReleaseFreePages(bool Value) { FReleaseFreePages = Value; }

    Integer MessageBox(const String& Text, const String& Caption, UINT Flags = MB_OK);
    // Shows the exception's message with the stop icon and the application's title.
    void ShowException(const Exception& E);
    // Called inside a catch block: passes the current exception to OnException or shows it;
    // EAbort is silent.
    void HandleException(TObject* Sender);
    TExceptionEvent OnException;

    // Tooltip hints.
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    Integer HintPause = 500;
    Integer HintHidePause = 2500;

    void SetMainForm(TCustomForm* Form) { FMainForm = Form; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    String FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FShowHint = true;
    bool FRunning = false;
    bool FReleaseFreePages = false;
};

// ---- The screen
// -----------------------------------------------------------------------------------
class TScreen : public TComponent {
    ZEL_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // Size of the primary screen in pixels, as the platform reports it.
    Integer GetWidth() const;
    Integer GetHeight() const;
    Integer PixelsPerInch = 96;

    // The cursor shown over every window while it is not crDefault (the hourglass during
    // long operations); reading it gives the value set.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // Registered cursors by number; setting a null handle removes one.
    HCURSOR GetCursors(Integer Index) const;
    void SetCursors(Integer Index, HCURSOR Handle);

    Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
    TCustomForm* Forms(Integer Index) const { return FForms.at(size_t(Index)); }
    TCustomForm* GetActiveForm() const;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    TCursor FCursor = crDefault;
    std::map<Integer, HCURSOR> FCursors;
    std::vector<TCustomForm*> FForms;
};

extern TApplication* Application;
extern TScreen* Screen;

// Registers the forms unit in the unit start-up list. Its start-up starts the window system
// (a QApplication, unless one exists) and makes the application, screen and mouse objects and
// registers the control classes for the form reader; its shut-down frees the forms that are
// left, those objects and a QApplication it made. Requires the classes and graphics units.
void RegisterFormsUnit();
// Frees the application's forms (and with them their controls) while the other units are
// still running; the program calls it when Run returns.
void DoneApplication();
