// TApplication (message loop, pumping, message boxes, the exception display), TScreen (size,
// cursors) and the window-manager calls of WinUser.h.
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/Text.h"
#include "platform/classes/Units.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <deque>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

// Set by InitForms and freed and reset to null by DoneForms. Code here that can run outside that
// span, such as HandleCallbackException, CursorFor and the layout window lookup, checks them for
// null first.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;
TMouse* Mouse = nullptr;

// The program's module: a fixed non-null value, since the program is one module.
namespace {
struct TModuleHandleTag {
} ModuleTag;
} // namespace
// The address of ModuleTag is non-null and stays the same for the whole run. Nothing here reads
// through it.
HINSTANCE HInstance = reinterpret_cast<HINSTANCE>(&ModuleTag);

// ---- Message boxes
// --------------------------------------------------------------------------------
namespace {
// Empty until SetMessageBoxSink installs one. While it is empty, ShowMessageBox uses DefaultSink.
TMessageBoxSink Sink;

// The answer a box would give if the user just pressed Enter. It is used when no box can be shown.
// The row is the button set (Flags & MB_TYPEMASK, capped at 5) and the column is the default
// button index ((Flags & MB_DEFMASK) >> 8, capped at 2). For example, MB_YESNOCANCEL |
// MB_DEFBUTTON2 gives Type 3 and Def 1, which is IDNO.
Integer DefaultButton(UINT Flags) {
    static const Integer Buttons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL}};
    const UINT Type = std::min<UINT>(Flags & MB_TYPEMASK, 5);
    const UINT Def = std::min<UINT>((Flags & MB_DEFMASK) >> 8, 2);
    return Buttons[Type][Def];
}

// The offscreen and minimal Qt platforms have no screen anyone can see. A modal box there would
// wait for a click that never comes.
bool Headless() {
    const QString P = QGuiApplication::platformName();
    return P == QLatin1String("offscreen") || P == QLatin1String("minimal");
}

// With no QApplication, or a headless one, the message goes to stderr and the default button's
// answer comes back at once. Otherwise a modal QMessageBox is built from Flags and shown.
Integer DefaultSink(const String& Text, const String& Caption, UINT Flags) {
    if (!QApplication::instance() || Headless()) {
        std::fprintf(stderr, "[message box] %s: %s\n", Caption.c_str(), Text.c_str());
        return DefaultButton(Flags);
    }
    // A window of the topmost form, so that the box shows above every window of the program.
    TCustomForm* Top = TopmostVisibleForm();
    QMessageBox Box(Top ? Top->Widget() : nullptr);
    Box.setWindowTitle(ToQString(Caption));
    Box.setText(ToQString(Text));
    // Icon flags other than these four leave the box without an icon.
    switch (Flags & MB_ICONMASK) {
    case MB_ICONHAND:
        Box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        Box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        Box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        Box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct TButtonDef {
        const char* Text;
        Integer Id;
    };
    std::vector<TButtonDef> Defs;
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        Defs = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        Defs = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        Defs = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        break;
    case MB_YESNO:
        Defs = {{"&Yes", IDYES}, {"&No", IDNO}};
        break;
    case MB_RETRYCANCEL:
        Defs = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        break;
    default:
        Defs = {{"OK", IDOK}};
        break;
    }
    // Every button gets the same AcceptRole. The answer is therefore found by matching the clicked
    // button's position in Defs, not by its role.
    std::vector<QPushButton*> Buttons;
    for (const auto& D : Defs)
        Buttons.push_back(Box.addButton(QString::fromLatin1(D.Text), QMessageBox::AcceptRole));
    // The default index is capped at the last button. For example, MB_YESNO with the third default
    // button gives min(2, 1) = 1, which is No.
    const size_t Def = std::min<size_t>((Flags & MB_DEFMASK) >> 8, Buttons.size() - 1);
    Box.setDefaultButton(Buttons[Def]);
    Box.exec();
    for (size_t I = 0; I < Buttons.size(); ++I)
        if (Box.clickedButton() == Buttons[I]) return Defs[I].Id;
    // This is reached when no listed button was clicked. It gives IDOK for a plain OK box and
    // IDCANCEL for any other set, even one that shows no Cancel button.
    return (Flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

// Calls a copy of the sink. If the sink calls SetMessageBoxSink while it runs, the callable being
// executed is not destroyed.
Integer ShowMessageBox(const String& Text, const String& Caption, UINT Flags) {
    TMessageBoxSink S = Sink ? Sink : TMessageBoxSink(DefaultSink);
    return S(Text, Caption, Flags);
}
} // namespace

// Returns the sink it replaces, so the caller can put it back later.
TMessageBoxSink SetMessageBoxSink(TMessageBoxSink NewSink) {
    TMessageBoxSink Old = Sink;
    Sink = std::move(NewSink);
    return Old;
}

// The window handle is ignored. A null text becomes empty and a null caption becomes "Error".
Integer MessageBoxA(HWND, const char* Text, const char* Caption, UINT Type) {
    return ShowMessageBox(Text ? Text : "", Caption ? Caption : "Error", Type);
}

// ---- Exceptions of window-system callbacks
// ---------------------------------------------------------
void HandleCallbackException() {
    // Must be called inside a catch handler: HandleException reads the current exception, and the
    // bare throw rethrows it. An exception that escapes HandleException itself, for example from
    // OnException, is caught below and printed.
    try {
        if (Application) {
            Application->HandleException(nullptr);
            return;
        }
        throw;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Unhandled exception: %s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception\n");
    }
}

// Reports the exception later, from the event loop, through a zero-delay timer. The exception is
// dropped when there is no QCoreApplication. The lambda rethrows it inside a try block, so
// HandleCallbackException runs within a handler as it requires.
void PostException(std::exception_ptr E) {
    QObject* App = QCoreApplication::instance();
    if (!App) return;
    QTimer::singleShot(0, App, [E] {
        try {
            std::rethrow_exception(E);
        } catch (...) {
            HandleCallbackException();
        }
    });
}

// ---- TApplication
// -----------------------------------------------------------------------------------
namespace {
// QApplication keeps references to argc and argv for as long as it lives, so these are static.
int AppArgc = 1;
char AppArg0[] = "orbix3";
char* AppArgv[] = {AppArg0, nullptr};
// Null when the program made its own QApplication first. DoneForms deletes only the one made here.
QApplication* OwnApp = nullptr;
} // namespace
void StartWindowSystem();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

// Forms go first, while the application is still whole. FMainForm is cleared again after
// BeginDestroy.
TApplication::~TApplication() {
    DestroyForms();
    BeginDestroy();
    FMainForm = nullptr;
}

// FMainForm is cleared before any form is freed. The loop ends only because deleting a component
// takes it out of its owner's list.
void TApplication::DestroyForms() {
    FMainForm = nullptr;
    // Newest first, as the owner frees them; OnDestroy runs while each form is whole.
    while (ComponentCount() > 0) {
        TComponent* C = Components(ComponentCount() - 1);
        if (auto* F = dynamic_cast<TCustomForm*>(C)) F->BeforeDestruction();
        delete C;
    }
}

// The window system: the program's QApplication, made here unless the program (or a test's
// main) made one already. Closing the last window never ends the program by itself.
void StartWindowSystem() {
    if (!QCoreApplication::instance()) OwnApp = new QApplication(AppArgc, AppArgv);
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Initialize() {
    StartWindowSystem();
}

// Clears FMainForm when the main form is freed, so Run never shows a freed form.
void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

// ---- Memory the allocator keeps -------------------------------------------------------------
namespace {
// Large blocks that live only for a moment (a level's picture decoded and stretched, a
// window's back buffer, a music track's synthesiser) come from the heap once glibc has raised
// its threshold for mapping large blocks, and the space they leave stays with the process: its
// memory grows in steps of megabytes that it never uses again. A program that chooses it
// (SetReleaseFreePages) hands whole free pages of the heap back to the system before it waits
// for events: at most once a second, and only when its resident size grew by a few megabytes
// since the last time while the allocator holds at least that much free.
void ReleaseFreePages() {
#if defined(__GLIBC__)
    using Clock = std::chrono::steady_clock;
    // 4 MiB. It is both the growth in resident size that triggers a check and the free space the
    // allocator must hold before trimming.
    constexpr size_t Step = size_t(4) << 20;
    // These persist between calls. LastCheck starts at the clock's epoch, so the first call does
    // check.
    static Clock::time_point LastCheck;
    static size_t ResidentBefore = 0;
    const Clock::time_point Now = Clock::now();
    if (Now - LastCheck < std::chrono::seconds(1)) return;
    LastCheck = Now;
    const auto Resident = [] {
        unsigned long Size = 0, Pages = 0;
        // The second field of /proc/self/statm is the resident page count. A read failure leaves
        // Pages at 0, which looks like no growth.
        if (std::FILE* F = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(F, "%lu %lu", &Size, &Pages) != 2) Pages = 0;
            std::fclose(F);
        }
        return size_t(Pages) * size_t(sysconf(_SC_PAGESIZE));
    };
    const size_t Held = Resident();
    // Growth below Step only lowers the baseline. For example, with a baseline of 100 MiB: 102
    // does nothing; 90 sets the baseline to 90; a later 95 (at least 94) leads to a trim.
    if (Held < ResidentBefore + Step) {
        ResidentBefore = std::min(ResidentBefore, Held);
        return;
    }
    // fordblks is the total free space the allocator holds. The baseline is re-measured after the
    // trim, so the next trim needs a further 4 MiB of growth.
    if (mallinfo2().fordblks >= Step) malloc_trim(0);
    ResidentBefore = Resident();
#endif
}
} // namespace

// Calling Terminate before Run skips both showing the main form and the loop. Each HandleMessage
// call blocks until events arrive, and FTerminated is checked between calls.
void TApplication::Run() {
    Initialize();
    // Without a main form there is nothing whose closing would end the loop.
    if (!FMainForm) return;
    FRunning = true;
    if (!FTerminated) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
    FRunning = false;
}

// Only sets the flag. Run stops after the HandleMessage call that is in progress returns.
void TApplication::Terminate() {
    FTerminated = true;
}

// Delivers posted events first, then handles the pending ones without waiting for more.
void TApplication::ProcessMessages() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A value of zero or less only processes what is pending. A positive value blocks until some event
// arrives or the timer fires. Wake is destroyed on return, so its timeout never arrives later.
void TApplication::WaitMessages(Integer Milliseconds) {
    if (!QCoreApplication::instance()) return;
    if (Milliseconds <= 0) {
        ProcessMessages();
        return;
    }
    if (FReleaseFreePages) ReleaseFreePages();
    // A timer bounds the wait; any other event ends it earlier.
    QTimer Wake;
    Wake.setSingleShot(true);
    Wake.setTimerType(Qt::PreciseTimer);
    Wake.start(Milliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Blocks until at least one event is handled. The optional page release happens just before the
// wait.
void TApplication::HandleMessage() {
    if (!QCoreApplication::instance()) return;
    if (FReleaseFreePages) ReleaseFreePages();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
    return ShowMessageBox(Text, Caption, Flags);
}

// An empty FTitle falls back to Qt's application name.
String TApplication::GetTitle() const {
    if (!FTitle.empty() || !QCoreApplication::instance()) return FTitle;
    return FromQString(QCoreApplication::applicationName());
}

// MB_ICONSTOP has the value of MB_ICONHAND, so DefaultSink shows the critical icon.
void TApplication::ShowException(const Exception& E) {
    ShowMessageBox(E.Message(), GetTitle(), MB_OK | MB_ICONSTOP);
}

// Does nothing outside a handler. EAbort is caught first, so it is never shown. Standard
// exceptions are wrapped with their what() text and any other type as "Unknown exception".
// OnException, when set, replaces the message box in every case.
void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr Current = std::current_exception();
    if (!Current) return;
    try {
        std::rethrow_exception(Current);
    } catch (const EAbort&) {
        // the silent exception
    } catch (const Exception& E) {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    } catch (const std::exception& E) {
        const Exception Wrapped(E.what());
        if (OnException)
            OnException(Sender, Wrapped);
        else
            ShowException(Wrapped);
    } catch (...) {
        const Exception Wrapped("Unknown exception");
        if (OnException)
            OnException(Sender, Wrapped);
        else
            ShowException(Wrapped);
    }
}

// Refreshes only on a change, and only widgets that belong to a control.
void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    // Every control refreshes its tooltip.
    for (QWidget* W : QApplication::allWidgets())
        if (auto* CW = dynamic_cast<IControlWidget*>(W))
            if (TControl* C = CW->Control()) TControlBridge::RefreshHint(C);
}

// ---- TScreen
// ------------------------------------------------------------------------------------------
namespace {
// Owns the cursors LoadCursorA makes. An HCURSOR is the address of one of these handles and stays
// valid until DestroyCursor or DoneForms.
std::deque<std::unique_ptr<TCursorHandle>> LoadedCursors;
// Qt stacks override cursors. At most one is pushed here, so that one restore undoes it.
bool OverrideActive = false;
} // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

// Pops the override cursor this screen pushed, if the application still exists.
TScreen::~TScreen() {
    if (OverrideActive && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
    OverrideActive = false;
}

Integer TScreen::GetWidth() const {
    QScreen* S = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return S ? S->geometry().width() : 0;
}

Integer TScreen::GetHeight() const {
    QScreen* S = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return S ? S->geometry().height() : 0;
}

// crDefault pops the override. Any other value replaces the pushed cursor in place rather than
// stacking another. FCursor is updated even when no application exists yet.
void TScreen::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    if (!QGuiApplication::instance()) return;
    if (Value == crDefault) {
        if (OverrideActive) QGuiApplication::restoreOverrideCursor();
        OverrideActive = false;
    } else if (OverrideActive) {
        QGuiApplication::changeOverrideCursor(CursorFor(Value));
    } else {
        QGuiApplication::setOverrideCursor(CursorFor(Value));
        OverrideActive = true;
    }
}

HCURSOR TScreen::GetCursors(Integer Index) const {
    auto It = FCursors.find(Index);
    return It == FCursors.end() ? nullptr : It->second;
}

// A null Handle removes the number from the table, and CursorFor then falls back to the arrow.
void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
    if (Handle)
        FCursors[Index] = Handle;
    else
        FCursors.erase(Index);
    // Controls (and the screen) that show this number show the new cursor.
    if (!QApplication::instance()) return;
    for (QWidget* W : QApplication::allWidgets())
        if (auto* CW = dynamic_cast<IControlWidget*>(W))
            if (TControl* C = CW->Control(); C && C->GetCursor() == Index)
                TControlBridge::RefreshCursor(C);
    // The screen's own override is re-set only when it currently shows this number.
    if (OverrideActive && FCursor == Index) QGuiApplication::changeOverrideCursor(CursorFor(Index));
}

TCustomForm* TScreen::GetActiveForm() const {
    for (TCustomForm* F : FForms)
        if (F->GetActive()) return F;
    return nullptr;
}

void TScreen::AddForm(TCustomForm* Form) {
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

// Built-in numbers map to Qt shapes. Other positive numbers are looked up in Screen's table.
// Anything else, including crDefault, unknown negative numbers and unregistered positive ones,
// gives the arrow.
QCursor CursorFor(TCursor Cursor) {
    switch (Cursor) {
    case crNone:
        return QCursor(Qt::BlankCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case crUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait:
        return QCursor(Qt::WaitCursor);
    case crDrag:
        return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crHSplit:
        return QCursor(Qt::SplitHCursor);
    case crVSplit:
        return QCursor(Qt::SplitVCursor);
    case crMultiDrag:
        return QCursor(Qt::DragCopyCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHelp:
        return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    default:
        break;
    }
    if (Cursor > 0 && Screen)
        if (HCURSOR H = Screen->GetCursors(Cursor)) return H->Cursor;
    return QCursor(Qt::ArrowCursor);
}

// ---- Cursor resources ---------------------------------------------------------------------
// A cursor file is an icon file of type 2 whose directory entries hold the hot spot where an
// icon holds planes and bit count; other picture formats load with the hot spot in the middle.
HCURSOR LoadCursorA(HINSTANCE, const char* Name) {
    // The name is looked up, upper-cased, among the Qt resources under :/res/. A QGuiApplication
    // is required because a QPixmap is built. Null comes back when there is no name, no GUI
    // application, no file, or an unreadable image.
    if (!Name || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    QFile F(QStringLiteral(":/res/") + QString::fromLatin1(Name).toUpper());
    if (!F.open(QIODevice::ReadOnly)) return nullptr;
    QByteArray Data = F.readAll();
    QImage Img;
    int HotX = -1, HotY = -1;
    auto U16 = [&](int Off) { return int(uchar(Data[Off])) | (int(uchar(Data[Off + 1])) << 8); };
    // 22 bytes are the 6-byte header plus the first 16-byte directory entry. That entry holds the
    // hot spot as little-endian words at its offsets 4 and 6. For example, bytes 10–11 of 05 00
    // give HotX = 5.
    if (Data.size() >= 22 && U16(0) == 0 && U16(2) == 2 && U16(4) >= 1) {
        HotX = U16(6 + 4);
        HotY = U16(6 + 6);
        QByteArray AsIcon = Data;
        AsIcon[2] = 1; // the icon reader takes the same layout
        Img.loadFromData(AsIcon, "ICO");
    }
    // Anything else, or a cursor file the ICO reader refused, is loaded by content and keeps HotX
    // = -1.
    if (Img.isNull()) Img.loadFromData(Data);
    if (Img.isNull()) return nullptr;
    // A missing or out-of-range hot spot becomes the centre. For a 32×32 picture that is 16, 16.
    if (HotX < 0 || HotX >= Img.width()) HotX = Img.width() / 2;
    if (HotY < 0 || HotY >= Img.height()) HotY = Img.height() / 2;
    auto H = std::make_unique<TCursorHandle>();
    H->Cursor = QCursor(QPixmap::fromImage(Img), HotX, HotY);
    LoadedCursors.push_back(std::move(H));
    return LoadedCursors.back().get();
}

// FALSE for any handle that LoadCursorA did not make, or one already destroyed.
BOOL DestroyCursor(HCURSOR Cursor) {
    for (auto It = LoadedCursors.begin(); It != LoadedCursors.end(); ++It)
        if (It->get() == Cursor) {
            LoadedCursors.erase(It);
            return TRUE;
        }
    return FALSE;
}

// ---- Windows
// -----------------------------------------------------------------------------------------
namespace {
// The handle is compared with every live widget before it is used, so the cost is linear in the
// widget count.
QWidget* WidgetOf(HWND Wnd) {
    QWidget* W = reinterpret_cast<QWidget*>(Wnd);
    // Only windows of living controls are accepted.
    if (!W) return nullptr;
    for (QWidget* Known : QApplication::allWidgets())
        if (Known == W) return W;
    return nullptr;
}
} // namespace

// Takes ownership of Rgn: it is deleted on both the success and the failure paths. A null region
// removes the mask.
Integer SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw) {
    QWidget* W = WidgetOf(Wnd);
    if (!W) {
        if (Rgn) DeleteObject(Rgn);
        return 0;
    }
    if (!Rgn) {
        W->clearMask();
    } else {
        // The region is read pixel row by pixel row into runs.
        TRect Box;
        GetRgnBox(Rgn, &Box);
        QRegion R;
        // Tests every pixel of the bounding box, turning each row into runs. For example, with
        // Left 0, Right 5 and pixels 1, 2 and 4 inside, the runs are x 1..2 and x 4.
        for (Integer Y = Box.Top; Y < Box.Bottom; ++Y) {
            Integer X = Box.Left;
            while (X < Box.Right) {
                while (X < Box.Right && !PtInRegion(Rgn, X, Y))
                    ++X;
                const Integer Start = X;
                while (X < Box.Right && PtInRegion(Rgn, X, Y))
                    ++X;
                if (X > Start) R += QRect(Start, Y, X - Start, 1);
            }
        }
        W->setMask(R);
        DeleteObject(Rgn);
    }
    if (Redraw) W->update();
    // Returns 1 on success and 0 for a window that no live control owns.
    return 1;
}

BOOL IsWindowVisible(HWND Wnd) {
    QWidget* W = WidgetOf(Wnd);
    return W && W->isVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND Wnd) {
    QWidget* W = WidgetOf(Wnd);
    return W && W->isEnabled() ? TRUE : FALSE;
}

// The erase flag is ignored.
BOOL InvalidateRect(HWND Wnd, const TRect* R, BOOL) {
    QWidget* W = WidgetOf(Wnd);
    if (!W) return FALSE;
    if (R)
        W->update(QRect(R->Left, R->Top, R->Width(), R->Height()));
    else
        W->update();
    return TRUE;
}

BOOL UpdateWindow(HWND Wnd) {
    QWidget* W = WidgetOf(Wnd);
    if (!W) return FALSE;
    // Only a visible widget is painted at once. The call still succeeds for a hidden one.
    if (W->isVisible()) W->repaint();
    return TRUE;
}

// SM_CYSIZE is a fixed 18. Every other index, and any call without a screen, gives 0.
Integer GetSystemMetrics(Integer Index) {
    QScreen* S = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!S) return 0;
    switch (Index) {
    case SM_CXSCREEN:
        return S->geometry().width();
    case SM_CYSCREEN:
        return S->geometry().height();
    case SM_CYSIZE:
        return 18;
    default:
        return 0;
    }
}

// ---- Unit start-up
// --------------------------------------------------------------------------------
void RegisterControlClasses();

namespace {
// The windows that layouts name: every form, and the open ones by name (none being freed).
TLayoutWindows FormWindows() {
    // The callbacks through which layout code finds forms and the components they write.
    TLayoutWindows W;
    W.IsWindow = [](TComponent* C) { return dynamic_cast<TCustomForm*>(C) != nullptr; };
    W.WindowsNamed = [](const String& Name) {
        std::vector<TComponent*> Found;
        if (Screen == nullptr) return Found;
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            // Names are compared without regard to case. Forms being freed are skipped, so a
            // layout never names one.
            if (!F->ComponentState.Contains(csDestroying) && SameText(F->GetName(), Name)) Found.push_back(F);
        }
        return Found;
    };
    // A window writes the controls and menu items it owns, whatever they are placed on.
    W.WrittenByOwner = [](TComponent* C) {
        return dynamic_cast<TControl*>(C) != nullptr || dynamic_cast<TMenuItem*>(C) != nullptr;
    };
    W.PlacedOn = [](TComponent* C, const TGetChildProc& Proc) {
        if (auto* Parent = dynamic_cast<TWinControl*>(C))
            for (Integer I = 0; I < Parent->ControlCount(); ++I)
                Proc(Parent->Controls(I));
        else if (auto* Item = dynamic_cast<TMenuItem*>(C))
            for (Integer I = 0; I < Item->Count(); ++I)
                Proc(Item->Items(I));
    };
    return W;
}

// The window system comes first, before any control class or the cursor identifiers are
// registered. The layout windows are set last, once Screen exists for WindowsNamed.
void InitForms() {
    StartWindowSystem();
    RegisterControlClasses();
    RegisterIntegerConsts(TypeInfoTCursor(), IdentToCursor, CursorToIdent);
    Mouse = new TMouse();
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
    SetLayoutWindows(FormWindows());
}

// Reverses InitForms. Layout lookups stop first, forms are freed while Application still exists,
// and the QApplication made here is deleted last, after every widget is gone.
void DoneForms() {
    SetLayoutWindows({});
    DoneApplication();
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
    delete Mouse;
    Mouse = nullptr;
    LoadedCursors.clear();
    UnRegisterIntegerConsts(TypeInfoTCursor());
    delete OwnApp;
    OwnApp = nullptr;
}
} // namespace

// Pairs InitForms and DoneForms as the Forms unit's start-up and shutdown.
void RegisterFormsUnit() {
    RegisterUnit("Forms", InitForms, DoneForms);
}

// Frees every form ahead of full shutdown. It does nothing when there is no Application.
void DoneApplication() {
    if (Application) Application->DestroyForms();
}
