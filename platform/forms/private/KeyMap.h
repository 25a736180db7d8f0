#pragma once
// Translation of the windowing library's key events into the virtual-key codes and the
// characters that the class library's keyboard handlers receive.
#include "platform/rtl/System.h"

class QKeyEvent;

// The virtual-key code of a key event; 0 for a key that has none.
Word VirtualKeyFromQt(const QKeyEvent& Event);
// The virtual-key code of a Qt key number (without the keypad distinction).
Word VirtualKeyFromQtKey(int QtKey, bool Keypad);
// The Windows-1252 character a key event types, or 0 when it types none or one that the
// code page cannot hold.
char CharFromQt(const QKeyEvent& Event);
