#pragma once
// Text with HTML-styled tags drawn and measured on a chart canvas: font changes (bold,
// italic, underline, strike-out, sizes, headings, fixed-pitch, colours and faces), line
// breaks, centring, rules and pictures.
#include "platform/gdi/Windows.h"
#include "platform/rtl/SysUtils.h"

class TGraphic;
class TStream;
class TZelCanvas;

// A tag without its closing ">".
class HtmlParserException : public Exception {
public:
    using Exception::Exception;
};

// Draws the text with its top-left corner at (X, Y). The canvas font keeps the changes the
// tags made.
void HtmlTextOut(TZelCanvas* ACanvas, Integer X, Integer Y, const String& Text);
// Width and height of the text measured from (0, 0), without drawing it.
TSize HtmlTextExtent(TZelCanvas* ACanvas, const String& Text);
// The summed height of the lines of a text cut at each carriage return; NumLines receives
// their number (0 for an empty text).
Integer HtmlMultiLineTextHeight(TZelCanvas* ACanvas, const String& Text, Integer& NumLines);

// Picture hooks, empty unless an application installs them: a new empty graphic able to
// load files of an extension (".BMP" ...), or null; and a routine that fills Stream with the
// picture named Source, answering 0 on success.
using TGraphicFileExtension = TGraphic* (*)(const String& Extension);
using TGraphicDownload = Integer (*)(const String& Source, TStream* Stream);
extern TGraphicFileExtension GraphicFileExtension;
extern TGraphicDownload GraphicDownload;

// Start-up and shut-down of the unit (its tag and font stacks).
void Zelhtml_Initialize();
void Zelhtml_Finalize();
// Enters the unit into the program's unit list.
void RegisterZelhtmlUnit();
