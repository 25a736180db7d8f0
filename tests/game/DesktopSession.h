#pragma once
// A private X desktop for tests that run the real game: an Xvfb server on a display number
// it picks itself, optionally the openbox window manager on it, and the game started there.
// The test looks at the desktop as a player would (which window is on top, which one has the
// keyboard) and types keys into the focused window. Everything it starts is stopped again by
// its process id when the session ends.
#include <string>
#include <sys/types.h>
#include <vector>

class QImage;

class TDesktopSession {
public:
    TDesktopSession() = default;
    ~TDesktopSession();
    TDesktopSession(const TDesktopSession&) = delete;
    TDesktopSession& operator=(const TDesktopSession&) = delete;

    // Starts the X server with a screen of Width x Height and, when WindowManager is set,
    // openbox. False with Error set when either does not come up in time.
    bool Start(int Width, int Height, bool WindowManager, std::string& Error);
    // Starts Program in the folder Dir on this desktop (no sound device, the option store in
    // Dir). Returns false when it cannot be started.
    bool Launch(const std::string& Program, const std::string& Dir);
    // Waits at most TimeoutMs for the program to end; true with its exit code when it did.
    bool WaitExit(int TimeoutMs, int& ExitCode);

    // The mapped client window whose title is Title, or 0.
    unsigned long FindWindow(const std::string& Title);
    // True when the window seen at the centre of Window is Window itself (or its frame).
    bool TopmostAtCentre(unsigned long Window);
    // True when the keyboard focus lies on Window (or inside it).
    bool HasFocus(unsigned long Window);
    // Titles of the mapped client windows from the top of the stack down (for messages).
    std::vector<std::string> StackTitles();
    // Title of the window that has the keyboard focus ("" when none has a title).
    std::string FocusTitle();
    // Presses and releases a key (an X key symbol name such as "Return" or "Escape") in the
    // window that has the keyboard focus.
    void Key(const char* KeySymName);
    // The whole screen as it is shown.
    QImage Grab();
    // Asks the window manager, as a pager would, to add (or remove) the states named (such as
    // "_NET_WM_STATE_MAXIMIZED_HORZ") to Window (a client window).
    void ChangeState(unsigned long Window, bool Add, const char* State1,
                     const char* State2 = nullptr);
    // The size the window system gives Window; false when it is gone.
    bool WindowSize(unsigned long Window, int& Width, int& Height);
    // The display name (":N").
    std::string DisplayName() const { return ":" + std::to_string(FDisplayNumber); }

    // Polls Condition every 50 ms for at most TimeoutMs; true once it held.
    template <class F> static bool WaitFor(int TimeoutMs, F Condition) {
        for (int Waited = 0;; Waited += 50) {
            if (Condition()) return true;
            if (Waited >= TimeoutMs) return false;
            Sleep(50);
        }
    }
    static void Sleep(int Milliseconds);

private:
    void Stop(pid_t& Pid);
    bool WindowManagerRunning();
    pid_t FServer = 0;
    pid_t FWindowManager = 0;
    pid_t FProgram = 0;
    int FDisplayNumber = -1;
    void* FDisplay = nullptr; // the test's own connection (Display*)
};
