#pragma once
// The shell's "open": hands a web address, an e-mail address ("mailto:...") or a file to
// the desktop's handler for it (the user's browser or mail program).
#include "platform/forms/WinUser.h"

constexpr Integer SW_HIDE = 0;
constexpr Integer SW_SHOWNORMAL = 1;
constexpr Integer SW_SHOW = 5;

// Failure results; success is a value above 32.
constexpr Integer SE_ERR_FNF = 2; // the file was not found
constexpr Integer SE_ERR_ACCESSDENIED = 5;
constexpr Integer SE_ERR_NOASSOC = 31; // nothing handles the address or the verb

// Opens File with Operation "open" (or a null Operation, which means the same). Returns a
// value above 32 when the desktop took the address, otherwise one of the SE_ERR_ codes; no
// message is shown either way. Parameters and Directory are not used for addresses.
HINSTANCE ShellExecuteA(HWND Wnd, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, Integer ShowCmd);
// The result as a number.
inline Integer ShellResult(HINSTANCE Result) {
    return Integer(reinterpret_cast<intptr_t>(Result));
}
