#pragma once
// The art that the windows' layouts show: bitmaps and JPEG pictures embedded in the program
// under their resource names (":/res/NAME").
#include "platform/rtl/System.h"

class TPicture;
class TBitmap;
class TComponent;

// Loads the embedded picture Name into Picture (bitmap or JPEG, told by its data). A missing
// or broken picture leaves Picture as it was; returns false then.
bool LoadArt(TPicture* Picture, const char* Name);
bool LoadArt(TBitmap* Bitmap, const char* Name);

// One picture of a layout: the component's name and the art it shows.
struct TArtEntry {
    const char* Component;
    const char* Art;
};
// Gives every listed picture control (TImage) its picture, every listed chart its back image
// and every listed picture button (TSpeedButton) its glyph; components that are missing are
// passed over.
void LoadLayoutArt(TComponent* Root, const TArtEntry* Entries, Integer Count);
