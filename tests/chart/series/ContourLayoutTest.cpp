// A contour series written to a window layout and read back: user levels with their values,
// colours, texts and own pens are stored; automatic levels are not.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>

namespace {

class ContourLayout : public SeriesLayoutFixture {
protected:
    // A form holding Chart1 with the contour Series1.
    static std::unique_ptr<TForm> MakeForm(TContourSeries*& S) {
        // The chart and series are created with the form as owner. Their names Chart1 and Series1
        // are what FindComponent looks up after the layout is read back.
        auto Form = std::make_unique<TForm>(nullptr);
        auto* Chart = new TChart(Form.get());
        Chart->SetName("Chart1");
        Chart->SetParent(Form.get());
        S = new TContourSeries(Form.get());
        S->SetName("Series1");
        Chart->AddSeries(S);
        return Form;
    }
};

TEST_F(ContourLayout, UserLevelsAndSettingsSurviveALayout) {
    TContourSeries* S = nullptr;
    auto Form = MakeForm(S);
    S->GetLevels()->AddLevel(1.5, clRed)->SetText("low");
    // Calling GetPen on the second level is what gives it a pen of its own. The first level never
    // calls it, so only the second should report HasPen after reading back.
    TContourLevel* High = S->GetLevels()->AddLevel(7.25, clBlue);
    High->GetPen()->SetWidth(3);
    S->GetContourMarks()->SetDensity(2);
    S->GetSmoothing()->SetActive(true);
    S->SetYPosition(2.5);
    // Adding levels by hand leaves AutomaticLevels false, which is the case in which levels are
    // written.
    ASSERT_FALSE(S->GetAutomaticLevels());
    const String Text = WriteLayoutText(Form.get());
    // Writing does not give a level a pen of its own.
    EXPECT_FALSE(S->GetLevels()->Get(0)->HasPen());

    auto Back = ReadLayoutText(Text);
    // The written text goes into each failure message so a broken layout can be inspected.
    auto* R = dynamic_cast<TContourSeries*>(Back->FindComponent("Series1"));
    ASSERT_NE(R, nullptr) << Text;
    EXPECT_FALSE(R->GetAutomaticLevels());
    ASSERT_EQ(R->GetLevels()->Count(), 2) << Text;
    EXPECT_EQ(R->GetLevels()->Get(0)->GetUpToValue(), 1.5);
    EXPECT_EQ(R->GetLevels()->Get(0)->GetColor(), clRed);
    EXPECT_EQ(R->GetLevels()->Get(0)->GetText(), "low");
    EXPECT_FALSE(R->GetLevels()->Get(0)->HasPen());
    ASSERT_TRUE(R->GetLevels()->Get(1)->HasPen());
    EXPECT_EQ(R->GetLevels()->Get(1)->GetPen()->GetWidth(), 3);
    EXPECT_EQ(R->GetContourMarks()->GetDensity(), 2);
    EXPECT_TRUE(R->GetSmoothing()->GetActive());
    EXPECT_EQ(R->GetYPosition(), 2.5);
}

TEST_F(ContourLayout, AutomaticLevelsAreNotStored) {
    TContourSeries* S = nullptr;
    auto Form = MakeForm(S);
    // A 3 by 3 grid with Y = X + Z, so values run from 0 to 4.
    S->BeginUpdate();
    for (Integer Z = 0; Z < 3; ++Z)
        for (Integer X = 0; X < 3; ++X)
            S->AddXYZ(X, X + Z, Z);
    S->EndUpdate();
    S->SetNumLevels(4);
    // DoBeforeDrawChart builds the automatic levels from the data. Checking four exist before
    // writing shows that levels are present yet still not stored.
    S->DoBeforeDrawChart();
    ASSERT_EQ(S->GetLevels()->Count(), 4);
    const String Text = WriteLayoutText(Form.get());
    EXPECT_EQ(Text.find(" Levels ="), String::npos) << Text;
    auto Back = ReadLayoutText(Text);
    auto* R = dynamic_cast<TContourSeries*>(Back->FindComponent("Series1"));
    ASSERT_NE(R, nullptr) << Text;
    // Only the settings survive: the series reads back as automatic with NumLevels 4.
    EXPECT_TRUE(R->GetAutomaticLevels());
    EXPECT_EQ(R->GetNumLevels(), 4);
}

} // namespace
