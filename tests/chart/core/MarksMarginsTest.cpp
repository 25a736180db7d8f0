// Inner margins of mark boxes: pixel sizes in each unit, defaults of the marks, copying and
// what is stored.
#include "chart/core/engine/Margins.h"
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

class MarksMargins : public ChartTexts {};

TEST_F(MarksMargins, PixelSizesInEachUnit) {
    struct Case {
        TMarginUnits Units;
        Integer Left, Top, Right, Bottom;
        Integer Width, Height, Font;
        Integer SL, ST, SR, SB;
    } Cases[] = {
        // 0.02 of the font height per unit: 50 is one font height; ties go to even.
        {maPercentFont, 20, 5, 20, 5, 100, 30, 13, 5, 1, 5, 1},
        {maPercentFont, 10, 50, 0, 5, 100, 30, 25, 5, 25, 0, 2},
        {maPercentSize, 10, 10, 25, 50, 200, 30, 13, 20, 3, 50, 15},
        {maPercentSize, 10, 10, 10, 10, 0, 0, 13, 0, 0, 0, 0},
        {maPixels, 3, 4, 5, 6, 0, 0, 0, 3, 4, 5, 6},
    };
    for (const Case& C : Cases) {
        TMargins M(nullptr);
        M.SetUnits(C.Units);
        M.SetLeft(C.Left);
        M.SetTop(C.Top);
        M.SetRight(C.Right);
        M.SetBottom(C.Bottom);
        M.Calculate(C.Width, C.Height, C.Font);
        EXPECT_EQ(M.SizeLeft, C.SL) << C.Units << " " << C.Left;
        EXPECT_EQ(M.SizeTop, C.ST) << C.Units << " " << C.Top;
        EXPECT_EQ(M.SizeRight, C.SR) << C.Units << " " << C.Right;
        EXPECT_EQ(M.SizeBottom, C.SB) << C.Units << " " << C.Bottom;
        EXPECT_EQ(M.HorizSize(), C.SL + C.SR);
        EXPECT_EQ(M.VertSize(), C.ST + C.SB);
    }
}

TEST_F(MarksMargins, DefaultsAndCopying) {
    TMargins M(nullptr);
    EXPECT_EQ(M.GetLeft(), 10);
    EXPECT_EQ(M.GetTop(), 5);
    EXPECT_FALSE(M.IsLeftStored());
    // SetDefaultHoriz makes 20 the right side's value and its default, so the right side is not
    // stored. A later left of 10 now differs from the default and is stored.
    M.SetDefaultHoriz(20);
    EXPECT_EQ(M.GetRight(), 20);
    EXPECT_FALSE(M.IsRightStored());
    M.SetLeft(10);
    EXPECT_TRUE(M.IsLeftStored());
    TMargins Plain(nullptr);
    Plain.Assign(&M);
    EXPECT_EQ(Plain.GetLeft(), 10);
    EXPECT_EQ(Plain.GetRight(), 20);
    // The copy's own horizontal default is still 10, so a copied 20 counts as a change.
    EXPECT_TRUE(Plain.IsRightStored()) << "the copy keeps its own default";
    TChartPen Pen{TNotifyEvent()};
    // Assigning from a pen, which is not a margins object, throws EConvertError.
    EXPECT_THROW(M.Assign(&Pen), EConvertError);
}

TEST_F(MarksMargins, MarksStartWithWideSidesAndStoreOnlyChanges) {
    TChartSeries S(nullptr);
    TMargins* M = S.GetMarks()->GetMargins();
    // The marks' margins start at 20 on the sides and 5 at top and bottom, in percent of the font.
    EXPECT_EQ(M->GetLeft(), 20);
    EXPECT_EQ(M->GetRight(), 20);
    EXPECT_EQ(M->GetTop(), 5);
    EXPECT_EQ(M->GetBottom(), 5);
    EXPECT_EQ(M->GetUnits(), maPercentFont);
    EXPECT_FALSE(M->IsLeftStored());
    M->SetLeft(10); // the plain margins' default, but not the marks'
    EXPECT_TRUE(M->IsLeftStored());
    EXPECT_FALSE(M->IsRightStored());

    TMargins Plain(nullptr);
    EXPECT_EQ(Plain.GetLeft(), 10);
    EXPECT_FALSE(Plain.IsLeftStored());
    // Plain takes the values 10 and 20. Only the right side differs from Plain's default of 10, so
    // only it is stored.
    Plain.Assign(M);
    EXPECT_EQ(Plain.GetLeft(), 10);
    EXPECT_EQ(Plain.GetRight(), 20);
    EXPECT_TRUE(Plain.IsRightStored());
}

} // namespace
