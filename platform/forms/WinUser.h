#pragma once
// The window-manager side of the Windows API that the program calls: window and cursor
// handles, virtual-key codes, message-box flags and results, window regions and cursors.
// Drawing (device contexts, regions, rectangles) is in platform/gdi/Windows.h.
#include "platform/gdi/Windows.h"

// ---------------------------------------------------------------------------------------
// Handles

struct TWindowHandle; // a windowed control's window
struct TCursorHandle; // a loaded cursor
struct TModuleHandle; // the program's module
using HWND = TWindowHandle*;
using HCURSOR = TCursorHandle*;
using HICON = TCursorHandle*;
using HINSTANCE = TModuleHandle*;
using HMODULE = HINSTANCE;

// The program's own module; resources of the program are looked up through it.
extern HINSTANCE HInstance;

// ---------------------------------------------------------------------------------------
// Virtual-key codes, as the keyboard handlers receive them.

constexpr Word VK_LBUTTON = 0x01;
constexpr Word VK_RBUTTON = 0x02;
constexpr Word VK_CANCEL = 0x03;
constexpr Word VK_MBUTTON = 0x04;
constexpr Word VK_BACK = 0x08;
constexpr Word VK_TAB = 0x09;
constexpr Word VK_CLEAR = 0x0C;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_SHIFT = 0x10;
constexpr Word VK_CONTROL = 0x11;
constexpr Word VK_MENU = 0x12;
constexpr Word VK_PAUSE = 0x13;
constexpr Word VK_CAPITAL = 0x14;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_SNAPSHOT = 0x2C;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr Word VK_LWIN = 0x5B;
constexpr Word VK_RWIN = 0x5C;
constexpr Word VK_APPS = 0x5D;
constexpr Word VK_NUMPAD0 = 0x60;
constexpr Word VK_NUMPAD9 = 0x69;
constexpr Word VK_MULTIPLY = 0x6A;
constexpr Word VK_ADD = 0x6B;
constexpr Word VK_SEPARATOR = 0x6C;
constexpr Word VK_SUBTRACT = 0x6D;
constexpr Word VK_DECIMAL = 0x6E;
constexpr Word VK_DIVIDE = 0x6F;
constexpr Word VK_F1 = 0x70;
constexpr Word VK_F2 = 0x71;
constexpr Word VK_F3 = 0x72;
constexpr Word VK_F4 = 0x73;
constexpr Word VK_F5 = 0x74;
constexpr Word VK_F6 = 0x75;
constexpr Word VK_F7 = 0x76;
constexpr Word VK_F8 = 0x77;
constexpr Word VK_F9 = 0x78;
constexpr Word VK_F10 = 0x79;
constexpr Word VK_F11 = 0x7A;
constexpr Word VK_F12 = 0x7B;
constexpr Word VK_F24 = 0x87;
constexpr Word VK_NUMLOCK = 0x90;
constexpr Word VK_SCROLL = 0x91;
constexpr Word VK_OEM_1 = 0xBA;      // ;:
constexpr Word VK_OEM_PLUS = 0xBB;   // =+
constexpr Word VK_OEM_COMMA = 0xBC;  // ,<
constexpr Word VK_OEM_MINUS = 0xBD;  // -_
constexpr Word VK_OEM_PERIOD = 0xBE; // .>
constexpr Word VK_OEM_2 = 0xBF;      // /?
constexpr Word VK_OEM_3 = 0xC0;      // `~
constexpr Word VK_OEM_4 = 0xDB;      // [{
constexpr Word VK_OEM_5 = 0xDC;      // \|
constexpr Word VK_OEM_6 = 0xDD;      // ]}
constexpr Word VK_OEM_7 = 0xDE;      // '"
constexpr Word VK_OEM_102 = 0xE2;    // <> on non-US keyboards

// ---------------------------------------------------------------------------------------
// Window parameters a windowed control asks for when its window is made (CreateParams).

constexpr DWORD WS_EX_TRANSPARENT = 0x00000020; // what lies beneath shows through
constexpr UINT CS_OWNDC = 0x0020;               // the window keeps its own device context

// ---------------------------------------------------------------------------------------
// Message boxes

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

constexpr Integer IDOK = 1;
constexpr Integer IDCANCEL = 2;
constexpr Integer IDABORT = 3;
constexpr Integer IDRETRY = 4;
constexpr Integer IDIGNORE = 5;
constexpr Integer IDYES = 6;
constexpr Integer IDNO = 7;

// Shows a message box through the application's message-box sink (see Forms.h). A null
// caption stands for "Error".
Integer MessageBoxA(HWND Wnd, const char* Text, const char* Caption, UINT Type);
inline Integer MessageBox(HWND Wnd, const char* Text, const char* Caption, UINT Type) {
    return MessageBoxA(Wnd, Text, Caption, Type);
}

// ---------------------------------------------------------------------------------------
// Windows, regions, cursors

// Gives the window a region outside which nothing of it shows and no mouse input reaches
// it; the window owns the region afterwards. A null region makes the window rectangular.
Integer SetWindowRgn(HWND Wnd, HRGN Rgn, BOOL Redraw);

// Loads the cursor resource Name of the program (":/res/NAME"); nullptr when there is none.
HCURSOR LoadCursorA(HINSTANCE Instance, const char* Name);
inline HCURSOR LoadCursor(HINSTANCE Instance, const char* Name) {
    return LoadCursorA(Instance, Name);
}
BOOL DestroyCursor(HCURSOR Cursor);

// The mouse position in screen coordinates.
BOOL GetCursorPos(TPoint* Point);

BOOL IsWindowVisible(HWND Wnd);
BOOL IsWindowEnabled(HWND Wnd);
BOOL InvalidateRect(HWND Wnd, const TRect* R, BOOL Erase);
BOOL UpdateWindow(HWND Wnd);

// Screen metrics.
constexpr Integer SM_CXSCREEN = 0;
constexpr Integer SM_CYSCREEN = 1;
constexpr Integer SM_CYSIZE = 31; // height of a title-bar button
Integer GetSystemMetrics(Integer Index);
