// GDI objects: pens, brushes, bitmaps and regions, their stock instances, deletion and
// GetObject. Fonts are created in GdiText.cpp.
#include "platform/gdi/private/GdiInternal.h"
#include <array>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <mutex>
#include <unordered_set>

namespace {

// Live objects, so that a stale or foreign handle given to DeleteObject or SelectObject is
// refused instead of freed twice. Drawing selects the same few pens and brushes over and over,
// so a small direct-mapped table of recently confirmed handles sits in front of the set; a slot
// only ever holds a live object, because forgetting an object clears its slot.
class TLiveObjects {
public:
    // Every new object is added to the full set and also takes its cache slot, evicting whatever
    // pointer shared that slot; the evicted one is still in All and is found there on its next
    // lookup.
    void Insert(const TGdiObject* Obj) {
        All.insert(Obj);
        Recent[Slot(Obj)] = Obj;
    }
    // The slot is cleared only if it holds this very object, so a different live object that
    // happens to share the slot stays cached.
    void Erase(const TGdiObject* Obj) {
        All.erase(Obj);
        if (Recent[Slot(Obj)] == Obj) Recent[Slot(Obj)] = nullptr;
    }
    // A cache hit needs no hashing. On a miss that the full set confirms, the object replaces the
    // slot's entry, so the next query for it hits. A pointer absent from All is never written into
    // a slot.
    bool Contains(const TGdiObject* Obj) {
        const TGdiObject*& R = Recent[Slot(Obj)];
        if (R == Obj) return true;
        if (All.count(Obj) == 0) return false;
        R = Obj;
        return true;
    }

private:
    // Low four bits are dropped because the objects are heap blocks aligned to at least 16 bytes,
    // and bits 12 and up are folded in to spread pointers from different pages. Example: address
    // 0x1230 gives 0x123 ^ 0x1 = 0x122, masked to 0x22, slot 34.
    static size_t Slot(const TGdiObject* Obj) {
        const auto V = reinterpret_cast<uintptr_t>(Obj);
        return ((V >> 4) ^ (V >> 12)) & (RecentSize - 1);
    }
    // Must stay a power of two for the mask in Slot to select a slot.
    static constexpr size_t RecentSize = 256;
    std::unordered_set<const TGdiObject*> All;
    std::array<const TGdiObject*, RecentSize> Recent{};
};

// Allocated once and never destroyed, so the set stays usable while other static objects are being
// torn down.
TLiveObjects& LiveObjects() {
    static auto* Set = new TLiveObjects();
    return *Set;
}

template <typename T> T* Register(T* Obj) {
    LiveObjects().Insert(Obj);
    return Obj;
}

// Stock objects are registered like any other, so they pass the liveness checks, but the Stock
// flag makes DeleteObject and GdiReleaseSelected leave them alone.
template <typename T> T* MakeStock(T* Obj) {
    Obj->Stock = true;
    return Register(Obj);
}

// Both sides must be positive, and the product is taken in 64 bits so that, for example, 70000 ×
// 70000 cannot wrap before the comparison.
bool ValidCount(Integer W, Integer H) {
    return W > 0 && H > 0 && int64_t(W) * H <= int64_t(1) << 28; // at most 1 GiB of pixels
}

} // namespace

bool GdiIsLive(const TGdiObject* Obj) { return Obj && LiveObjects().Contains(Obj); }

void GdiRegisterObject(TGdiObject* Obj) { Register(Obj); }

// The object kinds have no subclasses, so an exact type test does for a cast; it is much
// cheaper than a cross-hierarchy dynamic_cast, and every drawing call asks it.
template <typename T> static T* Exactly(HGDIOBJ H) {
    // The null test comes first because typeid applied to a dereferenced null pointer throws
    // std::bad_typeid.
    return H && typeid(*H) == typeid(T) ? static_cast<T*>(H) : nullptr;
}

TPenObj* AsPen(HGDIOBJ H) { return Exactly<TPenObj>(H); }
TBrushObj* AsBrush(HGDIOBJ H) { return Exactly<TBrushObj>(H); }
TFontObj* AsFont(HGDIOBJ H) { return Exactly<TFontObj>(H); }
TRegionObj* AsRegion(HGDIOBJ H) { return Exactly<TRegionObj>(H); }
TBitmapObj* AsBitmap(HGDIOBJ H) { return Exactly<TBitmapObj>(H); }

// The five known kinds are tried with the cheap exact test; any other kind derived from
// TGdiObjectBase falls back to dynamic_cast, and a handle of no such kind yields null.
static TGdiObjectBase* BaseOf(HGDIOBJ H) {
    if (TPenObj* P = AsPen(H)) return P;
    if (TBrushObj* B = AsBrush(H)) return B;
    if (TFontObj* F = AsFont(H)) return F;
    if (TRegionObj* R = AsRegion(H)) return R;
    if (TBitmapObj* Bm = AsBitmap(H)) return Bm;
    return dynamic_cast<TGdiObjectBase*>(H);
}

// Selected counts how many DCs currently hold the object; GdiReleaseSelected undoes one count.
void GdiAcquireSelected(TGdiObjectBase* Obj) {
    if (Obj) ++Obj->Selected;
}

// The count never goes below zero. The object is freed only here, once the last holder lets go
// after DeleteObject has marked it pending; stock objects are never freed.
void GdiReleaseSelected(TGdiObjectBase* Obj, HGDIOBJ H) {
    if (!Obj) return;
    if (Obj->Selected > 0) --Obj->Selected;
    if (Obj->Selected == 0 && Obj->DeletePending && !Obj->Stock) {
        LiveObjects().Erase(H);
        delete H;
    }
}

// ---------------------------------------------------------------------------------------
// Pens

HPEN CreatePen(Integer Style, Integer Width, COLORREF Color) {
    // Only the style bits are kept, so type, end-cap and join bits passed here are ignored.
    Style &= Integer(PS_STYLE_MASK);
    if (Style > Integer(PS_INSIDEFRAME)) return nullptr;
    auto* P = new TPenObj();
    P->Color = Color & 0xFFFFFF;
    // A width of zero or less still draws one pixel wide, and only widths above 1 make the pen
    // geometric.
    P->Width = Width < 1 ? 1 : Width;
    P->Geometric = Width > 1;
    // A wide pen can only be solid: dashed styles draw solid from a width of 2.
    P->Style = (P->Geometric && Style >= Integer(PS_DASH) && Style <= Integer(PS_DASHDOTDOT))
                   ? PS_SOLID
                   : DWORD(Style);
    return Register(P);
}

HPEN CreatePenIndirect(const LOGPEN* LogPen) {
    if (!LogPen) return nullptr;
    // Only the X part of lopnWidth is used as the width.
    return CreatePen(Integer(LogPen->lopnStyle), LogPen->lopnWidth.X, LogPen->lopnColor);
}

HPEN ExtCreatePen(DWORD PenStyle, DWORD Width, const LOGBRUSH* Brush, DWORD StyleCount,
                  const DWORD* StyleEntries) {
    if (!Brush) return nullptr;
    DWORD Type = PenStyle & PS_TYPE_MASK;
    DWORD Style = PenStyle & PS_STYLE_MASK;
    if (Type != PS_COSMETIC && Type != PS_GEOMETRIC) return nullptr;
    if (Style > PS_ALTERNATE) return nullptr;
    if (Style == PS_USERSTYLE) {
        // A user style needs between 1 and 16 dash entries and a nonzero total length; every other
        // style must come with no entries at all.
        if (StyleCount == 0 || StyleCount > 16 || !StyleEntries) return nullptr;
        DWORD Sum = 0;
        for (DWORD i = 0; i < StyleCount; ++i) Sum += StyleEntries[i];
        if (Sum == 0) return nullptr;
    } else if (StyleCount != 0 || StyleEntries) {
        return nullptr;
    }
    if (Type == PS_COSMETIC) {
        // A cosmetic pen is accepted only one pixel wide and with a solid brush.
        if (Width != 1 || Brush->lbStyle != BS_SOLID) return nullptr;
    } else {
        if (Style == PS_ALTERNATE) return nullptr;
        if (Width > 0x7FFFFFF) return nullptr;
    }
    auto* P = new TPenObj();
    P->Style = Style;
    P->Geometric = Type == PS_GEOMETRIC;
    P->Width = Width < 1 ? 1 : Integer(Width);
    // A null brush gives a pen that draws nothing, with its colour forced to 0.
    P->Color = Brush->lbStyle == BS_NULL ? 0 : (Brush->lbColor & 0xFFFFFF);
    if (Brush->lbStyle == BS_NULL) P->Style = PS_NULL;
    if (P->Geometric) {
        P->EndCap = PenStyle & PS_ENDCAP_MASK;
        P->Join = PenStyle & PS_JOIN_MASK;
        // An unknown end cap or join is refused; the pen is deleted before it reaches Register, so
        // it never enters the live set.
        if (P->EndCap > PS_ENDCAP_FLAT || P->Join > PS_JOIN_MITER) {
            delete P;
            return nullptr;
        }
    }
    if (Style == PS_USERSTYLE) P->UserStyle.assign(StyleEntries, StyleEntries + StyleCount);
    return Register(P);
}

// ---------------------------------------------------------------------------------------
// Brushes

HBRUSH CreateSolidBrush(COLORREF Color) {
    auto* B = new TBrushObj();
    B->Style = BS_SOLID;
    B->Color = Color & 0xFFFFFF;
    return Register(B);
}

HBRUSH CreateHatchBrush(Integer Hatch, COLORREF Color) {
    if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
    auto* B = new TBrushObj();
    B->Style = BS_HATCHED;
    B->Hatch = Hatch;
    B->Color = Color & 0xFFFFFF;
    return Register(B);
}

HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
    TBitmapObj* Bm = AsBitmap(Bitmap);
    if (!Bm || !Bm->Image || Bm->Image->isNull()) return nullptr;
    // A bitmap that is selected into a DC has DCFlush called on that DC before its image is
    // copied.
    if (Bm->SelectedIn) DCFlush(Bm->SelectedIn);
    auto* B = new TBrushObj();
    B->Style = BS_PATTERN;
    // The brush keeps its own deep copy of the image, so later drawing on the bitmap, or deleting
    // it, does not change the brush.
    B->Pattern = Bm->Image->copy();
    return Register(B);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* LogBrush) {
    if (!LogBrush) return nullptr;
    switch (LogBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(LogBrush->lbColor);
    case BS_NULL: {
        auto* B = new TBrushObj();
        B->Style = BS_NULL;
        return Register(B);
    }
    case BS_HATCHED: return CreateHatchBrush(Integer(LogBrush->lbHatch), LogBrush->lbColor);
    // For a pattern brush the lbHatch field carries the bitmap handle.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(LogBrush->lbHatch));
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Bitmaps

static TBitmapObj* NewOwnedBitmap(Integer Width, Integer Height, QColor Fill) {
    // On a bad size, or when QImage cannot allocate (isNull), nothing is registered and the
    // unique_ptr frees the image.
    if (!ValidCount(Width, Height)) return nullptr;
    auto Img = std::make_unique<QImage>(Width, Height, QImage::Format_RGB32);
    if (Img->isNull()) return nullptr;
    Img->fill(Fill);
    auto* B = new TBitmapObj();
    // Image is the pointer the drawing code reads; Owned holds the same image so that it is freed
    // together with the bitmap.
    B->Image = Img.get();
    B->Owned = std::move(Img);
    return Register(B);
}

// The DC argument is ignored: every compatible bitmap is 32-bit RGB, starting black.
HBITMAP CreateCompatibleBitmap(HDC, Integer Width, Integer Height) {
    return NewOwnedBitmap(Width, Height, Qt::black);
}

HBITMAP CreateBitmap(Integer Width, Integer Height, UINT Planes, UINT BitCount, const void* Bits) {
    if (Planes != 1) return nullptr;
    TBitmapObj* B = NewOwnedBitmap(Width, Height, Qt::black);
    // With no bits, or with a bit count other than 1, 24 or 32, the result stays the black bitmap.
    if (!B || !Bits) return B;
    // Rows are word-aligned in the original layout; 1, 24 and 32 bits are understood.
    const auto* Src = static_cast<const Byte*>(Bits);
    QImage& Img = *B->Image;
    if (BitCount == 1) {
        // Rows of a 1-bit bitmap are padded to 16 bits. Example: width 10 needs 2 bytes per row,
        // width 17 needs 4.
        Integer Stride = ((Width + 15) / 16) * 2;
        for (Integer y = 0; y < Height; ++y)
            for (Integer x = 0; x < Width; ++x) {
                // Bit 7 of each byte is the leftmost pixel; a set bit is white and a clear bit
                // black.
                bool On = (Src[y * Stride + x / 8] >> (7 - x % 8)) & 1;
                Img.setPixel(x, y, On ? 0xFFFFFFFF : 0xFF000000);
            }
    } else if (BitCount == 24 || BitCount == 32) {
        Integer Bpp = Integer(BitCount / 8);
        // Rows are rounded up to an even byte count. Example: width 5 at 24 bits is 15 bytes,
        // stored as 16.
        Integer Stride = ((Width * Bpp + 1) / 2) * 2;
        for (Integer y = 0; y < Height; ++y)
            for (Integer x = 0; x < Width; ++x) {
                const Byte* p = Src + y * Stride + x * Bpp;
                // Source bytes are in blue, green, red order; at 32 bits the fourth byte is
                // skipped.
                Img.setPixel(x, y, qRgb(p[2], p[1], p[0]));
            }
    }
    return B;
}

HBITMAP CreateImageBitmap(QImage* Image) {
    if (!Image) return nullptr;
    // Owned stays empty, so the bitmap only points at the caller's image, which must remain alive
    // while the bitmap is used.
    auto* B = new TBitmapObj();
    B->Image = Image;
    return Register(B);
}

QImage* BitmapImage(HBITMAP Bitmap) {
    TBitmapObj* B = AsBitmap(Bitmap);
    return B ? B->Image : nullptr;
}

// ---------------------------------------------------------------------------------------
// Stock objects

HGDIOBJ GetStockObject(Integer Index) {
    static std::once_flag Once;
    static HGDIOBJ Stock[20] = {};
    // All stock objects are built on the first call, from any index, and std::call_once makes
    // concurrent first calls wait for a single construction.
    std::call_once(Once, [] {
        auto Brush = [](UINT Style, COLORREF C) {
            auto* B = new TBrushObj();
            B->Style = Style;
            B->Color = C;
            return MakeStock(B);
        };
        auto Pen = [](DWORD Style, COLORREF C) {
            auto* P = new TPenObj();
            P->Style = Style;
            P->Color = C;
            return MakeStock(P);
        };
        Stock[WHITE_BRUSH] = Brush(BS_SOLID, 0xFFFFFF);
        Stock[LTGRAY_BRUSH] = Brush(BS_SOLID, 0xC0C0C0);
        Stock[GRAY_BRUSH] = Brush(BS_SOLID, 0x808080);
        Stock[DKGRAY_BRUSH] = Brush(BS_SOLID, 0x404040);
        Stock[BLACK_BRUSH] = Brush(BS_SOLID, 0x000000);
        Stock[NULL_BRUSH] = Brush(BS_NULL, 0);
        Stock[WHITE_PEN] = Pen(PS_SOLID, 0xFFFFFF);
        Stock[BLACK_PEN] = Pen(PS_SOLID, 0x000000);
        Stock[NULL_PEN] = Pen(PS_NULL, 0);
        // The DC brush and DC pen are flagged objects rather than fixed colours.
        auto* DCB = new TBrushObj();
        DCB->DCBrush = true;
        Stock[DC_BRUSH] = MakeStock(DCB);
        auto* DCP = new TPenObj();
        DCP->DCPen = true;
        Stock[DC_PEN] = MakeStock(DCP);
        LOGFONT LF;
        LF.lfHeight = -11; // 8 points at 96 dpi
        std::strcpy(LF.lfFaceName, "MS Sans Serif");
        HFONT F = CreateFontIndirect(&LF);
        // The font comes from CreateFontIndirect, so only its Stock flag is set here. SYSTEM_FONT
        // and DEFAULT_GUI_FONT share this one object.
        static_cast<TFontObj*>(F)->Stock = true;
        Stock[SYSTEM_FONT] = F;
        Stock[DEFAULT_GUI_FONT] = F;
    });
    // Indexes outside 0 to 19, and slots in range that were never filled, give null.
    if (Index < 0 || Index >= 20) return nullptr;
    return Stock[Index];
}

HPEN GdiDefaultPen() { return static_cast<HPEN>(GetStockObject(BLACK_PEN)); }
HBRUSH GdiDefaultBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }
HFONT GdiDefaultFont() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// ---------------------------------------------------------------------------------------
// Deletion and inspection

BOOL DeleteObject(HGDIOBJ Obj) {
    // Order matters: a handle that is not live is refused before it is dereferenced, and a stock
    // object reports success without being freed.
    if (!GdiIsLive(Obj)) return FALSE;
    TGdiObjectBase* B = BaseOf(Obj);
    if (!B) return FALSE;
    if (B->Stock) return TRUE;
    if (TBitmapObj* Bm = AsBitmap(Obj); Bm && Bm->SelectedIn) {
        // A bitmap in use by a DC cannot be deleted (as on the original platform).
        return FALSE;
    }
    if (B->Selected > 0) {
        B->DeletePending = true; // freed when the last DC lets go of it
        return TRUE;
    }
    // Removed from the live set before it is freed, so a later call with the same pointer is
    // refused instead of freeing it twice.
    LiveObjects().Erase(Obj);
    delete Obj;
    return TRUE;
}

// With a null buffer the size needed is returned; a buffer smaller than that gives 0 and is left
// untouched; any other live kind, such as a region, also gives 0.
Integer GetObject(HGDIOBJ Obj, Integer Size, void* Buffer) {
    if (!GdiIsLive(Obj)) return 0;
    if (TPenObj* P = AsPen(Obj)) {
        // Geometric, user-styled and alternate pens cannot be described by LOGPEN, so they are
        // reported as EXTLOGPEN.
        if (P->Geometric || !P->UserStyle.empty() || P->Style == PS_ALTERNATE) {
            if (!Buffer) return Integer(sizeof(EXTLOGPEN));
            if (Size < Integer(sizeof(EXTLOGPEN))) return 0;
            auto* E = static_cast<EXTLOGPEN*>(Buffer);
            // Geometric pens get their type, end-cap and join bits added back into the style;
            // cosmetic pens report the plain style.
            E->elpPenStyle = P->Style | (P->Geometric ? PS_GEOMETRIC | P->EndCap | P->Join : 0);
            E->elpWidth = DWORD(P->Width);
            E->elpBrushStyle = BS_SOLID;
            E->elpColor = P->Color;
            E->elpHatch = 0;
            E->elpStyleEntry = P->UserStyle;
            return Integer(sizeof(EXTLOGPEN));
        }
        if (!Buffer) return Integer(sizeof(LOGPEN));
        if (Size < Integer(sizeof(LOGPEN))) return 0;
        auto* L = static_cast<LOGPEN*>(Buffer);
        L->lopnStyle = P->Style;
        L->lopnWidth = TPoint{P->Width, 0};
        L->lopnColor = P->Color;
        return Integer(sizeof(LOGPEN));
    }
    if (TBrushObj* B = AsBrush(Obj)) {
        if (!Buffer) return Integer(sizeof(LOGBRUSH));
        if (Size < Integer(sizeof(LOGBRUSH))) return 0;
        auto* L = static_cast<LOGBRUSH*>(Buffer);
        L->lbStyle = B->Style;
        L->lbColor = B->Color;
        L->lbHatch = B->Style == BS_HATCHED ? uintptr_t(B->Hatch) : 0;
        return Integer(sizeof(LOGBRUSH));
    }
    if (TFontObj* F = AsFont(Obj)) {
        if (!Buffer) return Integer(sizeof(LOGFONT));
        if (Size < Integer(sizeof(LOGFONT))) return 0;
        *static_cast<LOGFONT*>(Buffer) = F->Log;
        return Integer(sizeof(LOGFONT));
    }
    if (TBitmapObj* Bm = AsBitmap(Obj)) {
        if (!Buffer) return Integer(sizeof(BITMAP));
        if (Size < Integer(sizeof(BITMAP))) return 0;
        auto* L = static_cast<BITMAP*>(Buffer);
        *L = BITMAP{};
        if (Bm->Image) {
            L->bmWidth = Bm->Image->width();
            L->bmHeight = Bm->Image->height();
            // bmWidthBytes is QImage's padded row length, and bmBitsPixel is its depth, 32 for
            // every bitmap made here.
            L->bmWidthBytes = Integer(Bm->Image->bytesPerLine());
            L->bmBitsPixel = WORD(Bm->Image->depth());
        }
        return Integer(sizeof(BITMAP));
    }
    return 0;
}
