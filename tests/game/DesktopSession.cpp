/*
 * Runs a private Xvfb server, optionally openbox, and one program as child processes, and inspects
 * the resulting desktop through a single Xlib connection held in FDisplay. Start must come first:
 * it learns the display number from Xvfb through a pipe, opens the connection, and then waits for
 * openbox to announce itself. Launch and every query after that use DisplayName and FDisplay. The
 * queries share helpers that walk the window tree for titled, viewable windows from the top down,
 * and that climb parent links to test containment. The destructor stops the program, closes the
 * connection, then stops the window manager and the server.
 */
#include "tests/game/DesktopSession.h"

#include <QImage>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Windows come and go while the test looks at them: a request about a window that is gone
// must not end the test program (Xlib's default handler exits).
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib ignores this return value; installing the handler is what replaces the default one, so
    // a failed request only makes the Xlib call report failure to its caller.
    return 0;
}

// The header keeps the connection as void*, and every member casts it back here before calling
// Xlib.
Display* Dpy(void* D) {
    return static_cast<Display*>(D);
}

// Starts Argv with the environment changes applied; stdout and stderr go to Log when given.
pid_t Spawn(const std::vector<std::string>& Argv, const std::vector<std::string>& Env,
            const std::string& Dir, const std::string& Log, int KeepFd = -1) {
    // The parent gets the child's pid, or -1 when fork fails, and returns at once; only the child,
    // which gets 0, runs the code below.
    const pid_t Pid = fork();
    if (Pid != 0) return Pid;
    // The child: only async-signal-safe work until exec, apart from building the arguments.
    if (!Dir.empty() && chdir(Dir.c_str()) != 0) _exit(126);
    // Each entry is either NAME=value, which is set over any inherited value, or a bare NAME,
    // which is removed. For example "DISPLAY=:3" sets DISPLAY to :3 and "WAYLAND_DISPLAY" unsets
    // it. The changes happen only in the child.
    for (const std::string& E : Env) {
        const size_t Eq = E.find('=');
        if (Eq == std::string::npos)
            unsetenv(E.c_str());
        else
            setenv(E.substr(0, Eq).c_str(), E.substr(Eq + 1).c_str(), 1);
    }
    // Without a Log the output goes to /dev/null. With one, the file is created or truncated, so
    // each run starts a fresh log.
    const int Out =
        open(Log.empty() ? "/dev/null" : Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Out >= 0) {
        // stdout and stderr share one descriptor, so their lines interleave in the log in the
        // order they are written.
        dup2(Out, 1);
        dup2(Out, 2);
    }
    // stdin reads from /dev/null, so a read of stdin ends at once instead of sharing the test's
    // input.
    const int In = open("/dev/null", O_RDONLY);
    if (In >= 0) dup2(In, 0);
    // Descriptors 3 to 255 are closed so the child keeps none of the test's files. KeepFd is the
    // exception: Start passes the pipe's write end there, and Xvfb writes its display number to
    // it.
    for (int Fd = 3; Fd < 256; ++Fd)
        if (Fd != KeepFd) close(Fd);
    std::vector<char*> Args;
    for (const std::string& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    // execvp searches PATH for Argv[0]. The c_str pointers stay valid because Argv is still alive
    // at the exec call.
    execvp(Args[0], Args.data());
    // This runs only when exec failed. Exit code 127 here, and 126 when the folder cannot be
    // entered, let a waitpid caller tell start-up failures apart from the program's own exit
    // codes.
    _exit(127);
}

// Climbs from W through its parents and returns true on meeting Ancestor, so true means W is
// Ancestor or lies inside it. It returns false at the root, when a window has vanished (XQueryTree
// fails), or after 64 steps.
bool Child(Display* D, Window Ancestor, Window W) {
    for (int Guard = 0; W != 0 && Guard < 64; ++Guard) {
        if (W == Ancestor) return true;
        Window Root = 0, Parent = 0, *Kids = nullptr;
        unsigned int N = 0;
        if (!XQueryTree(D, W, &Root, &Parent, &Kids, &N)) return false;
        // XQueryTree allocates the list of children even though only Parent is used here, so the
        // list must still be freed.
        if (Kids) XFree(Kids);
        if (W == Root) return false;
        W = Parent;
    }
    return false;
}

std::string Title(Display* D, Window W) {
    // Tries _NET_WM_NAME first and falls back to WM_NAME, returning the first non-empty title. The
    // length 256 is counted in 32-bit units, so at most 1024 bytes are read.
    for (const char* Name : {"_NET_WM_NAME", "WM_NAME"}) {
        const Atom A = XInternAtom(D, Name, False);
        Atom Type = 0;
        int Format = 0;
        unsigned long Count = 0, After = 0;
        unsigned char* Data = nullptr;
        if (XGetWindowProperty(D, W, A, 0, 256, False, AnyPropertyType, &Type, &Format, &Count,
                               &After, &Data) == Success &&
            Data != nullptr) {
            // Only 8-bit data is taken as text. A property in any other format gives an empty
            // string, and the loop then tries the next name.
            std::string S(reinterpret_cast<char*>(Data), Format == 8 ? Count : 0);
            XFree(Data);
            if (!S.empty()) return S;
        }
    }
    return {};
}

bool Viewable(Display* D, Window W) {
    XWindowAttributes A;
    // This is also false for a window that is gone, because XGetWindowAttributes then fails.
    // IsViewable further requires every ancestor to be mapped.
    return XGetWindowAttributes(D, W, &A) && A.map_state == IsViewable;
}

// Mapped windows with a title, depth first in stacking order from the top.
void Titled(Display* D, Window W, std::vector<std::pair<Window, std::string>>& Out) {
    Window Root = 0, Parent = 0, *Kids = nullptr;
    unsigned int N = 0;
    if (!XQueryTree(D, W, &Root, &Parent, &Kids, &N)) return;
    for (unsigned int I = N; I-- > 0;) {
        if (!Viewable(D, Kids[I])) continue;
        const std::string T = Title(D, Kids[I]);
        // A titled window is taken and its subtree is not searched. An untitled one, such as a
        // window manager frame, is searched for titled descendants, so a client inside a frame
        // appears at the frame's place in the stack.
        if (!T.empty())
            Out.emplace_back(Kids[I], T);
        else
            Titled(D, Kids[I], Out);
    }
    if (Kids) XFree(Kids);
}

} // namespace

void TDesktopSession::Sleep(int Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

// The program is stopped while the server still runs. The test's connection is closed before the
// server it talks to is stopped.
TDesktopSession::~TDesktopSession() {
    Stop(FProgram);
    if (FDisplay) XCloseDisplay(Dpy(FDisplay));
    Stop(FWindowManager);
    Stop(FServer);
}

// Sends SIGTERM, then polls waitpid up to 100 times, 20 ms apart (about 2 s). After that it sends
// SIGKILL and waits without a limit. Either wait reaps the child. Pid is reset to 0, which turns a
// second Stop into a no-op; a negative pid from a failed fork is also skipped.
void TDesktopSession::Stop(pid_t& Pid) {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    int WaitStatus = 0;
    bool Gone = false;
    for (int I = 0; I < 100 && !Gone; ++I) {
        if (waitpid(Pid, &WaitStatus, WNOHANG) == Pid)
            Gone = true;
        else
            Sleep(20);
    }
    if (!Gone) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &WaitStatus, 0);
    }
    Pid = 0;
}

bool TDesktopSession::Start(int Width, int Height, bool WindowManager, std::string& Error) {
    // The error handler is process-wide and is set before any connection is opened, so every later
    // X request goes through IgnoreXError.
    XSetErrorHandler(IgnoreXError);
    // The server picks a free display number itself and writes it to the pipe.
    int Pipe[2];
    if (pipe(Pipe) != 0) {
        Error = "no pipe";
        return false;
    }
    // For example, 1280 and 1024 give "1280x1024x24": screen 0 of that size at 24-bit depth.
    const std::string Screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
    FServer = Spawn(
        {"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0", Screen, "-nolisten", "tcp"},
        {}, "", "", Pipe[1]);
    // The parent closes its own write end so that, if Xvfb exits without writing, read sees
    // end-of-file instead of blocking.
    close(Pipe[1]);
    std::string Number;
    pollfd P{Pipe[0], POLLIN, 0};
    // Each byte waits at most 15 s. The loop ends on a timeout, a poll error, end-of-file, or the
    // newline after the number, so "3\n" leaves Number as "3".
    while (poll(&P, 1, 15000) > 0) {
        char C;
        if (read(Pipe[0], &C, 1) != 1 || C == '\n') break;
        Number.push_back(C);
    }
    close(Pipe[0]);
    if (Number.empty()) {
        Error = "Xvfb did not start (is the package xvfb installed?)";
        return false;
    }
    FDisplayNumber = std::atoi(Number.c_str());
    FDisplay = XOpenDisplay(DisplayName().c_str());
    if (!FDisplay) {
        Error = "cannot connect to Xvfb on " + DisplayName();
        return false;
    }
    // Without a window manager, the session is ready as soon as the connection is open.
    if (!WindowManager) return true;
    FWindowManager = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + DisplayName()}, "", "");
    // Polls every 50 ms for up to 15 s, until openbox announces itself on the root window or its
    // process has ended.
    if (!WaitFor(15000, [this] { return WindowManagerRunning(); })) {
        Error = "openbox did not start (is the package openbox installed?)";
        return false;
    }
    return true;
}

bool TDesktopSession::WindowManagerRunning() {
    int WaitStatus = 0;
    // An openbox process that has already been reaped counts as not running, and its pid is
    // cleared so that Stop does not signal a pid that is gone.
    if (FWindowManager > 0 && waitpid(FWindowManager, &WaitStatus, WNOHANG) == FWindowManager) {
        FWindowManager = 0;
        return false;
    }
    Display* D = Dpy(FDisplay);
    const Atom Check = XInternAtom(D, "_NET_SUPPORTING_WM_CHECK", False);
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    // Running means the root window holds exactly one WINDOW value in _NET_SUPPORTING_WM_CHECK,
    // the property an EWMH window manager sets. Count == 1 decides, not Data alone.
    const bool Found = XGetWindowProperty(D, DefaultRootWindow(D), Check, 0, 1, False, XA_WINDOW,
                                          &Type, &Format, &Count, &After, &Data) == Success &&
                       Count == 1;
    if (Data) XFree(Data);
    return Found;
}

bool TDesktopSession::Launch(const std::string& Program, const std::string& Dir) {
    // Besides DISPLAY, this forces Qt's xcb platform and SDL's dummy audio driver, unsets
    // WAYLAND_DISPLAY, and points ZEL_REGISTRY_FILE at Dir/registry.reg. The program runs in Dir
    // and writes to Dir/game.log.
    FProgram = Spawn({Program},
                     {"DISPLAY=" + DisplayName(), "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy",
                      "ZEL_REGISTRY_FILE=" + Dir + "/registry.reg", "WAYLAND_DISPLAY"},
                     Dir, Dir + "/game.log");
    // Only a fork failure makes this false. A failed exec shows up later as exit code 127 from
    // WaitExit.
    return FProgram > 0;
}

bool TDesktopSession::WaitExit(int TimeoutMs, int& ExitCode) {
    if (FProgram <= 0) return false;
    int WaitStatus = 0;
    const bool Ended =
        WaitFor(TimeoutMs, [&] { return waitpid(FProgram, &WaitStatus, WNOHANG) == FProgram; });
    if (!Ended) return false;
    // Clearing the pid keeps the destructor from signalling a process that has already been
    // reaped.
    FProgram = 0;
    // A normal exit gives its status, and a death by signal gives 128 plus the signal number. For
    // example, SIGKILL (9) gives 137.
    ExitCode = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : 128 + WTERMSIG(WaitStatus);
    return true;
}

unsigned long TDesktopSession::FindWindow(const std::string& WindowTitle) {
    Display* D = Dpy(FDisplay);
    std::vector<std::pair<Window, std::string>> All;
    Titled(D, DefaultRootWindow(D), All);
    // The first match in top-first order wins, so when two windows share a title the higher one is
    // returned.
    for (const auto& [W, T] : All)
        if (T == WindowTitle) return W;
    return 0;
}

std::vector<std::string> TDesktopSession::StackTitles() {
    Display* D = Dpy(FDisplay);
    std::vector<std::pair<Window, std::string>> All;
    // Uses the same walk as FindWindow, so titles come topmost first and duplicates are kept.
    Titled(D, DefaultRootWindow(D), All);
    std::vector<std::string> Out;
    for (const auto& [W, T] : All)
        Out.push_back(T);
    return Out;
}

// Finds W's centre in root coordinates, then the topmost viewable InputOutput child of the root
// that covers that point, and checks that W lies inside it. With a window manager that child is
// W's frame; without one it is W itself.
bool TDesktopSession::TopmostAtCentre(unsigned long W) {
    Display* D = Dpy(FDisplay);
    XWindowAttributes A;
    if (!W || !XGetWindowAttributes(D, W, &A) || A.map_state != IsViewable) return false;
    const Window RootW = DefaultRootWindow(D);
    int CX = 0, CY = 0;
    Window Dummy = 0;
    // For example, a 300x200 window gives the point (150,100) inside it, translated to screen
    // coordinates.
    XTranslateCoordinates(D, W, RootW, A.width / 2, A.height / 2, &CX, &CY, &Dummy);
    // The root's children come bottom first: the last viewable one holding the point is
    // what the screen shows there.
    Window Root = 0, Parent = 0, *Kids = nullptr;
    unsigned int N = 0;
    if (!XQueryTree(D, RootW, &Root, &Parent, &Kids, &N)) return false;
    Window Top = 0;
    // The loop stops at the first hit while counting down. InputOnly windows are skipped because
    // they are never drawn.
    for (unsigned int I = N; I-- > 0 && !Top;) {
        XWindowAttributes K;
        if (!XGetWindowAttributes(D, Kids[I], &K) || K.map_state != IsViewable ||
            K.c_class != InputOutput)
            continue;
        // K.x and K.y give the outer corner, border included, while width and height exclude the
        // border. That is why the far edges add twice the border width.
        if (CX >= K.x && CY >= K.y && CX < K.x + K.width + 2 * K.border_width &&
            CY < K.y + K.height + 2 * K.border_width)
            Top = Kids[I];
    }
    if (Kids) XFree(Kids);
    return Top != 0 && Child(D, Top, W);
}

// Returns the title of the first titled window, top first, that contains the focus. A focus of
// None (0) or PointerRoot (1) gives "(none)", and a focus that lies under no titled window gives
// "(untitled)".
std::string TDesktopSession::FocusTitle() {
    Display* D = Dpy(FDisplay);
    Window Focus = 0;
    int Revert = 0;
    XGetInputFocus(D, &Focus, &Revert);
    // The lambda builds the window list, and that temporary lives until the loop ends.
    for (const auto& [W, T] : [&] {
             std::vector<std::pair<Window, std::string>> All;
             Titled(D, DefaultRootWindow(D), All);
             return All;
         }())
        if (Focus > PointerRoot && Child(D, W, Focus)) return T;
    return Focus <= PointerRoot ? "(none)" : "(untitled)";
}

bool TDesktopSession::HasFocus(unsigned long W) {
    Display* D = Dpy(FDisplay);
    Window Focus = 0;
    int Revert = 0;
    XGetInputFocus(D, &Focus, &Revert);
    // Uses the same containment rule as FocusTitle; W of 0 is always false.
    return W != 0 && Focus > PointerRoot && Child(D, W, Focus);
}

// Sends a synthetic press and then a release to the focus window. Propagation is on, so when the
// focused window does not select key events, the event passes up to its ancestors.
void TDesktopSession::Key(const char* KeySymName) {
    Display* D = Dpy(FDisplay);
    Window Focus = 0;
    int Revert = 0;
    XGetInputFocus(D, &Focus, &Revert);
    if (Focus <= PointerRoot) return; // no window has the keyboard: the key is lost
    XKeyEvent E;
    std::memset(&E, 0, sizeof E);
    E.display = D;
    E.window = Focus;
    E.root = DefaultRootWindow(D);
    E.time = CurrentTime;
    E.x = E.y = E.x_root = E.y_root = 1;
    E.same_screen = True;
    E.keycode = XKeysymToKeycode(D, XStringToKeysym(KeySymName));
    E.type = KeyPress;
    XSendEvent(D, Focus, True, KeyPressMask, reinterpret_cast<XEvent*>(&E));
    E.type = KeyRelease;
    XSendEvent(D, Focus, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&E));
    // XSendEvent only queues the requests; XFlush writes them out so the program can see the key
    // before the test's next check.
    XFlush(D);
}

// Reads the whole root window as a ZPixmap and copies each pixel's low 24 bits into an opaque
// RGB32 image, one pixel at a time. A failed XGetImage gives a null QImage.
QImage TDesktopSession::Grab() {
    Display* D = Dpy(FDisplay);
    const Window RootW = DefaultRootWindow(D);
    XWindowAttributes A;
    XGetWindowAttributes(D, RootW, &A);
    XImage* I = XGetImage(D, RootW, 0, 0, A.width, A.height, AllPlanes, ZPixmap);
    if (!I) return {};
    QImage Out(A.width, A.height, QImage::Format_RGB32);
    for (int Y = 0; Y < A.height; ++Y)
        for (int X = 0; X < A.width; ++X)
            Out.setPixel(X, Y, 0xFF000000u | (XGetPixel(I, X, Y) & 0xFFFFFF));
    XDestroyImage(I);
    return Out;
}

// Sends the EWMH _NET_WM_STATE client message to the root with the SubstructureRedirect and
// SubstructureNotify masks, which is where a window manager listens for it. Without a window
// manager, nothing acts on the message.
void TDesktopSession::ChangeState(unsigned long W, bool Add, const char* State1,
                                  const char* State2) {
    Display* D = Dpy(FDisplay);
    XEvent E;
    std::memset(&E, 0, sizeof E);
    E.xclient.type = ClientMessage;
    E.xclient.window = W;
    E.xclient.message_type = XInternAtom(D, "_NET_WM_STATE", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = Add ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    E.xclient.data.l[1] = static_cast<long>(XInternAtom(D, State1, False));
    // Leaving State2 as null puts 0 in the second slot, so only one state is changed.
    E.xclient.data.l[2] = State2 ? static_cast<long>(XInternAtom(D, State2, False)) : 0;
    // The value 2 in the fourth slot marks the request as coming from a pager rather than from an
    // application.
    E.xclient.data.l[3] = 2; // from a pager
    XSendEvent(D, DefaultRootWindow(D), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &E);
    XFlush(D);
}

bool TDesktopSession::WindowSize(unsigned long W, int& Width, int& Height) {
    XWindowAttributes A;
    // Gives the inner size without the border. It returns false for 0 or for a window that is
    // gone.
    if (!W || !XGetWindowAttributes(Dpy(FDisplay), W, &A)) return false;
    Width = A.width;
    Height = A.height;
    return true;
}
