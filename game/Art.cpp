/*
 * Loads embedded pictures into a picture, a bitmap or the controls of a layout. ReadArt does all
 * the reading for every entry point: it chooses a bitmap or a JPEG decoder from the resource's
 * first two bytes and hands back a new graphic, or null on any failure. The LoadArt overloads pass
 * it on, and LoadLayoutArt routes each entry to one of them by the kind of its component.
 */
#include "game/Art.h"
#include "chart/core/procs/Panel.h"
#include "platform/classes/Classes.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include <memory>

namespace {

// Reads the resource into a new graphic of the kind its first bytes show; null when the
// resource is missing or cannot be read.
std::unique_ptr<TGraphic> ReadArt(const char* Name) {
    try {
        if (!ResourceExists(Name)) return nullptr;
        TResourceStream Stream(Name);
        unsigned char Head[2] = {0, 0};
        if (Stream.Read(Head, 2) != 2) return nullptr;
        // The two header bytes have been consumed, so the stream is rewound before the decoder
        // reads the whole resource.
        Stream.SetPosition(0);
        std::unique_ptr<TGraphic> G;
        if (Head[0] == 'B' && Head[1] == 'M')
            G = std::make_unique<TBitmap>();
        else if (Head[0] == 0xFF && Head[1] == 0xD8)
            G = std::make_unique<TJPEGImage>();
        else
            return nullptr;
        G->LoadFromStream(&Stream);
        return G;
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace

bool LoadArt(TPicture* Picture, const char* Name) {
    auto G = ReadArt(Name);
    if (!G) return false;
    Picture->SetGraphic(G.get());
    return true;
}

bool LoadArt(TBitmap* Bitmap, const char* Name) {
    auto G = ReadArt(Name);
    if (!G) return false;
    try {
        Bitmap->Assign(G.get());
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void LoadLayoutArt(TComponent* Root, const TArtEntry* Entries, Integer Count) {
    for (Integer I = 0; I < Count; ++I) {
        // A missing component comes back null, no cast below matches it, and the entry is passed
        // over like a component of any other kind.
        TComponent* C = Root->FindComponent(Entries[I].Component);
        if (auto* Image = dynamic_cast<TImage*>(C))
            LoadArt(Image->GetPicture(), Entries[I].Art);
        else if (auto* Chart = dynamic_cast<TCustomZelPanelExtended*>(C))
            LoadArt(Chart->GetBackImage(), Entries[I].Art);
        else if (auto* Button = dynamic_cast<TSpeedButton*>(C)) {
            // The glyph is loaded into a local bitmap first and handed to the button only on
            // success, so a failed load leaves the button's glyph unchanged.
            TBitmap Glyph;
            if (LoadArt(&Glyph, Entries[I].Art)) Button->SetGlyph(&Glyph);
        }
    }
}
