// The chart panel as a window: a panel without colour lets what lies below show through, the
// arrow keys reach a focused chart, and a change of the system colours repaints it.
#include "tests/chart/ChartTestSupport.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <vector>

namespace {

void PumpEvents() {
    for (int I = 0; I < 3; ++I) Application->ProcessMessages();
}

// A chart that notes the keys that reach it and counts its drawing passes.
class TKeyChart : public TChart {
public:
    explicit TKeyChart(TComponent* AOwner) : TChart(AOwner) {}
    void KeyDown(Word& Key, TShiftState Shift) override {
        Keys.push_back(Key);
        TChart::KeyDown(Key, Shift);
    }
    void Draw(TCanvas* UserCanvas, const TRect& UserRect) override {
        ++Passes;
        TChart::Draw(UserCanvas, UserRect);
    }
    std::vector<Word> Keys;
    int Passes = 0;
};

class PanelWindow : public StartedChartUnits {
protected:
    void SetUp() override {
        StartedChartUnits::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(50, 50, 420, 320);
        Chart = new TKeyChart(Form);
        Chart->SetParent(Form);
        Chart->SetBounds(10, 10, 300, 200);
        Other = new TKeyChart(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 220, 100, 60);
        Form->Show();
        PumpEvents();
    }
    void TearDown() override {
        delete Form;
        PumpEvents();
        StartedChartUnits::TearDown();
    }
    // A key pressed where the window system sends it: to the window that has the focus.
    void PressKey(int QtKey) {
        QWidget* Target = QApplication::focusWidget();
        ASSERT_NE(Target, nullptr);
        QKeyEvent Down(QEvent::KeyPress, QtKey, Qt::NoModifier);
        QKeyEvent Up(QEvent::KeyRelease, QtKey, Qt::NoModifier);
        QApplication::sendEvent(Target, &Down);
        QApplication::sendEvent(Target, &Up);
    }
    TForm* Form = nullptr;
    TKeyChart* Chart = nullptr;
    TKeyChart* Other = nullptr;
};

TEST_F(PanelWindow, ArrowKeysReachAFocusedChart) {
    Chart->SetFocus();
    PumpEvents();
    ASSERT_TRUE(Chart->Focused());
    for (int K : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) PressKey(K);
    EXPECT_EQ(Chart->Keys, (std::vector<Word>{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}));
    EXPECT_TRUE(Chart->Focused()) << "the arrows did not move the focus on";
}

// Where a chart without colour draws nothing, the form beneath shows; a coloured chart hides
// it, also after its colour changed at run time.
TEST_F(PanelWindow, AChartWithoutColourLetsTheFormShowThrough) {
    Form->SetColor(clRed);
    Chart->SetBufferedDisplay(false);
    Chart->SetView3D(false);
    Chart->GetLegend()->SetVisible(false);
    auto FormPixel = [&](Integer X, Integer Y) {
        PumpEvents();
        const QImage Shot = Form->Widget()->grab().toImage();
        return Shot.pixelColor(X, Y).rgb() & 0xFFFFFF;
    };
    const QRgb Red = 0xFF0000, White = 0xFFFFFF;
    Chart->SetColor(clNone);
    EXPECT_TRUE(Chart->TransparentWindow());
    // A point in the chart's margin, which a chart without colour leaves alone.
    EXPECT_EQ(FormPixel(10 + 5, 10 + 5), Red);
    Chart->SetColor(clWhite);
    EXPECT_FALSE(Chart->TransparentWindow());
    EXPECT_EQ(FormPixel(10 + 5, 10 + 5), White);
    Chart->SetColor(clNone);
    EXPECT_EQ(FormPixel(10 + 5, 10 + 5), Red);
    EXPECT_EQ(FormPixel(5, 5), Red) << "the form itself";
}

// A change of the desktop's colours makes the chart draw itself again, not only copy its
// last picture.
TEST_F(PanelWindow, ASystemColourChangeRepaintsTheChart) {
    Chart->Repaint();
    PumpEvents();
    const int Before = Chart->Passes;
    ASSERT_GT(Before, 0);
    // An uncovered window only copies the last picture.
    Chart->Widget()->update();
    PumpEvents();
    EXPECT_EQ(Chart->Passes, Before);
    const QPalette Old = QApplication::palette();
    QApplication::setPalette(QPalette(Qt::darkBlue));
    PumpEvents();
    QApplication::setPalette(Old);
    PumpEvents();
    EXPECT_GT(Chart->Passes, Before);
    EXPECT_GT(Other->Passes, 0);
}

} // namespace
