/*
 * Filter base and its helpers: row fetching, rectangle clipping, the optional region, the owned
 * filter list and the registry of filter classes. A filter's one-argument Apply turns its region,
 * or the whole bitmap, into an inclusive rectangle and calls the two-argument Apply. The base
 * version of that call only fetches the row pointers that subclass loops then use. TFilterItems
 * applies its enabled filters in order and copies a list by rebuilding each item from its class.
 */
#include "chart/canvas/filters/FilterBase.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <memory>

TZelGradientRotate ZelGradientRotate = nullptr;
// Made on the first ZelRegisterFilters call; null until then.
TArray<TClass>* FilterClasses = nullptr;

// ---- Rows ------------------------------------------------------------------------------------

namespace {
template <class TRow> void CalcRows(TArray<TRow*>& Rows, TBitmap* Bitmap, TPixelFormat Format) {
    // Cleared first, so a null or empty bitmap leaves an empty list for callers to test.
    Rows.clear();
    if (Bitmap == nullptr) return;
    // Setting the format may convert the bitmap, so the rows hold pixels of the size the caller
    // casts to.
    Bitmap->SetPixelFormat(Format);
    const Integer H = Bitmap->GetHeight();
    if (H <= 0 || Bitmap->GetWidth() <= 0) return;
    Rows.resize(static_cast<size_t>(H));
    Rows[0] = static_cast<TRow*>(Bitmap->ScanLine(0));
    if (H < 2) return;
    // Only two rows come from ScanLine; the rest are derived from the distance between them.
    Rows[1] = static_cast<TRow*>(Bitmap->ScanLine(1));
    // The rows lie at a fixed distance, which may be negative.
    const std::ptrdiff_t Step = reinterpret_cast<Byte*>(Rows[1]) - reinterpret_cast<Byte*>(Rows[0]);
    for (Integer K = 2; K < H; ++K)
        Rows[K] = reinterpret_cast<TRow*>(reinterpret_cast<Byte*>(Rows[K - 1]) + Step);
}
} // namespace

void ZelCalcLines(TRGBArray& Rows, TBitmap* Bitmap) {
    CalcRows(Rows, Bitmap, pf24bit);
}
void ZelCalcLines(TRGBAArray& Rows, TBitmap* Bitmap) {
    CalcRows(Rows, Bitmap, pf32bit);
}

Integer ZelGetDeviceCaps(HDC DC, Integer Index) {
    return GetDeviceCaps(DC, Index);
}

Integer ZelBitsperPixel(HDC DC) {
    // Bits per pixel times planes: a 32-bit single-plane device gives 32.
    return ZelGetDeviceCaps(DC, BITSPIXEL) * ZelGetDeviceCaps(DC, PLANES);
}

bool ZelClipFilterRect(TRect& R, Integer Width, Integer Height) {
    // Clamps to the bitmap with Right and Bottom inclusive: (-5, -5, 800, 10) on a 640 x 480
    // bitmap becomes (0, 0, 639, 10).
    R.Left = std::max(R.Left, 0);
    R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, Width - 1);
    R.Bottom = std::min(R.Bottom, Height - 1);
    // False when nothing is left, as for a rectangle wholly right of the bitmap or a bitmap of
    // width 0.
    return R.Left <= R.Right && R.Top <= R.Bottom;
}

// ---- TFilterRegion ---------------------------------------------------------------------------

void TFilterRegion::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TFilterRegion*>(Source)) {
        Left = S->Left;
        Top = S->Top;
        Width = S->Width;
        Height = S->Height;
    } else
        TPersistent::Assign(Source);
}

TRect TFilterRegion::GetRectangle() const {
    // Right and Bottom are Left + Width and Top + Height, summed in 64 bits before the cast;
    // SetRectangle undoes this.
    return Rect(Left, Top, static_cast<Integer>(Int64(Left) + Width),
                static_cast<Integer>(Int64(Top) + Height));
}

void TFilterRegion::SetRectangle(const TRect& Value) {
    Left = Value.Left;
    Top = Value.Top;
    Width = static_cast<Integer>(Int64(Value.Right) - Value.Left);
    Height = static_cast<Integer>(Int64(Value.Bottom) - Value.Top);
}

void TFilterRegion::Publish(TPublisher<TFilterRegion>& P) {
    P.Property("Height", &TFilterRegion::Height, &TFilterRegion::Height).Default(0);
    P.Property("Left", &TFilterRegion::Left, &TFilterRegion::Left).Default(0);
    P.Property("Top", &TFilterRegion::Top, &TFilterRegion::Top).Default(0);
    P.Property("Width", &TFilterRegion::Width, &TFilterRegion::Width).Default(0);
}

// ---- TZelFilter ------------------------------------------------------------------------------

TZelFilter::TZelFilter(TCollection* Collection) : TCollectionItem(Collection) {}

TZelFilter::~TZelFilter() {
    delete FRegion;
}

void TZelFilter::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TZelFilter*>(Source)) {
        Enabled = S->Enabled;
        // GetRegion makes the source's region if it has none, so both filters end up with one; a
        // region whose Left, Top, Width and Height are all 0 covers the whole bitmap, just as no
        // region does.
        SetRegion(S->GetRegion());
        // A filter of the same class takes its settings too, so that copying a filter list
        // or a picture keeps every filter as it was.
        if (S != this && S->ClassType() == ClassType())
            for (PPropInfo P : GetPropList(ClassType())) {
                // Only ordinal, float and string properties with both accessors are copied; other
                // properties keep their values.
                if (P->GetOrd && P->SetOrd)
                    P->SetOrd(this, P->GetOrd(S));
                else if (P->GetFloat && P->SetFloat)
                    P->SetFloat(this, P->GetFloat(S));
                else if (P->GetStr && P->SetStr)
                    P->SetStr(this, P->GetStr(S));
            }
    } else
        TCollectionItem::Assign(Source);
}

TFilterRegion* TZelFilter::GetRegion() {
    if (FRegion == nullptr) FRegion = new TFilterRegion();
    return FRegion;
}

void TZelFilter::SetRegion(TFilterRegion* Value) {
    // Null frees the region, so the filter goes back to the whole bitmap; passing its own region
    // changes nothing.
    if (Value == nullptr) {
        delete FRegion;
        FRegion = nullptr;
    } else if (Value != FRegion)
        GetRegion()->Assign(Value);
}

void TZelFilter::Apply(TBitmap* Bitmap) {
    // A null or empty bitmap is skipped before any rectangle is built.
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    const Integer W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    TRect R = Rect(0, 0, W - 1, H - 1);
    if (FRegion) {
        const TFilterRegion& G = *FRegion;
        R.Left = G.Left;
        R.Top = G.Top;
        // A non-zero Width ends at Left + Width, capped at the last column, so Left 10 and Width
        // 20 on a 640-wide bitmap covers columns 10 to 30. Width 0 runs to the right edge, or to
        // Left when Left lies past it, which the later clip then rejects.
        R.Right = G.Width != 0
                      ? static_cast<Integer>(std::min<Int64>(W - 1, Int64(G.Left) + G.Width))
                      : std::max(G.Left, W - 1);
        R.Bottom = G.Height != 0
                       ? static_cast<Integer>(std::min<Int64>(H - 1, Int64(G.Top) + G.Height))
                       : std::max(G.Top, H - 1);
    }
    Apply(Bitmap, R);
}

void TZelFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // The base only fetches rows; subclasses call it first, and FLinesReady lets a caller that
    // fetched them already skip the fetch.
    if (!FLinesReady) CalcLines(Bitmap);
}

void TZelFilter::CalcLines(TBitmap* Bitmap) {
    // F32Bit picks which row list is filled; the other list keeps whatever it held.
    if (F32Bit)
        ZelCalcLines(FLines32, Bitmap);
    else
        ZelCalcLines(FLines, Bitmap);
}

void TZelFilter::CreateEditor(IFormCreator*, const TNotifyEvent& ChangeCallback) {
    // The base editor only keeps the callback; subclasses add their controls after calling it.
    FChangeCallback = ChangeCallback;
}

String TZelFilter::Description() {
    return ClassName();
}

String TZelFilter::DescriptionOf(TClass FilterClass) {
    // A temporary instance with no collection is made only to ask for its text, and it is freed on
    // return; a class that isn't a filter falls back to the class name.
    std::unique_ptr<TObject> F(CreateInstance(FilterClass, nullptr));
    auto* Filter = dynamic_cast<TZelFilter*>(F.get());
    return Filter ? Filter->Description() : String(FilterClass ? FilterClass->Name : "");
}

void TZelFilter::ApplyTo(TClass FilterClass, TBitmap* Bitmap) {
    std::unique_ptr<TObject> F(CreateInstance(FilterClass, nullptr));
    // The temporary filter runs through the one-argument Apply with its freshly built settings.
    if (auto* Filter = dynamic_cast<TZelFilter*>(F.get())) Filter->Apply(Bitmap);
}

void TZelFilter::Publish(TPublisher<TZelFilter>& P) {
    P.Property("Enabled", &TZelFilter::Enabled, &TZelFilter::Enabled).Default(1);
    P.Property("Region", &TZelFilter::GetRegion, &TZelFilter::SetRegion);
}

// ---- TFilterItems ----------------------------------------------------------------------------

TFilterItems::TFilterItems(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TZelFilter::StaticClass()) {}

TZelFilter* TFilterItems::Items(Integer Index) const {
    return static_cast<TZelFilter*>(TCollection::Items(Index));
}

TZelFilter* TFilterItems::Add(TClass FilterClass) {
    // A null class or one outside the filter family raises EListError before anything is created.
    if (FilterClass == nullptr || !FilterClass->InheritsFrom(TZelFilter::StaticClass()))
        throw EListError(String(FilterClass ? FilterClass->Name : "(none)") +
                         " is not a filter class");
    return static_cast<TZelFilter*>(CreateInstance(FilterClass, this));
}

void TFilterItems::ApplyTo(TBitmap* Bitmap) {
    // Filters run in list order, each on the output of the one before; disabled ones are skipped,
    // and each fetches its own rows.
    for (Integer I = 0; I < Count(); ++I)
        if (TZelFilter* F = Items(I); F->Enabled) F->Apply(Bitmap);
}

void TFilterItems::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TFilterItems*>(Source)) {
        // Copying onto itself has to stop here, since Clear would otherwise destroy the source
        // items before they are read.
        if (S == this) return;
        // Existing items go first; each new one is made from its source item's class, so the
        // Assign that follows copies class-specific settings too.
        Clear();
        BeginUpdate();
        try {
            for (Integer I = 0; I < S->Count(); ++I)
                Add(S->Items(I)->ClassType())->Assign(S->Items(I));
        } catch (...) {
            // EndUpdate is balanced on the failure path as well, and then the error is passed on.
            EndUpdate();
            throw;
        }
        EndUpdate();
    } else
        TOwnedCollection::Assign(Source);
}

void TFilterItems::Update(TCollectionItem* Item) {
    TOwnedCollection::Update(Item);
    // Any change to an item marks the list as changed.
    Changed = true;
}

// ---- Registry --------------------------------------------------------------------------------

void ZelRegisterFilters(const TClass* Classes, Integer High) {
    if (FilterClasses == nullptr) FilterClasses = new TArray<TClass>();
    // High is the last index, inclusive, so a list of n classes passes n - 1.
    for (Integer I = 0; I <= High; ++I) {
        TClass C = Classes[I];
        if (C == nullptr) continue;
        // Null entries and classes already listed are skipped, so RegisterClass runs once per
        // class.
        if (std::find(FilterClasses->begin(), FilterClasses->end(), C) != FilterClasses->end())
            continue;
        FilterClasses->push_back(C);
        RegisterClass(C);
    }
}

void ZelRegisterFilters(std::initializer_list<TClass> Classes) {
    // An empty list gives High -1, and the loop then runs zero times.
    ZelRegisterFilters(Classes.begin(), static_cast<Integer>(Classes.size()) - 1);
}

void ZelUnRegisterFilters(const TClass* Classes, Integer High) {
    if (FilterClasses == nullptr) return;
    // Removes every copy of each class from the list; no class registration call is made here.
    for (Integer I = 0; I <= High; ++I)
        FilterClasses->erase(std::remove(FilterClasses->begin(), FilterClasses->end(), Classes[I]),
                             FilterClasses->end());
}

void ZelUnRegisterFilters(std::initializer_list<TClass> Classes) {
    ZelUnRegisterFilters(Classes.begin(), static_cast<Integer>(Classes.size()) - 1);
}
