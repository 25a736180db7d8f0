// HTML-styled text with numbers far beyond anything drawable: sizes are kept within bounds
// instead of overflowing.
#include "CanvasCoreFixture.h"

#include "chart/canvas/Zelhtml.h"

namespace {

// Draws on the canvas set up by BitmapCanvas, with the HTML module started around each test and a
// 10-point font to begin from, so relative sizes in the tags are taken from 10.
class HtmlBadInput : public BitmapCanvas {
protected:
    void SetUp() override {
        BitmapCanvas::SetUp();
        Zelhtml_Initialize();
        C.Font->SetSize(10);
    }
    void TearDown() override {
        // Finalize runs before the base TearDown, the reverse of the order in SetUp.
        Zelhtml_Finalize();
        BitmapCanvas::TearDown();
    }
};

TEST_F(HtmlBadInput, FontSizesAreKeptWithinBounds) {
    const struct {
        const char* Text;
        Integer Size;
    } Cases[] = {
        {"<FONT size=+2147483647>x", 1000},
        {"<FONT size=-2147483647>x", 1}, // shrinking stops at 1 point
        {"<FONT size=99999999999>x", 1000},
        {"<FONT size=+4>x", 14},
    };
    for (const auto& Case : Cases) {
        // Each case starts again from 10 points, because HtmlTextOut leaves the font as its tags
        // set it; +4 gives 14, and sizes past the range end at 1000.
        C.Font->SetSize(10);
        HtmlTextOut(&C, 0, 0, Case.Text);
        EXPECT_EQ(C.Font->GetSize(), Case.Size) << Case.Text;
    }
}

// Only a non-negative width and the absence of a crash are checked; the draw with a huge negative
// height asserts nothing.
TEST_F(HtmlBadInput, HugePictureSizesMeasureWithoutOverflow) {
    const TSize E = HtmlTextExtent(
        &C, "<IMG SRC=a.gif WIDTH=2147483647 HEIGHT=5>x<IMG SRC=b.gif WIDTH=2147483647>");
    EXPECT_GE(E.cx, 0);
    HtmlTextOut(&C, 0, 0, "<IMG SRC=a.gif WIDTH=2147483647 HEIGHT=-2147483647>");
}

} // namespace
