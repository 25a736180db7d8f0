// The filter list's stored form "FilterItems" and the two holders of a list: a picture that
// filters itself before it is drawn and a picture control that keeps its filtered bitmap.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"

#include <QBuffer>
#include <QImage>

namespace {

// The stored properties of a picture, as a layout holds them.
std::vector<Byte> Store(TPersistent* Obj) {
    // The writer lives only inside the inner block, so it has finished with the stream before the
    // stream's memory is copied. The bytes end with the list-end marker written after the
    // properties. A picture without filters therefore stores that marker alone, which is the
    // single 0 the layout test expects.
    TMemoryStream S;
    {
        TWriter W(&S);
        W.WriteProperties(Obj);
        W.WriteListEnd();
    }
    const Byte* P = static_cast<const Byte*>(S.Memory());
    return std::vector<Byte>(P, P + S.GetSize());
}

// Reads what Store wrote. The bytes are copied into a fresh stream and rewound to position 0.
// Properties are read until the list-end marker is reached, and then the marker itself is
// consumed.
void Load(TPersistent* Obj, const std::vector<Byte>& Data) {
    TMemoryStream S;
    S.Write(Data.data(), static_cast<Integer>(Data.size()));
    S.SetPosition(0);
    TReader R(&S);
    while (!R.EndOfList())
        R.ReadProperty(Obj);
    R.ReadListEnd();
}

// Each int is narrowed to a Byte, so the expected layouts can be written as small literal lists.
std::vector<Byte> Bytes(std::initializer_list<int> L) {
    return std::vector<Byte>(L.begin(), L.end());
}
// Copies the characters without a terminating zero. In the stored layouts the length of a name is
// a separate byte placed before it.
std::vector<Byte> Text(const char* S) {
    return std::vector<Byte>(S, S + strlen(S));
}
// Joins the parts in the order given, so an expected stream reads left to right just as it is
// written.
std::vector<Byte> Cat(std::initializer_list<std::vector<Byte>> Parts) {
    std::vector<Byte> R;
    for (const auto& P : Parts)
        R.insert(R.end(), P.begin(), P.end());
    return R;
}

// Each name in the expected layout is preceded by its length: 11 for "FilterItems", 9 for
// "ItemClass", 11 for both "TFlipFilter" and "Region.Left". Of the flip filter's settings, only
// the changed Region.Left (value 3) appears.
TEST_F(FiltersUnit, FilterItemsStreamLayout) {
    TZelPicture Pic;
    EXPECT_TRUE(Store(&Pic) == Bytes({0})); // nothing stored without filters
    auto* Flip = Pic.GetFilters()->Add(TFlipFilter::StaticClass());
    Flip->GetRegion()->Left = 3;
    const std::vector<Byte> Want =
        Cat({Bytes({11}), Text("FilterItems"), Bytes({14, 1, 9}), Text("ItemClass"), Bytes({6, 11}),
             Text("TFlipFilter"), Bytes({11}), Text("Region.Left"), Bytes({2, 3, 0, 0, 0})});
    EXPECT_EQ(Store(&Pic), Want);
}

// Gives three filters settings away from their defaults, including a disabled one with a region,
// then checks that a second picture reads every one of them back in the same order.
TEST_F(FiltersUnit, FilterItemsRoundTrip) {
    TZelPicture Pic;
    auto* Bright =
        static_cast<TBrightnessFilter*>(Pic.GetFilters()->Add(TBrightnessFilter::StaticClass()));
    Bright->Amount = -20;
    Bright->Percent = false;
    auto* Rot = static_cast<TRotateFilter*>(Pic.GetFilters()->Add(TRotateFilter::StaticClass()));
    Rot->SetAngle(33.5);
    Rot->BackColor = clRed;
    Rot->Enabled = false;
    Rot->GetRegion()->SetRectangle(Rect(1, 2, 11, 22));
    Pic.GetFilters()->Add(TMosaicFilter::StaticClass());

    TZelPicture Copy;
    Copy.GetFilters()->Add(TInvertFilter::StaticClass()); // replaced by what is read
    Load(&Copy, Store(&Pic));
    TFilterItems* F = Copy.GetFilters();
    ASSERT_EQ(F->Count(), 3);
    // Reading must leave the list's update count balanced at 0. Otherwise the list would stop
    // reporting later changes.
    EXPECT_EQ(F->UpdateCount(), 0);
    auto* B2 = dynamic_cast<TBrightnessFilter*>(F->Items(0));
    ASSERT_NE(B2, nullptr);
    EXPECT_EQ(B2->Amount, -20);
    EXPECT_FALSE(B2->Percent);
    auto* R2 = dynamic_cast<TRotateFilter*>(F->Items(1));
    ASSERT_NE(R2, nullptr);
    EXPECT_DOUBLE_EQ(R2->GetAngle(), 33.5);
    EXPECT_EQ(R2->BackColor, clRed);
    // AutoSize is never set on the source, so this checks that a default value survives the round
    // trip.
    EXPECT_TRUE(R2->AutoSize);
    EXPECT_FALSE(R2->Enabled);
    EXPECT_EQ(R2->GetRegion()->GetRectangle(), Rect(1, 2, 11, 22));
    auto* M2 = dynamic_cast<TMosaicFilter*>(F->Items(2));
    ASSERT_NE(M2, nullptr);
    // The mosaic was added untouched, so its Amount comes back as the default of 8.
    EXPECT_EQ(M2->Amount, 8);
}

// A disabled filter leaves the bitmap unchanged when the list is applied, yet it is still written
// out and read back with Enabled false.
TEST_F(FiltersUnit, DisabledFilterIsStillStored) {
    TZelPicture Pic;
    Pic.GetFilters()->Add(TInvertFilter::StaticClass())->Enabled = false;
    auto B = FlatBitmap(2, 2, Rgb(10, 20, 30));
    Pic.GetFilters()->ApplyTo(B.get());
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Rgb(10, 20, 30));
    TZelPicture Copy;
    Load(&Copy, Store(&Pic));
    ASSERT_EQ(Copy.GetFilters()->Count(), 1);
    EXPECT_FALSE(Copy.GetFilters()->Items(0)->Enabled);
}

// The class name is read and looked up before any settings. An unregistered name raises
// EClassNotFound.
TEST_F(FiltersUnit, UnknownFilterClassIsAReadError) {
    const std::vector<Byte> Unknown =
        Cat({Bytes({11}), Text("FilterItems"), Bytes({14, 1, 9}), Text("ItemClass"), Bytes({6, 8}),
             Text("TNoClass"), Bytes({0, 0, 0})});
    TZelPicture Pic;
    EXPECT_THROW(Load(&Pic, Unknown), EClassNotFound);
    // The list still tells of its changes afterwards.
    EXPECT_EQ(Pic.GetFilters()->UpdateCount(), 0);

    // TBitmap is registered here so that its lookup succeeds. The read then fails because the
    // class is not a filter, raising EReadError instead, and no item is left in the list.
    RegisterClass(TBitmap::StaticClass());
    const std::vector<Byte> NotAFilter =
        Cat({Bytes({11}), Text("FilterItems"), Bytes({14, 1, 9}), Text("ItemClass"), Bytes({6, 7}),
             Text("TBitmap"), Bytes({0, 0, 0})});
    EXPECT_THROW(Load(&Pic, NotAFilter), EReadError);
    EXPECT_EQ(Pic.GetFilters()->Count(), 0);
}

// With no filters, Filtered returns the graphic itself. With filters, it returns a separate bitmap
// built from the graphic.
TEST_F(FiltersUnit, PictureFiltersBeforeDrawing) {
    TZelPicture Pic;
    auto Src = MakeBitmap(3, 2, Pattern);
    Pic.SetGraphic(Src.get());
    EXPECT_EQ(Pic.Filtered(), Pic.GetGraphic()); // no filters: the graphic itself

    // Reversed first, then columns 0..1 inverted: the other order would give another picture.
    Pic.GetFilters()->Add(TReverseFilter::StaticClass());
    // Left 0 and Width 1 cover columns 0 and 1, because a region's right edge is included.
    Pic.GetFilters()->Add(TInvertFilter::StaticClass())->GetRegion()->Width = 1;
    auto* Out = dynamic_cast<TBitmap*>(Pic.Filtered());
    ASSERT_NE(Out, nullptr);
    EXPECT_NE(static_cast<TGraphic*>(Out), Pic.GetGraphic());
    auto Check = [&](TBitmap* B) {
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < 3; ++X) {
                // After the reverse, the pixel at X came from column 2 - X. For example, X = 0
                // holds Pattern(2, Y), inverted, while X = 2 holds Pattern(0, Y) untouched.
                const TRGB P = Pattern(2 - X, Y);
                const TRGB Want = X <= 1 ? Rgb(255 - P.Red, 255 - P.Green, 255 - P.Blue) : P;
                EXPECT_EQ(PixelAt(B, X, Y), Want) << X << "," << Y;
            }
    };
    Check(Out);
    // Made again from the graphic on each call, not filtered twice.
    Check(dynamic_cast<TBitmap*>(Pic.Filtered()));
    // Filtering never writes into the picture's own graphic.
    EXPECT_EQ(Pixels(static_cast<TBitmap*>(Pic.GetGraphic())), Pixels(Src.get()));

    TZelPicture Empty;
    Empty.GetFilters()->Add(TInvertFilter::StaticClass());
    // A picture with filters but no graphic has nothing to filter and yields nullptr.
    EXPECT_EQ(Empty.Filtered(), nullptr);
}

TEST_F(FiltersUnit, PictureWithAnIconIsFilteredAtTheIconsSize) {
    // A 16 x 16 icon: left half opaque red, right half transparent.
    QImage Art(16, 16, QImage::Format_ARGB32);
    Art.fill(Qt::transparent);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 8; ++X)
            Art.setPixel(X, Y, qRgba(255, 0, 0, 255));
    QByteArray Ico;
    QBuffer Buf(&Ico);
    Buf.open(QIODevice::WriteOnly);
    // Qt encodes the test image as ICO bytes, which the icon then reads from a memory stream.
    ASSERT_TRUE(Art.save(&Buf, "ICO"));
    TMemoryStream S;
    S.WriteBuffer(Ico.constData(), static_cast<Integer>(Ico.size()));
    S.SetPosition(0);
    TIcon Icon;
    Icon.LoadFromStream(&S);

    TZelPicture Pic;
    Pic.SetGraphic(&Icon);
    Pic.GetFilters()->Add(TInvertFilter::StaticClass());
    auto* B = dynamic_cast<TBitmap*>(Pic.Filtered());
    ASSERT_NE(B, nullptr);
    // The filtered bitmap takes the icon's 16 x 16 size.
    EXPECT_EQ(B->GetWidth(), 16);
    EXPECT_EQ(B->GetHeight(), 16);
    EXPECT_EQ(PixelAt(B, 3, 3), Rgb(0, 255, 255)); // red, inverted
    EXPECT_EQ(PixelAt(B, 12, 3), Rgb(0, 0, 0));    // the white behind the icon, inverted
}

// Assign copies the filter settings as well as the graphic. SetFilters(nullptr) then leaves the
// picture with no filters at all.
TEST_F(FiltersUnit, PictureAssignCopiesFilters) {
    TZelPicture A, B;
    static_cast<TBevelFilter*>(A.GetFilters()->Add(TBevelFilter::StaticClass()))->Size = 4;
    auto Src = FlatBitmap(2, 2, Rgb(1, 2, 3));
    A.SetGraphic(Src.get());
    B.Assign(&A);
    ASSERT_EQ(B.GetFilters()->Count(), 1);
    EXPECT_EQ(static_cast<TBevelFilter*>(B.GetFilters()->Items(0))->Size, 4);
    ASSERT_NE(B.GetGraphic(), nullptr);
    EXPECT_EQ(B.GetWidth(), 2);
    B.SetFilters(nullptr);
    EXPECT_FALSE(B.HasFilters());
}

// The control caches its filtered bitmap. It is rebuilt only after the filter list or the picture
// changes.
TEST_F(FiltersUnit, ImageFilteredKeepsItsBitmapUntilSomethingChanges) {
    TImageFiltered Img(nullptr);
    EXPECT_EQ(Img.Filtered(), nullptr);
    auto Src = FlatBitmap(2, 2, Rgb(10, 20, 30));
    Img.GetPicture()->SetGraphic(Src.get());
    auto* Bright =
        static_cast<TBrightnessFilter*>(Img.GetFilters()->Add(TBrightnessFilter::StaticClass()));
    Bright->Percent = false;
    Bright->Amount = 10;
    TBitmap* B = Img.Filtered();
    ASSERT_NE(B, nullptr);
    // With Percent false the amount is added to each channel as a plain value: 10 + 10 = 20, 20 +
    // 10 = 30, 30 + 10 = 40.
    EXPECT_EQ(PixelAt(B, 0, 0), Rgb(20, 30, 40));
    // Asking again neither makes it again nor filters it once more.
    EXPECT_EQ(Img.Filtered(), B);
    EXPECT_EQ(PixelAt(Img.Filtered(), 1, 1), Rgb(20, 30, 40));

    Img.GetFilters()->Add(TInvertFilter::StaticClass());
    // The added invert marks the list as changed, so the cached bitmap is remade: 255 - 20 = 235,
    // 255 - 30 = 225, 255 - 40 = 215.
    EXPECT_EQ(PixelAt(Img.Filtered(), 1, 1), Rgb(235, 225, 215));

    auto Other = FlatBitmap(3, 1, Rgb(0, 0, 0));
    Img.GetPicture()->SetGraphic(Other.get());
    TBitmap* C = Img.Filtered();
    EXPECT_EQ(C->GetWidth(), 3);
    // The new graphic invalidates the cache. Black brightened by 10 gives 10, and inverted gives
    // 245. The new bitmap also takes the new graphic's 3-pixel width.
    EXPECT_EQ(PixelAt(C, 2, 0), Rgb(245, 245, 245));

    TImageFiltered Copy(nullptr);
    // The control's stored properties carry its picture's filters, so the copy reads back both of
    // them.
    Load(&Copy, Store(&Img));
    EXPECT_EQ(Copy.GetFilters()->Count(), 2);
}

} // namespace
