/*
 * Enters the graphics unit in the start-up list: start-up installs the colour and charset name
 * converters and the streamable graphic classes, and shut-down removes the same set.
 */
#include "platform/classes/Units.h"
#include "platform/graphics/Graphics.h"

namespace {

void InitGraphics() {
    RegisterIntegerConsts(TypeInfoTColor(), IdentToColor, ColorToIdent);
    RegisterIntegerConsts(TypeInfoTFontCharset(), IdentToCharset, CharsetToIdent);
    // DoneGraphics lists the same eight classes, so a class added here must be added there as
    // well.
    RegisterClasses({TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                     TPicture::StaticClass(), TJPEGImage::StaticClass(), TPen::StaticClass(),
                     TBrush::StaticClass(), TFont::StaticClass()});
}

void DoneGraphics() {
    UnRegisterIntegerConsts(TypeInfoTColor());
    UnRegisterIntegerConsts(TypeInfoTFontCharset());
    UnRegisterClasses({TBitmap::StaticClass(), TIcon::StaticClass(), TMetafile::StaticClass(),
                       TPicture::StaticClass(), TJPEGImage::StaticClass(), TPen::StaticClass(),
                       TBrush::StaticClass(), TFont::StaticClass()});
}

} // namespace

void RegisterGraphicsUnit() { RegisterUnit("Graphics", InitGraphics, DoneGraphics); }
