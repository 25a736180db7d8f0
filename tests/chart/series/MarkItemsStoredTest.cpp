// Per-point mark boxes in a stored window layout: writing or reading the layout changes no
// drawn mark, and a point whose item was never set keeps the look of the marks.
#include "platform/graphics/Bitmap.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

const char* const Layout = R"(object Form1: TForm
  object Chart1: TChart
    Width = 400
    Height = 300
    Legend.Visible = False
    View3D = False
    object Series1: TLineSeries
      Marks.Color = clLime
      Marks.Visible = True
    end
  end
end
)";

class MarkItemsStored : public SeriesLayoutFixture {
protected:
    // The form's line series with its data, drawn; returns it.
    TLineSeries* DrawForm(TForm* Form) {
        auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart1"));
        auto* S = dynamic_cast<TLineSeries*>(Form->FindComponent("Series1"));
        EXPECT_TRUE(Chart != nullptr && S != nullptr);
        if (Chart == nullptr || S == nullptr) return nullptr;
        if (S->Count() == 0) {
            Chart->LeftAxis()->SetMinMax(0, 10);
            for (double V : {3.0, 4.0, 5.0})
                S->Add(V);
        }
        Bmp.SetSize(400, 300);
        Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 400, 300});
        return S;
    }
    // The colour of the box of point Index, left of its text.
    TColor BoxColor(TLineSeries* S, Integer Index) {
        TSeriesMarkPosition* P = S->GetMarks()->Positions()->Get(Index);
        EXPECT_NE(P, nullptr) << Index;
        if (P == nullptr) return clNone;
        return ColorToRGB(
            Bmp.GetCanvas()->GetPixel(P->LeftTop.X + 2, P->LeftTop.Y + P->Height / 2));
    }
    void ExpectMarks(TLineSeries* S, const char* When) {
        SCOPED_TRACE(When);
        ASSERT_NE(S, nullptr);
        EXPECT_EQ(BoxColor(S, 0), ColorToRGB(clLime)) << "the marks' own colour";
        EXPECT_EQ(BoxColor(S, 1), ColorToRGB(clAqua)) << "the item's colour";
        EXPECT_EQ(S->GetMarks()->Items()->Count(), 2);
        EXPECT_EQ(S->GetMarks()->Items()->Find(0), nullptr);
    }
    TBitmap Bmp;
};

TEST_F(MarkItemsStored, WritingAndReadingKeepTheDrawnMarks) {
    std::unique_ptr<TForm> Form = ReadLayoutText(Layout);
    auto* S = dynamic_cast<TLineSeries*>(Form->FindComponent("Series1"));
    ASSERT_NE(S, nullptr);
    S->GetMarks()->GetItem(1)->SetColor(clAqua);
    ExpectMarks(DrawForm(Form.get()), "before writing");

    const String Text = WriteLayoutText(Form.get());
    ExpectMarks(DrawForm(Form.get()), "after writing");

    std::unique_ptr<TForm> Again = ReadLayoutText(Text);
    ExpectMarks(DrawForm(Again.get()), "read into a new chart");
    EXPECT_EQ(WriteLayoutText(Again.get()), Text);
}

} // namespace
