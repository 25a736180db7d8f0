/*
 * Checks that graphics settings survive the layout streaming path. A component's published colour,
 * font, pen, brush, picture and bitmap are written to binary, converted to readable text, and read
 * back through the reverse conversion into a fresh component. TGraphicsHolder exposes those
 * members to the publisher, while ToText and FromText wrap the two conversions. A second test
 * checks that starting the graphics unit registers the class names and that finishing it drops
 * them.
 */
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace {

// A component with the graphics settings a layout stores.
class TGraphicsHolder : public TComponent {
    ZEL_CLASS(TGraphicsHolder, TComponent)
public:
    explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // clWindow matches the Default given when publishing, so an unchanged colour is left out of
    // the text.
    TColor Color = clWindow;
    TFont Font;
    TPen Pen;
    TBrush Brush;
    TPicture Picture;
    TBitmap Glyph;

    static void Publish(TPublisher<TGraphicsHolder>& P) {
        P.Property("Color", &TGraphicsHolder::Color, &TGraphicsHolder::Color, TypeInfoTColor())
            .Default(clWindow);
        // Sub-objects are published through getters that return their address, so reading sets
        // values on the holder's own members.
        P.Property("Font", [](TGraphicsHolder* H) { return &H->Font; });
        P.Property("Pen", [](TGraphicsHolder* H) { return &H->Pen; });
        P.Property("Brush", [](TGraphicsHolder* H) { return &H->Brush; });
        P.Property("Picture", [](TGraphicsHolder* H) { return &H->Picture; });
        P.Property("Glyph", [](TGraphicsHolder* H) { return &H->Glyph; });
    }
};

// Writes C as the root component into a binary stream, rewinds it and converts it to text; the
// text bytes become a String by explicit length, without relying on a terminator.
String ToText(TComponent* C) {
    TMemoryStream bin, text;
    TWriter w(&bin);
    w.WriteRootComponent(C);
    bin.SetPosition(0);
    ObjectBinaryToText(&bin, &text);
    return String(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

// The reverse of ToText: text to binary, rewind, then read the root component into C, which must
// already exist.
void FromText(const String& Text, TComponent* C) {
    TStringStream text(Text);
    TMemoryStream bin;
    ObjectTextToBinary(&text, &bin);
    bin.SetPosition(0);
    TReader r(&bin);
    r.ReadRootComponent(C);
}

} // namespace

TEST(Streaming, LayoutsStoreColoursByNameAndPicturesWithTheirClass) {
    TGraphicsHolder a(nullptr);
    a.SetName("Holder1");
    a.Color = clBtnFace;
    a.Font.SetName("Arial");
    a.Font.SetColor(clRed);
    a.Font.SetCharset(ANSI_CHARSET);
    a.Font.SetStyle({fsBold});
    a.Pen.SetStyle(psDash);
    a.Brush.SetColor(0x123456);
    TBitmap pic;
    pic.SetPixelFormat(pf24bit);
    pic.SetSize(3, 2);
    pic.GetCanvas()->SetPixel(1, 1, clBlue);
    // The check after reading expects a TBitmap back from the picture, so the graphic's class has
    // to travel with its data.
    a.Picture.SetGraphic(&pic);
    a.Glyph.SetSize(2, 2);

    const String text = ToText(&a);
    // Named colours and charsets appear by name and sets in brackets. A colour with no name,
    // 0x123456, appears as its decimal value 1193046, and pictures appear as data blocks.
    for (const char* expected : {"Color = clBtnFace", "Font.Color = clRed", "Font.Charset = ANSI_CHARSET",
                                 "Font.Style = [fsBold]", "Pen.Style = psDash",
                                 "Brush.Color = 1193046", "Picture.Data = {", "Glyph.Data = {"})
        EXPECT_NE(text.find(expected), String::npos) << expected << "\n" << text;
    // Defaults are not written.
    EXPECT_EQ(text.find("Pen.Color"), String::npos) << text;

    TGraphicsHolder b(nullptr);
    FromText(text, &b);
    EXPECT_EQ(b.Color, clBtnFace);
    EXPECT_EQ(b.Font.GetName(), "Arial");
    EXPECT_EQ(b.Font.GetColor(), clRed);
    EXPECT_EQ(b.Font.GetCharset(), ANSI_CHARSET);
    EXPECT_EQ(b.Font.GetStyle(), TFontStyles({fsBold}));
    EXPECT_EQ(b.Pen.GetStyle(), psDash);
    EXPECT_EQ(b.Brush.GetColor(), 0x123456);
    auto* g = dynamic_cast<TBitmap*>(b.Picture.GetGraphic());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetWidth(), 3);
    EXPECT_EQ(g->GetCanvas()->GetPixel(1, 1), clBlue);
    EXPECT_EQ(b.Glyph.GetWidth(), 2);
}

TEST(Streaming, UnitStartUpRegistersTheGraphicClasses) {
    RegisterGraphicsUnit();
    InitializeUnits();
    EXPECT_TRUE(UnitInitialized("Graphics"));
    EXPECT_EQ(GetClass("TBitmap"), TBitmap::StaticClass());
    EXPECT_EQ(GetClass("TJPEGImage"), TJPEGImage::StaticClass());
    EXPECT_TRUE(FindIdentToInt(TypeInfoTColor()));
    // Finalizing removes the names that unit start-up registered, so GetClass no longer finds
    // TBitmap.
    FinalizeUnits();
    EXPECT_EQ(GetClass("TBitmap"), nullptr);
    // Graphic classes stay known to pictures by extension and by name.
    EXPECT_EQ(GraphicClassForExtension("JPG"), TJPEGImage::StaticClass());
    EXPECT_EQ(GraphicClassByName("TBitmap"), TBitmap::StaticClass());
}
