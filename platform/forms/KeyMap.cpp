// Key translation: the windowing library numbers keys by the character or function they
// carry; the class library's handlers expect the keyboard's virtual-key codes.
#include "platform/forms/private/KeyMap.h"
#include "platform/forms/WinUser.h"
#include <QKeyEvent>
#include "platform/forms/private/Text.h"

// Maps a Qt key number to the keyboard's virtual-key code, or to 0 when no case matches. Keypad
// keys are tried first so that they get the numeric-pad codes; any key the keypad switch leaves
// out falls through to the general table. For example, Qt::Key_5 with Keypad true gives VK_NUMPAD0
// + 5, and with Keypad false it gives '5'.
Word VirtualKeyFromQtKey(int Key, bool Keypad) {
    if (Keypad) {
        // Qt numbers Key_0 to Key_9 in a row, and so do VK_NUMPAD0 to VK_NUMPAD9, so the offset
        // carries over.
        if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Word(VK_NUMPAD0 + (Key - Qt::Key_0));
        switch (Key) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
        // Period and comma both give VK_DECIMAL, whichever of the two characters the keypad's
        // decimal key types.
        case Qt::Key_Comma:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        case Qt::Key_Enter:
            return VK_RETURN;
        default:
            break; // navigation keys of the keypad map as the ordinary ones
        }
    }
    // Qt numbers the letter keys A to Z in a row, and their virtual-key codes are the upper-case
    // ASCII letters. For example, Key_C gives 'A' + 2 = 'C'.
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return Word('A' + (Key - Qt::Key_A));
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Word('0' + (Key - Qt::Key_0));
    // Both numberings run F1 to F24 in a row. For example, Key_F3 gives VK_F1 + 2, which is VK_F3.
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return Word(VK_F1 + (Key - Qt::Key_F1));
    switch (Key) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab, so it is folded back onto the Tab key.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Return:
    // Key_Enter reaches this case only when the keypad modifier was absent.
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        // Both Alt keys become the one VK_MENU, with no left or right distinction.
        return VK_MENU;
    case Qt::Key_Meta:
        // Meta is always reported as the left Windows key.
        return VK_LWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_Space:
        return VK_SPACE;
    // Punctuation: the US layout's key for the character, shifted or not.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    // Shifted digits of the US layout.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    // Reached only off the keypad, because a keypad asterisk has already returned VK_MULTIPLY.
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        break;
    }
    // Letters of other alphabets carry their Latin-1 code in Qt's numbering.
    if (Key >= 0xC0 && Key <= 0xFF) return Word(Key);
    // 0 is not a virtual-key code, so it marks a key with no mapping.
    return 0;
}

Word VirtualKeyFromQt(const QKeyEvent& Event) {
    // The keypad choice comes from the event's KeypadModifier flag, not from the key number.
    return VirtualKeyFromQtKey(Event.key(), Event.modifiers().testFlag(Qt::KeypadModifier));
}

// Returns the single character the key typed, or 0 when the event's text is not exactly one
// character or does not convert to exactly one char.
char CharFromQt(const QKeyEvent& Event) {
    const QString Text = Event.text();
    // Empty text, for a key that types nothing, and composed text of more than one character both
    // give 0.
    if (Text.size() != 1) return 0;
    const String S = FromQString(Text);
    // A '?' in the result that the event text did not contain is treated as a failed conversion
    // and gives 0. A '?' the user really typed passes through.
    if (S.size() != 1 || (S[0] == '?' && Text.at(0) != QLatin1Char('?'))) return 0;
    return S[0];
}
