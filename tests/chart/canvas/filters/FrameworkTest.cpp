// The filter base: the area a filter receives, guarding areas against the bitmap's bounds,
// row fetching, the filter list and the registry of filter classes.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

#include "chart/canvas/canvas/Gradient.h"

#include <algorithm>

namespace {

// Records the area it is given.
class TRecordingFilter : public TZelFilter {
public:
    // Calls the base Apply first, so the base still does its own work, and then records the area
    // it was handed and how many calls there were.
    explicit TRecordingFilter(TCollection* C) : TZelFilter(C) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override {
        TZelFilter::Apply(Bitmap, R);
        Got = R;
        ++Calls;
    }
    using TZelFilter::Apply;
    TRect Got{};
    int Calls = 0;
};

// Expected holds the area the filter receives, with right and bottom included.
struct RegionCase {
    int Left, Top, Width, Height;
    TRect Expected;
};

TEST(FilterRegion, AreaOfTheRegion) {
    // Traces: Left 10 and Width 5 give right edge 15. 90 + 50 = 140 is cut to the last column 99,
    // and 70 + 50 = 120 to the last row 79. A width or height of 0 stretches to the last column or
    // row. A start beyond the bitmap is handed on unclipped as a single point.
    const RegionCase Cases[] = {
        {0, 0, 0, 0, Rect(0, 0, 99, 79)},       // whole bitmap
        {10, 10, 5, 5, Rect(10, 10, 15, 15)},   // right and bottom included
        {90, 70, 50, 50, Rect(90, 70, 99, 79)}, // cut at the last column and row
        {20, 30, 0, 0, Rect(20, 30, 99, 79)},   // to the last column and row
        {150, 100, 0, 0, Rect(150, 100, 150, 100)},
    };
    auto B = FlatBitmap(100, 80, Rgb(1, 2, 3));
    for (const RegionCase& C : Cases) {
        TRecordingFilter F(nullptr);
        F.GetRegion()->Left = C.Left;
        F.GetRegion()->Top = C.Top;
        F.GetRegion()->Width = C.Width;
        F.GetRegion()->Height = C.Height;
        F.Apply(B.get());
        EXPECT_EQ(F.Got, C.Expected) << C.Left << "," << C.Top << "," << C.Width << "," << C.Height;
    }
    // Without a region the whole bitmap is used, and applying the filter does not create a region.
    TRecordingFilter NoRegion(nullptr);
    NoRegion.Apply(B.get());
    EXPECT_EQ(NoRegion.Got, Rect(0, 0, 99, 79));
    EXPECT_FALSE(NoRegion.HasRegion());
}

// SetRectangle turns right and bottom into sizes: Width 10 - 3 = 7 and Height 20 - 4 = 16.
// GetRectangle adds them back to give the same rectangle.
TEST(FilterRegion, RectangleAndAssign) {
    TFilterRegion R;
    R.SetRectangle(Rect(3, 4, 10, 20));
    EXPECT_EQ(R.Left, 3);
    EXPECT_EQ(R.Width, 7);
    EXPECT_EQ(R.Height, 16);
    EXPECT_EQ(R.GetRectangle(), Rect(3, 4, 10, 20));

    TInvertFilter A(nullptr), B(nullptr);
    A.Enabled = false;
    A.GetRegion()->SetRectangle(Rect(1, 2, 3, 4));
    B.Assign(&A);
    EXPECT_FALSE(B.Enabled);
    EXPECT_EQ(B.GetRegion()->GetRectangle(), Rect(1, 2, 3, 4));
    // Assign copies Enabled and the region. SetRegion(nullptr) then removes the region.
    B.SetRegion(nullptr);
    EXPECT_FALSE(B.HasRegion());
}

// Traces: Left 1 and Width 2 change columns 1 to 3. (-3, -2) with sizes 5 and 4 reach (2, 2) and
// are clipped at column and row 0. (4, 3) with size 10 is clipped to (5, 4). A zero width starting
// at column 8 runs past the last column 5, so it changes nothing.
TEST(FilterRegion, InvertChangesOnlyThePixelsInsideTheBitmapAndTheRegion) {
    struct Case {
        int Left, Top, Width, Height;
        int ChangedLeft, ChangedTop, ChangedRight, ChangedBottom; // -1: nothing changes
    };
    const Case Cases[] = {
        {1, 1, 2, 1, 1, 1, 3, 2},
        {-3, -2, 5, 4, 0, 0, 2, 2},     // starts above and left of the bitmap
        {4, 3, 10, 10, 4, 3, 5, 4},     // reaches beyond the right and bottom
        {10, 10, 3, 3, -1, -1, -1, -1}, // wholly outside
        {-20, -20, 5, 5, -1, -1, -1, -1},
        {8, 2, 0, 0, -1, -1, -1, -1}, // to the last column, starting beyond it
    };
    for (const Case& C : Cases) {
        auto B = MakeBitmap(6, 5, Pattern);
        TInvertFilter F(nullptr);
        F.GetRegion()->Left = C.Left;
        F.GetRegion()->Top = C.Top;
        F.GetRegion()->Width = C.Width;
        F.GetRegion()->Height = C.Height;
        F.Apply(B.get());
        for (int Y = 0; Y < 5; ++Y)
            for (int X = 0; X < 6; ++X) {
                // With all four bounds at -1, X <= -1 is never true, so no pixel counts as inside.
                const bool In = X >= C.ChangedLeft && X <= C.ChangedRight && Y >= C.ChangedTop &&
                                Y <= C.ChangedBottom;
                const TRGB P = Pattern(X, Y);
                const TRGB Want = In ? Rgb(255 - P.Red, 255 - P.Green, 255 - P.Blue) : P;
                EXPECT_EQ(PixelAt(B.get(), X, Y), Want)
                    << "region " << C.Left << "," << C.Top << " pixel " << X << "," << Y;
            }
    }
}

// Every registered filter, given areas inside, across and outside a small bitmap, an empty
// bitmap and a single pixel, stays within the bitmap (the sanitizers watch the writes).
TEST_F(FiltersUnit, EveryFilterStaysInsideTheBitmap) {
    // Each filter class is created once for each area and applied to a fresh 6 x 5 pattern. It is
    // applied once through its region and once with the same rectangle passed directly. It is then
    // applied to an empty bitmap and to a 1 x 1 bitmap.
    ASSERT_NE(FilterClasses, nullptr);
    const TRect Areas[] = {Rect(0, 0, 5, 4),   Rect(-4, -4, 2, 2),   Rect(3, 2, 40, 30),
                           Rect(9, 9, 20, 20), Rect(-9, -9, -2, -2), Rect(4, 3, 1, 1)};
    for (TClass C : *FilterClasses) {
        SCOPED_TRACE(C->Name);
        for (const TRect& R : Areas) {
            std::unique_ptr<TObject> Obj(CreateInstance(C, nullptr));
            auto* F = dynamic_cast<TZelFilter*>(Obj.get());
            ASSERT_NE(F, nullptr);
            auto B = MakeBitmap(6, 5, Pattern);
            F->GetRegion()->SetRectangle(R);
            F->Apply(B.get());
            F->Apply(B.get(), R);
        }
        std::unique_ptr<TObject> Obj(CreateInstance(C, nullptr));
        auto* F = static_cast<TZelFilter*>(Obj.get());
        TBitmap Empty;
        // An empty bitmap stays empty after filtering rather than being given a size.
        F->Apply(&Empty);
        EXPECT_TRUE(Empty.GetEmpty());
        auto One = FlatBitmap(1, 1, Rgb(9, 8, 7));
        F->Apply(One.get());
    }
}

// For 24-bit rows, each entry is exactly that row's ScanLine pointer, and there is one entry per
// row.
TEST(FilterRows, RowsFollowTheBitmap) {
    for (int H : {1, 2, 5}) {
        auto B = MakeBitmap(3, H, Pattern);
        TRGBArray Rows;
        ZelCalcLines(Rows, B.get());
        ASSERT_EQ(Rows.size(), size_t(H));
        for (int Y = 0; Y < H; ++Y)
            EXPECT_EQ(static_cast<void*>(Rows[Y]), B->ScanLine(Y)) << H;
    }
    auto B = MakeBitmap(3, 4, Pattern);
    TRGBAArray Rows32;
    ZelCalcLines(Rows32, B.get());
    // Filling a 32-bit row array converts the bitmap to pf32bit, and the pixel values survive the
    // conversion.
    EXPECT_EQ(B->GetPixelFormat(), pf32bit);
    ASSERT_EQ(Rows32.size(), 4u);
    EXPECT_EQ(Rows32[3][2].Red, Pattern(2, 3).Red);
    TBitmap Empty;
    // An empty bitmap clears the array, even though it held four rows just before.
    ZelCalcLines(Rows32, &Empty);
    EXPECT_TRUE(Rows32.empty());
}

// The filter list keeps the order in which the classes were registered. Each class is also found
// through FindClass as the very same class object.
TEST_F(FiltersUnit, RegistryHoldsTheFilterClassesOnce) {
    ASSERT_NE(FilterClasses, nullptr);
    const char* Order[] = {"TInvertFilter",   "TGrayScaleFilter", "TMosaicFilter",
                           "TFlipFilter",     "TReverseFilter",   "TBrightnessFilter",
                           "TContrastFilter", "TColorFilter",     "THueLumSatFilter",
                           "TBlurFilter",     "TSharpenFilter",   "TGammaCorrectionFilter",
                           "TEmbossFilter",   "TSoftenFilter",    "TCropFilter",
                           "TResizeFilter",   "TRotateFilter",    "TMirrorFilter",
                           "TTileFilter",     "TBevelFilter",     "TZoomFilter"};
    ASSERT_EQ(FilterClasses->size(), std::size(Order));
    for (size_t I = 0; I < std::size(Order); ++I) {
        EXPECT_STREQ((*FilterClasses)[I]->Name, Order[I]);
        EXPECT_EQ(FindClass(Order[I]), (*FilterClasses)[I]);
    }
    // Registering a class that is already listed, even twice in one call, adds nothing.
    ZelRegisterFilters({TInvertFilter::StaticClass(), TInvertFilter::StaticClass()});
    EXPECT_EQ(FilterClasses->size(), std::size(Order));
    // Unregistering removes the class from the filter list only. GetClass still finds it by name.
    ZelUnRegisterFilters({TInvertFilter::StaticClass()});
    EXPECT_EQ(
        std::count(FilterClasses->begin(), FilterClasses->end(), TInvertFilter::StaticClass()), 0);
    EXPECT_NE(GetClass("TInvertFilter"), nullptr); // the class registry keeps it
    // Initialization also installs ZelRotateGradientBitmap as the gradient rotation hook.
    EXPECT_EQ(ZelGradientRotate, &ZelRotateGradientBitmap);
}

// Finalizing clears both the hook and the registry. Initializing again afterwards leaves the state
// that TearDown and later tests expect.
TEST_F(FiltersUnit, ShutDownRemovesTheRotationAndTheRegistry) {
    ZelFilters_Finalize();
    EXPECT_EQ(ZelGradientRotate, nullptr);
    EXPECT_EQ(FilterClasses, nullptr);
    ZelFilters_Initialize();
}

// Filters with a message text are described by that text. TConvolveFilter and TAmountFilter have
// none and fall back to their class names.
TEST_F(FiltersUnit, DescriptionsUseTheMessageTexts) {
    EXPECT_EQ(TZelFilter::DescriptionOf(TBlurFilter::StaticClass()), "Blur");
    EXPECT_EQ(TZelFilter::DescriptionOf(TSoftenFilter::StaticClass()), "Antialias");
    EXPECT_EQ(TZelFilter::DescriptionOf(THueLumSatFilter::StaticClass()), "Hue,Lum,Sat");
    EXPECT_EQ(TZelFilter::DescriptionOf(TGammaCorrectionFilter::StaticClass()), "Gamma correction");
    EXPECT_EQ(TZelFilter::DescriptionOf(TConvolveFilter::StaticClass()), "TConvolveFilter");
    EXPECT_EQ(TZelFilter::DescriptionOf(TAmountFilter::StaticClass()), "TAmountFilter");
}

// A 4 x 2 bitmap turned by 90 degrees becomes 2 x 4.
TEST_F(FiltersUnit, RotationHookTurnsAGradientBitmap) {
    TZelGradient G{TNotifyEvent()};
    G.SetAngle(90);
    auto B = MakeBitmap(4, 2, Pattern);
    ZelGradientRotate(&G, B.get());
    EXPECT_EQ(B->GetWidth(), 2);
    EXPECT_EQ(B->GetHeight(), 4);
    // (x, y) goes to (h - 1 - y, x).
    EXPECT_EQ(PixelAt(B.get(), 1, 3), Pattern(3, 0));
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Pattern(0, 1));
}

// ApplyTo runs only the enabled items, in list order, on the same bitmap.
TEST(FilterItems, AppliesEnabledItemsInOrder) {
    TFilterItems Items(nullptr);
    auto* Bright = static_cast<TBrightnessFilter*>(Items.Add(TBrightnessFilter::StaticClass()));
    Bright->Percent = false;
    Bright->Amount = 100;
    Items.Add(TInvertFilter::StaticClass());
    auto B = FlatBitmap(2, 2, Rgb(200, 10, 100));
    Items.ApplyTo(B.get());
    // Brightness first (255, 110, 200), then invert.
    EXPECT_EQ(PixelAt(B.get(), 1, 1), Rgb(0, 145, 55));

    // Only the invert remains: 255 - 200 = 55, 255 - 10 = 245, 255 - 100 = 155.
    Items.Items(0)->Enabled = false;
    auto C = FlatBitmap(2, 2, Rgb(200, 10, 100));
    Items.ApplyTo(C.get());
    EXPECT_EQ(PixelAt(C.get(), 0, 0), Rgb(55, 245, 155));

    // With both items disabled the bitmap keeps its pixels.
    Items.Items(1)->Enabled = false;
    auto D = FlatBitmap(2, 2, Rgb(200, 10, 100));
    Items.ApplyTo(D.get());
    EXPECT_EQ(PixelAt(D.get(), 0, 0), Rgb(200, 10, 100));
}

// Assign replaces B's items with new items of A's classes and settings. It sets Changed even
// though Changed was cleared just before, and it leaves the update count at 0.
TEST(FilterItems, AssignCopiesClassesAndSettings) {
    TFilterItems A(nullptr), B(nullptr);
    static_cast<TTileFilter*>(A.Add(TTileFilter::StaticClass()))->NumCols = 7;
    A.Add(TFlipFilter::StaticClass())->GetRegion()->Left = 4;
    B.Add(TInvertFilter::StaticClass());
    B.Changed = false;
    B.Assign(&A);
    ASSERT_EQ(B.Count(), 2);
    EXPECT_EQ(static_cast<TTileFilter*>(B.Items(0))->NumCols, 7);
    EXPECT_EQ(B.Items(1)->ClassType(), TFlipFilter::StaticClass());
    EXPECT_EQ(B.Items(1)->GetRegion()->Left, 4);
    EXPECT_TRUE(B.Changed);
    EXPECT_EQ(B.UpdateCount(), 0);
    // Add refuses a class that is not a filter by raising EListError.
    EXPECT_THROW(B.Add(TBitmap::StaticClass()), EListError);
}

// An editor host that records what a filter adds.
class TFakeCreator : public IFormCreator, public IFilterScrollBar {
public:
    // Each Add call is recorded as a line of text. A check box's click handler is kept, so a test
    // can fire it later.
    TCheckBox* AddCheckBox(const String& Prop, const String& Caption,
                           const TNotifyEvent& OnClick) override {
        Calls.push_back("check " + Prop + " " + Caption);
        Click = OnClick;
        return nullptr;
    }
    TControl* AddColor(const String& Prop, const String& Caption) override {
        Calls.push_back("color " + Prop + " " + Caption);
        return nullptr;
    }
    TComboBox* AddCombo(const String& Prop) override {
        Calls.push_back("combo " + Prop);
        return nullptr;
    }
    TControl* AddInteger(const String& Prop, const String& Caption, Integer Min,
                         Integer Max) override {
        Calls.push_back("integer " + Prop + " " + Caption + " " + std::to_string(Min) + ".." +
                        std::to_string(Max));
        return nullptr;
    }
    // Returns itself as the scroll bar, so a later SetMinMax on that scroll bar is recorded in the
    // same list.
    IFilterScrollBar* AddScroll(const String& Prop, Integer Min, Integer Max) override {
        Calls.push_back("scroll " + Prop + " " + std::to_string(Min) + ".." + std::to_string(Max));
        return this;
    }
    void SetMinMax(Integer Min, Integer Max) override {
        Calls.push_back("range " + std::to_string(Min) + ".." + std::to_string(Max));
    }
    std::vector<String> Calls;
    TNotifyEvent Click;
};

// Each filter's editor must ask for exactly these controls, in this order. Captions may differ
// from property names, as with "Back" for BackColor. The invert filter adds no controls.
TEST_F(FiltersUnit, EditorsAddTheirControls) {
    struct Case {
        TClass Class;
        std::vector<String> Calls;
    };
    const Case Cases[] = {
        {TBlurFilter::StaticClass(), {"scroll Steps 1..20", "scroll Amount 0..50"}},
        {TCropFilter::StaticClass(),
         {"integer Width Width 0..10000", "integer Height Height 0..10000",
          "integer Left Left 0..10000", "integer Top Top 0..10000", "check Smooth Smooth"}},
        {TGammaCorrectionFilter::StaticClass(), {"scroll Amount 0..100", "check Percent Percent"}},
        {TRotateFilter::StaticClass(),
         {"scroll Angle 0..360", "color BackColor Back", "check AutoSize Autosize"}},
        {TInvertFilter::StaticClass(), {}},
    };
    for (const Case& C : Cases) {
        std::unique_ptr<TObject> Obj(CreateInstance(C.Class, nullptr));
        TFakeCreator Creator;
        static_cast<TZelFilter*>(Obj.get())->CreateEditor(&Creator, TNotifyEvent());
        EXPECT_EQ(Creator.Calls, C.Calls) << C.Class->Name;
    }
}

// With the default settings the contrast amount scroll spans -100 to 100. Once Percent is cleared,
// the stored click handler resets that scroll bar's range to -255 to 255.
TEST_F(FiltersUnit, PercentBoxResetsTheAmountRange) {
    TContrastFilter F(nullptr);
    TFakeCreator Creator;
    F.CreateEditor(&Creator, TNotifyEvent());
    EXPECT_EQ(Creator.Calls.front(), "scroll Amount -100..100");
    F.Percent = false;
    ASSERT_TRUE(Creator.Click);
    Creator.Click(nullptr);
    EXPECT_EQ(Creator.Calls.back(), "range -255..255");
}

} // namespace
