/*
 * Exercises the pen, brush and font settings objects: their defaults, the OnChange notification
 * that fires only on a real change, Assign between objects, and how the device handle follows the
 * settings. The pen and brush tests also cover a small store of recent device objects and a handle
 * set from outside with SetHandle. The font tests cover the link between size in points and height
 * in pixels at a resolution. The last test reaches the same setters through the published property
 * table and the colour and charset name converters. TCounter gives each test a counting OnChange
 * handler.
 */
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace {

// Counts the change notifications of a settings object.
struct TCounter {
    int Count = 0;
    // The handler captures this, so the TCounter must stay alive for as long as the object holding
    // the handler can call it.
    TNotifyEvent Event() {
        return TNotifyEvent([this](TObject*) { ++Count; });
    }
};

} // namespace

TEST(Pen, DefaultsAndChangeEvents) {
    TPen pen;
    EXPECT_EQ(pen.GetColor(), clBlack);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(pen.GetStyle(), psSolid);
    EXPECT_EQ(pen.GetMode(), pmCopy);
    TCounter c;
    pen.OnChange = c.Event();
    pen.SetColor(clRed);
    pen.SetWidth(3);
    pen.SetStyle(psDash);
    pen.SetMode(pmXor);
    // Each of the four setters changed a value, so each fired once.
    EXPECT_EQ(c.Count, 4);
    // Setting a value the pen already has is no change.
    pen.SetColor(clRed);
    pen.SetWidth(3);
    pen.SetStyle(psDash);
    pen.SetMode(pmXor);
    EXPECT_EQ(c.Count, 4);
}

TEST(Pen, AssignCopiesEverythingAndNotifies) {
    TPen a, b;
    a.SetColor(clBlue);
    a.SetWidth(4);
    a.SetStyle(psDot);
    a.SetMode(pmNotXor);
    TCounter c;
    b.OnChange = c.Event();
    b.Assign(&a);
    EXPECT_EQ(b.GetColor(), clBlue);
    EXPECT_EQ(b.GetWidth(), 4);
    EXPECT_EQ(b.GetStyle(), psDot);
    EXPECT_EQ(b.GetMode(), pmNotXor);
    // Assign copies all four settings but fires OnChange only once.
    EXPECT_EQ(c.Count, 1);
    TBrush brush;
    // A brush is not a pen, so Assign from it throws.
    EXPECT_THROW(b.Assign(&brush), Exception);
}

TEST(Pen, HandleFollowsTheSettingsAndAnExternalHandleIsKeptUntilReshaped) {
    TPen pen;
    pen.SetColor(clRed);
    pen.SetWidth(5);
    HPEN h = pen.GetHandle();
    ASSERT_NE(h, nullptr);
    // GetObject with no buffer returns the size it would fill, which tells whether the handle
    // describes a LOGPEN or an EXTLOGPEN; both forms are checked.
    if (GetObject(h, 0, nullptr) == static_cast<Integer>(sizeof(LOGPEN))) {
        LOGPEN lp;
        ASSERT_EQ(GetObject(h, sizeof lp, &lp), static_cast<Integer>(sizeof lp));
        // clRed, 0x0000FF, reaches the device pen with the same value.
        EXPECT_EQ(lp.lopnColor, 0x0000FFu);
        EXPECT_EQ(lp.lopnWidth.X, 5);
    } else {
        EXTLOGPEN ep;
        ASSERT_EQ(GetObject(h, sizeof ep, &ep), static_cast<Integer>(sizeof ep));
        EXPECT_EQ(ep.elpColor, 0x0000FFu);
        EXPECT_EQ(ep.elpWidth, 5u);
    }

    LOGBRUSH lb;
    lb.lbColor = 0x00FF00;
    // A geometric pen made directly with the Win32 call, so the TPen did not create it.
    HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    ASSERT_NE(ext, nullptr);
    pen.SetHandle(ext);
    EXPECT_EQ(pen.GetHandle(), ext);
    pen.SetMode(pmXor); // the raster operation is not part of the device pen
    EXPECT_EQ(pen.GetHandle(), ext);
    TPen other;
    pen.Assign(&other); // copying settings drops the external pen
    EXPECT_NE(pen.GetHandle(), ext);
}

TEST(Pen, SetAttributesKeepsTheDevicePenWhenNothingChanged) {
    TPen pen;
    TCounter c;
    pen.OnChange = c.Event();
    pen.SetAttributes(clRed, 1, psDash, pmCopy);
    // Colour and style both changed, yet SetAttributes notifies only once.
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(pen.GetColor(), clRed);
    EXPECT_EQ(pen.GetStyle(), psDash);
    HPEN h = pen.GetHandle();
    pen.SetAttributes(clRed, 1, psDash, pmCopy); // the same pen again: nothing happens
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(pen.GetHandle(), h);
    pen.SetAttributes(clRed, 1, psDash, pmXor); // the mode is not part of the device pen
    EXPECT_EQ(c.Count, 2);
    EXPECT_EQ(pen.GetHandle(), h);
    pen.SetAttributes(clBlue, 1, psDash, pmXor);
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(pen.GetColor(), clBlue);
    // An external pen is given up even when the settings stay.
    LOGBRUSH lb;
    lb.lbColor = 0x00FF00;
    HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    pen.SetHandle(ext);
    pen.SetAttributes(clBlue, 1, psDash, pmXor);
    EXPECT_NE(pen.GetHandle(), ext);
}

TEST(Pen, AlternatingLooksGetTheirDevicePensBack) {
    TPen pen;
    pen.SetColor(clRed);
    HPEN red = pen.GetHandle();
    pen.SetColor(clBlue);
    HPEN blue = pen.GetHandle();
    pen.SetColor(clRed);
    EXPECT_EQ(pen.GetHandle(), red);
    pen.SetColor(clBlue);
    EXPECT_EQ(pen.GetHandle(), blue);
    // Only the two latest looks are kept; a third one is made anew and is what it says.
    pen.SetColor(clLime);
    // Each GetHandle makes the device pen for the current look, so lime and then the width-3 pen
    // push red out of the two kept looks.
    pen.GetHandle();
    pen.SetWidth(3);
    pen.GetHandle();
    pen.SetWidth(1);
    pen.SetColor(clRed);
    HPEN h = pen.GetHandle();
    LOGPEN lp;
    // The fields are checked only when the handle describes a LOGPEN.
    if (GetObject(h, sizeof lp, &lp) == static_cast<Integer>(sizeof lp)) {
        EXPECT_EQ(lp.lopnColor, 0x0000FFu);
        EXPECT_EQ(lp.lopnWidth.X, 1);
    }
    // A pen given with SetHandle is not kept for later.
    LOGBRUSH lb;
    lb.lbColor = 0x00FF00;
    HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    pen.SetHandle(ext);
    pen.SetColor(clBlue);
    pen.SetColor(clRed);
    EXPECT_NE(pen.GetHandle(), ext);
}

TEST(Brush, AlternatingLooksGetTheirDeviceBrushesBack) {
    TBrush brush;
    brush.SetColor(clRed);
    HBRUSH red = brush.GetHandle();
    brush.SetStyle(bsClear);
    HBRUSH clear = brush.GetHandle();
    brush.SetStyle(bsSolid);
    // Going back to the solid style returns the red brush's earlier handle instead of a new one.
    EXPECT_EQ(brush.GetHandle(), red);
    brush.SetStyle(bsClear);
    EXPECT_EQ(brush.GetHandle(), clear);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(brush.GetHandle(), sizeof lb, &lb), static_cast<Integer>(sizeof lb));
    // A clear brush is a device brush of style BS_NULL.
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST(Pen, ModesMapToTheRasterOperations) {
    // Entry m is the raster operation code for pen mode m; the loop assumes pmBlack is 0 and that
    // the 16 modes up to pmNotXor have consecutive values.
    const Integer expected[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    for (int m = pmBlack; m <= pmNotXor; ++m)
        EXPECT_EQ(PenModeToROP2(static_cast<TPenMode>(m)), expected[m]) << m;
}

TEST(Brush, DefaultsChangeEventsAndAssign) {
    TBrush brush;
    EXPECT_EQ(brush.GetColor(), clWhite);
    EXPECT_EQ(brush.GetStyle(), bsSolid);
    TCounter c;
    brush.OnChange = c.Event();
    brush.SetStyle(bsDiagCross);
    brush.SetColor(clYellow);
    brush.SetColor(clYellow);
    // The second SetColor with the same yellow is not counted, so only the style and the first
    // colour count.
    EXPECT_EQ(c.Count, 2);
    // A colour given to a clear brush makes it paint again.
    brush.SetStyle(bsClear);
    brush.SetColor(clRed);
    EXPECT_EQ(brush.GetStyle(), bsSolid);

    TBitmap pattern;
    pattern.SetSize(8, 8);
    TBrush copy;
    brush.SetStyle(bsCross);
    brush.SetBitmap(&pattern);
    copy.Assign(&brush);
    EXPECT_EQ(copy.GetColor(), clRed);
    EXPECT_EQ(copy.GetStyle(), bsCross);
    // The copy holds the same bitmap pointer as the source brush.
    EXPECT_EQ(copy.GetBitmap(), &pattern);
    EXPECT_NE(copy.GetHandle(), nullptr);
    // Brush outlives pattern, which is destroyed first when the scope ends, so brush gives up the
    // pointer here.
    brush.SetBitmap(nullptr);
}

TEST(Font, SizeAndHeightAtTheResolution) {
    TFont font;
    EXPECT_EQ(font.GetName(), "MS Sans Serif");
    // The numbers fit 96 pixels per inch: 8 points * 96 / 72 = 10.67, which rounds to a height of
    // -11.
    EXPECT_EQ(font.GetHeight(), -11);
    EXPECT_EQ(font.GetSize(), 8);
    EXPECT_EQ(font.GetColor(), clWindowText);
    EXPECT_EQ(font.GetCharset(), DEFAULT_CHARSET);
    font.SetSize(12);
    // 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(font.GetHeight(), -16);
    font.SetHeight(-20);
    // 20 * 72 / 96 = 15 points.
    EXPECT_EQ(font.GetSize(), 15);
    font.SetHeight(20); // a cell height reads as a negative size
    EXPECT_EQ(font.GetSize(), -15);

    // Between resolutions Assign keeps the size in points.
    TFont printer;
    printer.PixelsPerInch = 600;
    font.SetSize(10);
    printer.Assign(&font);
    EXPECT_EQ(printer.GetSize(), 10);
    // At 600 pixels per inch, 10 * 600 / 72 = 83.3, so the height is -83.
    EXPECT_EQ(printer.GetHeight(), -83);
}

TEST(Font, ChangeEventsAndAssign) {
    TFont a;
    TCounter c;
    a.OnChange = c.Event();
    a.SetName("Arial");
    a.SetStyle({fsBold, fsItalic});
    a.SetColor(clRed);
    a.SetCharset(ANSI_CHARSET);
    a.SetPitch(fpFixed);
    a.SetOrientation(900);
    a.SetQuality(ANTIALIASED_QUALITY);
    // Each of the seven setters changed something and notified once.
    EXPECT_EQ(c.Count, 7);
    a.SetName("Arial");
    // A set is compared by its members, so a different order is no change.
    a.SetStyle({fsItalic, fsBold});
    a.SetName(""); // an empty name is ignored
    EXPECT_EQ(c.Count, 7);

    TFont b;
    TCounter cb;
    b.OnChange = cb.Event();
    b.Assign(&a);
    // Assign notifies once for all the settings it copies.
    EXPECT_EQ(cb.Count, 1);
    EXPECT_EQ(b.GetName(), "Arial");
    EXPECT_EQ(b.GetStyle(), TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(b.GetColor(), clRed);
    EXPECT_EQ(b.GetCharset(), ANSI_CHARSET);
    EXPECT_EQ(b.GetPitch(), fpFixed);
    EXPECT_EQ(b.GetOrientation(), 900);
    EXPECT_EQ(b.GetQuality(), ANTIALIASED_QUALITY);

    LOGFONT lf;
    ASSERT_EQ(GetObject(b.GetHandle(), sizeof lf, &lf), static_cast<Integer>(sizeof lf));
    // The font handle carries the settings: bold as FW_BOLD weight, italic as 1, and the
    // orientation of 900 as lfEscapement.
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST(GraphicsObjects, PublishedPropertiesUseColourAndCharsetNames) {
    TFont font;
    PPropInfo color = GetPropInfo(&font, "Color");
    ASSERT_NE(color, nullptr);
    // Color is published with the TColor type information, so the converters found for that type
    // read and write its values as names like clWindowText.
    EXPECT_EQ(color->PropType, TypeInfoTColor());
    TIntToIdent toIdent = FindIntToIdent(TypeInfoTColor());
    ASSERT_TRUE(toIdent);
    String name;
    EXPECT_TRUE(toIdent(clWindowText, name));
    EXPECT_EQ(name, "clWindowText");
    TIdentToInt toInt = FindIdentToInt(GetPropInfo(&font, "Charset")->PropType);
    ASSERT_TRUE(toInt);
    Integer cs = 0;
    EXPECT_TRUE(toInt("SYMBOL_CHARSET", cs));
    EXPECT_EQ(cs, SYMBOL_CHARSET);

    // Setting through the published table reaches the setters.
    TPen pen;
    // These calls go through the published property table, and the pen's getters show they reached
    // its setters.
    SetOrdProp(&pen, "Color", clGreen);
    SetEnumProp(&pen, "Style", "psDashDot");
    EXPECT_EQ(pen.GetColor(), clGreen);
    EXPECT_EQ(pen.GetStyle(), psDashDot);
    // The set is given as text in brackets and parsed into font styles.
    SetSetProp(&font, "Style", "[fsUnderline]");
    EXPECT_EQ(font.GetStyle(), TFontStyles({fsUnderline}));
    // The test expects Size to report as not stored.
    EXPECT_FALSE(IsStoredProp(&font, GetPropInfo(&font, "Size")));
}
