// What the player sees: the intro's title beside the padlock that the reveal shows, every
// proverb whole in its labels, the panels whole on the screen, the set-up window's ticks, the
// help picture unscaled.
#include "game/Proverbs.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphic.h"
#include "tests/game/WindowsFixture.h"

#include <QDir>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The text's extent in the label's own font.
TSize TextSize(TLabel* L, const String& Text) {
    TBitmap B;
    B.GetCanvas()->GetFont()->Assign(L->GetFont());
    return B.GetCanvas()->TextExtent(Text);
}

void SaveScreenPart(QWidget* W, const QRect& R, const std::string& Name) {
    const char* Data = std::getenv("ZEL_TEST_DATA");
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "."));
    if (!Dir.mkpath(QStringLiteral("pictures"))) return;
    W->grab(R).save(Dir.filePath(QString::fromStdString("pictures/" + Name + ".png")), "PNG");
}

TEST_F(GameWindows, PadlockOfTheRevealLeavesTheTitleReadable) {
    Start();
    QWidget* W = Form3->Widget();
    const QImage Before = W->grab().toImage();
    // The reveal ends on the tick after the last letter came right.
    for (Integer Tick = 0; Tick < 200 && !Form3->Image2->GetVisible(); ++Tick)
        Form3->Timer1Timer(Form3);
    ASSERT_TRUE(Form3->Image2->GetVisible());
    const QImage After = W->grab().toImage();
    SaveScreenPart(W, W->rect(), "game-intro-revealed");
    // The padlock shows, drawn transparent and only in the strip left of the title and the
    // bubbles: nothing else of the picture's place changes.
    const Integer L = Form3->Image2->GetLeft(), T = Form3->Image2->GetTop();
    Integer Changed = 0, Covering = 0;
    for (Integer Y = T; Y < T + Form3->Image2->GetHeight(); ++Y)
        for (Integer X = L; X < L + Form3->Image2->GetWidth(); ++X)
            if (Before.pixel(X, Y) != After.pixel(X, Y)) {
                ++Changed;
                if (X >= L + 60) ++Covering;
            }
    EXPECT_GT(Changed, 800) << "the padlock shows";
    EXPECT_EQ(Covering, 0) << "the picture covers the title or the bubbles";
}

TEST_F(GameWindows, EveryProverbFitsWholeInItsLabels) {
    StartPlaying();
    Form1->Show();
    TLabel* Labels[3] = {Form1->Label[8], Form1->Label[7], Form1->Label[5]};
    for (unsigned I = 0; I < ProverbCount; ++I) {
        Form1->ShowProverb(Proverbs[I]);
        for (TLabel* L : Labels) {
            EXPECT_EQ(L->GetCaption(), Proverbs[I]);
            EXPECT_EQ(L->GetWidth(), 615) << "the labels keep their width";
            EXPECT_EQ(L->GetFont()->GetHeight(), Labels[0]->GetFont()->GetHeight())
                << "the three copies share one font";
            const TSize S = TextSize(L, Proverbs[I]);
            EXPECT_LE(S.cx, L->GetWidth()) << "proverb " << I << ": " << Proverbs[I];
            EXPECT_LE(S.cy, L->GetHeight()) << "proverb " << I;
        }
    }
    // Short ones keep the full size; the longest one is smaller but still readable.
    Form1->ShowProverb(Proverbs[95]);
    EXPECT_EQ(Labels[0]->GetFont()->GetHeight(), -35);
    Form1->ShowProverb(Proverbs[50]);
    EXPECT_LT(Labels[0]->GetFont()->GetHeight(), -16);
    EXPECT_GT(Labels[0]->GetFont()->GetHeight(), -35);
    EXPECT_EQ(Labels[2]->GetLeft(), 8);
    QWidget* W = Form1->Widget();
    SaveScreenPart(W, QRect(0, W->height() - 140, 700, 140), "game-long-proverb");
}

int Luma(QRgb P) {
    return (qRed(P) * 299 + qGreen(P) * 587 + qBlue(P) * 114) / 1000;
}

// A check box as the whole window shows it: the brightness of its box (the commonest colour
// inside the frame), of the darkest pixel there, and whether the caption shows in its font
// colour.
struct TCheckLook {
    int Box = 0, Darkest = 255;
    bool CaptionInFontColour = false;
};

TCheckLook LookAt(TCustomForm* Form, TCheckBox* B) {
    QWidget* W = B->Widget();
    const QImage Window = Form->Widget()->grab().toImage();
    const QPoint Origin = W->mapTo(Form->Widget(), QPoint(0, 0));
    QStyleOptionButton Opt;
    Opt.initFrom(W);
    const QRect Indicator = W->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Opt, W);
    const QRect Inside = Indicator.adjusted(2, 2, -2, -2).translated(Origin);
    TCheckLook Look;
    std::map<QRgb, int> Counts;
    for (Integer Y = Inside.top(); Y <= Inside.bottom(); ++Y)
        for (Integer X = Inside.left(); X <= Inside.right(); ++X) {
            const QRgb P = Window.pixel(X, Y);
            ++Counts[P];
            Look.Darkest = std::min(Look.Darkest, Luma(P));
        }
    Look.Box = Luma(std::max_element(Counts.begin(), Counts.end(), [](auto& A, auto& C) {
                        return A.second < C.second;
                    })->first);
    const TColor C = ColorToRGB(B->GetFont()->GetColor());
    const QColor Font(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
    auto Distance = [&Font](const QColor& P) {
        return std::abs(P.red() - Font.red()) + std::abs(P.green() - Font.green()) +
               std::abs(P.blue() - Font.blue());
    };
    for (Integer Y = Origin.y(); Y < Origin.y() + W->height(); ++Y)
        for (Integer X = Origin.x() + Indicator.right() + 1; X < Origin.x() + W->width(); ++X)
            if (Distance(Window.pixelColor(X, Y)) < 30) Look.CaptionInFontColour = true;
    return Look;
}

TEST_F(GameWindows, SetUpCheckBoxesShowADarkTickWhateverTheCaptionColour) {
    StartPlaying();
    Form2->Show();
    TCheckBox* Boxes[] = {Form2->CheckBox1, Form2->CheckBox3, Form2->CheckBox4, Form2->CheckBox6,
                          Form2->CheckBox2};
    for (TCheckBox* B : Boxes) {
        ASSERT_EQ(B->GetFont()->GetColor(), clWhite) << "the layout's light captions";
        B->SetChecked(false);
        const TCheckLook Off = LookAt(Form2, B);
        EXPECT_GT(Off.Box, 200) << B->GetName() << ": a light box";
        EXPECT_LT(Off.Box - Off.Darkest, 40) << B->GetName() << ": an empty box shows no tick";
        B->SetChecked(true);
        const TCheckLook On = LookAt(Form2, B);
        EXPECT_EQ(On.Box, Off.Box) << B->GetName();
        EXPECT_GE(On.Box - On.Darkest, 150) << B->GetName() << ": the tick is clearly dark";
        EXPECT_TRUE(On.CaptionInFontColour) << B->GetName();
    }
    // Other caption colours leave the box and its tick as they are.
    TCheckBox* B = Form2->CheckBox1;
    for (TColor Colour : {clYellow, clSilver, clBlack, clNavy}) {
        B->GetFont()->SetColor(Colour);
        const TCheckLook On = LookAt(Form2, B);
        EXPECT_GE(On.Box - On.Darkest, 150) << "caption colour " << Colour;
        EXPECT_TRUE(On.CaptionInFontColour) << "caption colour " << Colour;
    }
}

TEST_F(GameWindows, HelpPictureIsShownAtItsOwnSize) {
    // A picture scaled to its place loses pixel rows of its letters.
    Start();
    Form7->Show();
    const TPicture* P = Form7->Image1->GetPicture();
    ASSERT_NE(P->GetGraphic(), nullptr) << "the help picture is embedded";
    EXPECT_EQ(P->GetWidth(), Form7->Image1->GetWidth());
    EXPECT_EQ(P->GetHeight(), Form7->Image1->GetHeight());
    EXPECT_EQ(Form7->Image1->GetWidth(), Form7->GetClientWidth()) << "the picture fills the window";
    EXPECT_EQ(Form7->Image1->GetHeight(), Form7->GetClientHeight());
}

TEST_F(GameWindows, PanelSavedOnALargerScreenIsMovedOntoThisOneAndTheFileStays) {
    // The records panel saved at the right edge of a wider screen than the test's 1280 x 1024.
    TConfigRecord C{};
    C.ShowScores = 1;
    C.ScorePanelTop = 600;
    C.ScorePanelLeft = 1000;
    C.ClockPanelTop = 256;
    C.ClockPanelLeft = 209;
    WriteConfig(C);
    const std::vector<char> Before = ReadConfigBytes();
    StartPlaying();
    EXPECT_EQ(Form1->Panel2->GetLeft(), 1280 - 412);
    EXPECT_EQ(Form1->Panel2->GetTop(), 600);
    EXPECT_EQ(Form1->Panel1->GetLeft(), 209) << "a panel that fits stays where it was saved";
    // A confirmed end without dragging writes the places as they were read.
    Later([] { Key(Form4, VK_RETURN); });
    Form1->Close();
    const std::vector<char> After = ReadConfigBytes();
    ASSERT_EQ(After.size(), 184u);
    EXPECT_TRUE(std::equal(Before.begin() + 12, Before.begin() + 36, After.begin() + 12))
        << "the panel places in the file stay as they were";
}

} // namespace
