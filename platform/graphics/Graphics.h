#pragma once
// The graphics unit: colours, pens, brushes, fonts, canvases, bitmaps, metafiles, pictures
// and the JPEG picture class.
#include "platform/graphics/Colors.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Jpeg.h"

// Enters the unit in the start-up list: its start-up registers the colour and character set
// names with the class library (so layouts read and write "clBtnFace" and
// "DEFAULT_CHARSET") and the graphic classes for streaming; its shut-down removes them.
void RegisterGraphicsUnit();
